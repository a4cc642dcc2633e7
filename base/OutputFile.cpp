#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

OutputFile::OutputFile(const QString& path)
    : m_path(path),
      m_kind(path.isEmpty() || path == QLatin1String("-") ? Kind::StandardOutput : Kind::Replace) {}

OutputFile::~OutputFile() = default; // QSaveFile removes an uncommitted temporary file

QString OutputFile::ResolvedTarget(const QString& path) {
    QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // A link to a file not yet made: the write lands at the link's end.
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return folder.endsWith(QLatin1Char('/')) ? folder + info.fileName()
                                             : folder + QLatin1Char('/') + info.fileName();
}

bool OutputFile::IsInside(const QString& target, const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return target == folder || target.startsWith(prefix);
}

bool OutputFile::open() {
    m_error.clear();
    if (m_kind == Kind::StandardOutput) {
        auto out = std::make_unique<QFile>();
        if (!out->open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            m_error = out->errorString();
            return false;
        }
        m_file = std::move(out);
        return true;
    }
    const QString target = ResolvedTarget(m_path);
    const QFileInfo info(target);
    if (info.isDir()) {
        m_error = QStringLiteral("フォルダです");
        return false;
    }
    if (info.exists() && !info.isFile()) {
        // A device or a pipe: renaming a file over it would replace the device itself.
        m_kind = Kind::Direct;
        auto out = std::make_unique<QFile>(target);
        if (!out->open(QIODevice::WriteOnly)) {
            m_error = out->errorString();
            return false;
        }
        m_file = std::move(out);
        return true;
    }
    m_kind = Kind::Replace;
    auto out = std::make_unique<QSaveFile>(target);
    if (!out->open(QIODevice::WriteOnly)) {
        m_error = out->errorString();
        return false;
    }
    m_file = std::move(out);
    return true;
}

QIODevice* OutputFile::device() const {
    return m_file.get();
}

bool OutputFile::write(const QByteArray& bytes) {
    if (!m_file || !m_error.isEmpty())
        return false;
    if (m_file->write(bytes) != bytes.size()) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

bool OutputFile::commit() {
    if (!m_file)
        return false;
    if (m_kind == Kind::Replace) {
        auto* save = static_cast<QSaveFile*>(m_file.get());
        // The last bytes wait in the device's buffer: QSaveFile's commit does
        // not count a failure to write them (a full disk would pass as
        // written), so they are flushed, and checked, here.
        if (m_error.isEmpty() && (!save->flush() || save->error() != QFileDevice::NoError))
            m_error = save->errorString();
        if (!m_error.isEmpty()) {
            save->cancelWriting();
            save->commit(); // removes the temporary file
            return false;
        }
        if (!save->commit()) {
            m_error = save->errorString();
            return false;
        }
        return true;
    }
    // A device or standard output: the bytes are out once flushed without error.
    const bool flushed = m_file->flush() && m_file->error() == QFileDevice::NoError;
    if (!flushed && m_error.isEmpty())
        m_error = m_file->errorString();
    m_file->close();
    return flushed && m_error.isEmpty();
}

void OutputFile::cancel() {
    if (!m_file)
        return;
    if (m_kind == Kind::Replace) {
        auto* save = static_cast<QSaveFile*>(m_file.get());
        save->cancelWriting();
        save->commit(); // removes the temporary file and leaves the target alone
    }
    m_file.reset();
}
