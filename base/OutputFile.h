#pragma once
// Where the program's output goes: standard output, or a file that is
// replaced as a whole. A file is written into a temporary file beside it and
// renamed into place by commit() (QSaveFile), so a write that fails or is
// cancelled leaves the old file as it was and no partial file behind. A target
// that a rename cannot replace (a device such as /dev/null, a pipe) is written
// directly.
//
// Every byte, whoever writes it (write(), or a writer such as QPdfWriter on
// device()), goes through one device of this class that writes to the file
// itself and keeps the first failure, a short write included, with its system
// error number: commit() then fails and says why in Japanese.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QSaveFile;

class OutputFile {
  public:
    // "-" or an empty path: standard output.
    explicit OutputFile(const QString& path);
    // Without a successful commit() nothing of a replaced file is kept, and
    // nothing still held is written to a device or standard output.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The file a write to path really replaces: symbolic links of the path
    // followed, and "." and ".." and the links of its folders resolved as far
    // as the folders exist. Compare targets with it, never the given text.
    // A path that exists but has no name of its own on disk (/dev/stdout on a
    // pipe) is itself.
    static QString ResolvedTarget(const QString& path);
    // True when target (resolved) is folder (resolved) or lies inside it.
    static bool IsInside(const QString& target, const QString& folder);
    // The same by identity: path, or the nearest folder of it that exists,
    // or a folder above that, is folder itself (the same device and inode).
    // The same folder reached another way (a bind mount, a share mounted
    // twice) has another path but the same identity. False when folder is not there.
    static bool LiesWithin(const QString& path, const QString& folder);
    // Why path may not be written: it lands in the books (設定 or
    // 振替伝票データ of the data folder basicPath, links and ".." followed).
    // Empty when it lands outside them. Every output a user names is checked
    // with it: the books are never overwritten.
    static QString RefusalInBooks(const QString& path, const QString& basicPath);
    // The cause of a failed write or open in plain Japanese, for a system
    // error number (errno): ENOSPC "ディスクの空きがありません", EPIPE
    // "出力先が閉じられました", ...; a number without words of its own is given
    // with the system's text.
    static QString ReasonText(int errorNumber);

    // Opens the output; false (errorString() says why) when it cannot be.
    bool open();
    // The open device, for writers that take a QIODevice; nullptr before
    // open(). Its writes are checked as write()'s are; it cannot seek.
    QIODevice* device() const;
    // False once anything could not be written.
    bool write(const QByteArray& bytes);
    // True once a write has failed (the writer may as well stop).
    bool failed() const;
    // Writes out everything held and puts a replaced file into place; false
    // when any byte did not reach its place (the old file then stays as it
    // was and the temporary file is gone).
    bool commit();
    // Drops what was written to a file (a device or standard output cannot
    // take back what has gone out; what is still held is dropped).
    void cancel();

    bool isStandardOutput() const { return m_kind == Kind::StandardOutput; }
    // The target as given, for messages.
    QString path() const { return m_path; }
    QString errorString() const;
    // The system error number of the failure; 0 when none (or not a system error).
    int errorNumber() const;

  private:
    class Sink;
    enum class Kind { StandardOutput, Replace, Direct };
    bool openDirect(const QString& target);
    void fail(int errorNumber);
    void closeDirect();
    QString m_path;
    Kind m_kind;
    std::unique_ptr<QSaveFile> m_save; // Replace: the temporary file and its rename
    int m_fd = -1;                     // where the bytes go
    std::unique_ptr<Sink> m_sink;
    QString m_error;
    int m_errno = 0;
};

// A folder written as a whole, as OutputFile writes a file: its files go into
// a working folder beside the target (the folders missing above it are made
// too), and the folder is put in the target's place only by commit(), swapped
// with an earlier one in one step where the file system can. Without a
// commit the working folder and the folders made for it are removed again,
// so a failure or a stop leaves nothing behind. Each file's SHA-256 is kept
// as it is added, in the order added, for a checksum file.
class OutputFolder {
  public:
    // Writes one finished file whole; false with the cause in errno (0 when
    // it has none).
    using Writer = std::function<bool(const QString& path, const QByteArray& bytes)>;
    struct Entry {
        QString name;
        QByteArray sha256; // in hex
    };

    // Makes the working folder; isOpen() says whether it could be.
    // writer: how add() writes a file (by default WriteWhole).
    explicit OutputFolder(const QString& target, Writer writer = {});
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Work a run that was killed left beside target: its working folder is
    // removed, and an earlier folder it had set aside is put back where the
    // target is missing. Work of a process still running is left alone.
    static void ClearStaleWork(const QString& target);
    // Writes a new file whole and onto the disk; false with the cause in errno.
    static bool WriteWhole(const QString& path, const QByteArray& bytes);

    bool isOpen() const { return !m_path.isEmpty(); }
    // Why the working folder could not be made: errno's cause and where.
    int error() const { return m_error; }
    QString failedAt() const { return m_failedAt; }
    // A folder above that could not be made (not the working folder itself).
    bool parentFailed() const { return m_parentFailed; }
    // The working folder, and a file's place in it.
    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + QLatin1Char('/') + name; }

    // Writes the file into the folder; false when it could not be, with
    // *cause: the writer's errno or, where it gives none, what a trial write
    // finds (0 when nothing is known).
    bool add(const QString& name, const QByteArray& bytes, int* cause);
    // Takes in a file that another writer has made at file(name): it is put
    // onto the disk (false, *cause the errno, when it cannot be) and its
    // checksum read back (false and *readBack false when it cannot be).
    bool adopt(const QString& name, int* cause, bool* readBack);
    // The files taken in, in the order they came.
    const std::vector<Entry>& files() const { return m_files; }
    // A writer that keeps its errors to itself (a PDF engine) leaves a file
    // cut short; what stopped it is found by writing again where it wrote: a
    // full disk answers ENOSPC. 0 when a trial write goes through.
    int trialWriteProblem() const;
    // Puts the working folder's entries onto the disk; 0 or the cause.
    int sync() const;
    // Puts the folder in the target's place; 0 or the cause (nothing placed).
    int commit();

  private:
    QString m_target, m_path, m_failedAt;
    Writer m_writer;
    QStringList m_made; // the folders made above the working folder, outermost first
    std::vector<Entry> m_files;
    int m_error = 0;
    bool m_parentFailed = false, m_placed = false;
};
