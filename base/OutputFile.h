#pragma once
// Where the program's output goes: standard output, or a file that is
// replaced as a whole. A file is written into a temporary file beside it and
// renamed into place by commit() (QSaveFile), so a write that fails or is
// cancelled leaves the old file as it was and no partial file behind. A target
// that a rename cannot replace (a device such as /dev/null, a pipe) is written
// directly. Every write error is kept and makes commit() fail.

#include <QString>

#include <memory>

class QFileDevice;
class QIODevice;

class OutputFile {
  public:
    // "-" or an empty path: standard output.
    explicit OutputFile(const QString& path);
    // Without a successful commit() nothing of a replaced file is kept.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The file a write to path really replaces: symbolic links of the path
    // followed, and "." and ".." and the links of its folders resolved as far
    // as the folders exist. Compare targets with it, never the given text.
    static QString ResolvedTarget(const QString& path);
    // True when target (resolved) is folder (resolved) or lies inside it.
    static bool IsInside(const QString& target, const QString& folder);

    // Opens the output; false (errorString() says why) when it cannot be.
    bool open();
    // The open device (for writers that take a QIODevice); nullptr before open().
    QIODevice* device() const;
    // False once anything could not be written.
    bool write(const QByteArray& bytes);
    // Flushes everything and puts a replaced file into place; false when any
    // byte did not reach its place (the old file then stays as it was).
    bool commit();
    // Drops what was written to a file (a device or standard output cannot
    // take it back).
    void cancel();

    bool isStandardOutput() const { return m_kind == Kind::StandardOutput; }
    // The target as given, for messages.
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

  private:
    enum class Kind { StandardOutput, Replace, Direct };
    QString m_path;
    Kind m_kind;
    std::unique_ptr<QFileDevice> m_file;
    QString m_error;
};
