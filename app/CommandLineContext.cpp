/*
 * Implements the helpers a command-line mode leans on: reporting unreadable books files, stopping
 * on books files that kept changing, the encoding message and escaped messages on standard error.
 * CommandLineContext resolves and caches the data folder and the chart on first use, and it turns
 * bad months, unknown accounts and refused output targets into CommandLineError. TextOutput turns
 * a mode's text into bytes for an OutputFile. UTF-8 is buffered and written in chunks as it comes,
 * while CP932 is kept whole and encoded only in finish(). finish() is the only place that commits,
 * and any failure cancels the output and throws.
 */
#include "CommandLineContext.h"

#include "CsvEncoding.h"
#include "FunctionM.h"

#include "BooksMonth.h"
#include "Ledger.h"
#include "TrialBalance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

using commandline::Shown;
using commandline::ShownOnTerminal;

int ReportUnreadable(const QStringList& files) {
    for (const QString& file : files)
        Complain(ledger::UnreadableFileMessage(file));
    // Every file is named before the status is chosen, so several unreadable files each get a
    // line.
    return files.isEmpty() ? kExitOk : kExitFailed;
}

int ReportUnreadable(const ledger::ParsedMonth& month) {
    return ReportUnreadable(month.unreadableFiles());
}

int ReportSumsBeyondRange(bool fits) {
    if (fits)
        return kExitOk;
    Complain(ledger::SumsBeyondRangeText());
    return kExitFailed;
}

void StopIfChanged(const QStringList& files) {
    for (const QString& file : files)
        if (ledger::KeptChanging(file))
            throw CommandLineError{kExitFailed, ledger::UnreadableFileMessage(file)};
}

void StopIfChanged(const ledger::ParsedMonth& month) {
    StopIfChanged(month.unreadableFiles());
}

ledger::SearchOptions StoppingIfChanged() {
    ledger::SearchOptions options;
    // The lambda throws from inside the search's loading of a month, so a month whose files kept
    // changing ends the run before any of its lines are handed on.
    options.load = [](const QString& basicPath, const QString& monthText) {
        auto month = ledger::ParsedMonth::Load(basicPath, monthText);
        StopIfChanged(*month);
        return month;
    };
    return options;
}

QString UnknownEncodingMessage(const QString& encodingName) {
    return QStringLiteral("--encoding には utf-8, utf-8-bom, cp932 のいずれかを指定してください: %1")
        .arg(encodingName);
}

void Complain(const QString& message) {
    // Shown escapes every control character, line breaks included, so a message always takes one
    // line. The newline is added after escaping.
    const QByteArray bytes = (Shown(message) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

CommandLineContext::CommandLineContext(const Arguments& arguments, const ModeSpec& mode)
    : args(arguments), mode(mode) {}

const QString& CommandLineContext::dataFolder() {
    // An empty m_dataFolder means it is not yet resolved. Once set, it is never empty, because it
    // ends in '/'.
    if (!m_dataFolder.isEmpty())
        return m_dataFolder;
    if (!args.has(QStringLiteral("data"))) {
        // Without --data, the folder comes from the program's own path and is not checked for
        // existence here.
        m_dataFolder = FunctionM::DataFolderForProgram(QCoreApplication::applicationFilePath());
        return m_dataFolder;
    }
    const QString given = args.value(QStringLiteral("data"));
    // A mistyped data folder is refused rather than read as books without a month.
    if (!QFileInfo(given).isDir())
        throw CommandLineError{kExitUsage, QStringLiteral("データフォルダが見つかりません: %1").arg(given)};
    const QString path = QDir(given).absolutePath();
    // Example: "books" run from /work becomes "/work/books/". The trailing '/' lets chartFile
    // append a relative name directly.
    m_dataFolder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    return m_dataFolder;
}

QString CommandLineContext::chartFile() {
    return dataFolder() + QStringLiteral("設定/勘定科目");
}

const ledger::Chart& CommandLineContext::chart() {
    const QString file = chartFile();
    const QFileInfo info(file);
    // Checked only until the chart is cached. A dangling symbolic link counts as present, so it
    // goes on to chartIfAny and fails there as unreadable (status 1) rather than as missing
    // (status 2).
    if (!m_chart && !info.exists() && !info.isSymLink())
        throw CommandLineError{kExitUsage, QStringLiteral("勘定科目のファイルがありません: %1").arg(file)};
    return chartIfAny();
}

const ledger::Chart& CommandLineContext::chartIfAny() {
    if (m_chart)
        return *m_chart;
    // A chart that is there but cannot be read (or kept changing while it
    // was read) must not pass for no chart.
    const QString file = chartFile();
    // The chart is built first, and its read problem is asked for afterwards. It is stored only
    // when no problem was reported, so a failed read is never cached.
    auto chart = std::make_unique<ledger::Chart>(dataFolder());
    if (const int why = ledger::LastReadProblem(file); why != 0)
        throw CommandLineError{kExitFailed, ledger::UnreadableFileMessage(file, why)};
    m_chart = std::move(chart);
    return *m_chart;
}

qint64 CommandLineContext::accountColor(const QString& name) {
    // This goes through chart(), so a missing chart file gives status 2 before any account is
    // looked up.
    if (const std::optional<ledger::ChartAccount> account = chart().Find(name))
        return account->colorCode;
    throw CommandLineError{kExitUsage, QStringLiteral("勘定科目「%1」が見つかりません").arg(name)};
}

ledger::Month CommandLineContext::month(const QString& option) {
    const QString text = args.value(option);
    const std::optional<ledger::Month> month = ledger::Month::Parse(text);
    // The true flag adds the --help hint after the message.
    if (!month)
        throw CommandLineError{kExitUsage, ledger::BadMonthMessage(text), true};
    return *month;
}

void CommandLineContext::checkOutputTarget(const QString& path) {
    // Standard output and an unnamed output have no path inside the books to refuse.
    if (path.isEmpty() || path == QLatin1String("-"))
        return;
    const QString refusal = OutputFile::RefusalInBooks(path, dataFolder());
    if (!refusal.isEmpty())
        throw CommandLineError{kExitUsage, refusal};
}

TextOutput::TextOutput(CommandLineContext& cx, const QString& path) : m_out(path) {
    const QString name = cx.args.value(QStringLiteral("encoding"));
    // The encoding is checked before the target, and both are checked before the output is opened,
    // so a bad --encoding or a refused path throws before open() is called.
    const std::optional<ledger::CsvEncoding> encoding =
        name.isEmpty() ? ledger::CsvEncoding::Utf8 : ledger::CsvEncodingNamed(name);
    if (!encoding)
        throw CommandLineError{kExitUsage, UnknownEncodingMessage(name), true};
    m_encoding = *encoding;
    cx.checkOutputTarget(path);
    if (!m_out.open())
        fail();
    // Texts from the books may carry escape sequences (a retitled window, a
    // cleared screen): a terminal is shown them escaped, as the messages are.
    // A file or a pipe gets the text as it is.
    m_terminal = m_out.isStandardOutput() && ::isatty(STDOUT_FILENO) == 1;
    // 64 KiB is reserved, and writeText flushes once the buffer passes 32 KiB, so the buffer
    // seldom grows past its reservation.
    m_buffer.reserve(1 << 16);
    if (m_encoding == ledger::CsvEncoding::Utf8Bom)
        m_buffer += "\xEF\xBB\xBF";
}

void TextOutput::write(const QString& text) {
    writeText(m_terminal ? ShownOnTerminal(text) : text);
}

void TextOutput::writeText(const QString& text) {
    // CP932 is written whole or not at all: a character it cannot hold
    // refuses the text before anything is written.
    if (m_encoding == ledger::CsvEncoding::Cp932) {
        m_whole += text;
        return;
    }
    // Collected in pieces: a long ledger never needs a second copy in memory.
    m_buffer += text.toUtf8();
    // Example: once 40 000 bytes have gathered, the whole buffer is written and emptied. A buffer
    // of 32 768 bytes or fewer waits for the next write or for finish().
    if (m_buffer.size() > (1 << 15)) {
        if (!m_out.write(m_buffer))
            fail();
        m_buffer.resize(0); // keeps the room
    }
}

void TextOutput::finish() {
    if (m_encoding == ledger::CsvEncoding::Cp932) {
        // The whole text is encoded at once. If a character cannot be held in CP932, the output is
        // cancelled and status 2 is thrown, so none of it is written.
        const ledger::EncodedCsv encoded = ledger::EncodeCsv(m_whole, m_encoding);
        if (!encoded.ok()) {
            m_out.cancel();
            throw CommandLineError{kExitUsage, ledger::CsvEncodingProblem(encoded, QStringLiteral("CSV"))};
        }
        // The encoded bytes replace the buffer, which is still empty for CP932, because writeText
        // never appends to it and no BOM was added.
        m_buffer = encoded.bytes;
    }
    // For UTF-8 this writes the last unflushed piece. commit() comes only here, so an output whose
    // finish() is never reached is not committed.
    if (!m_out.write(m_buffer) || !m_out.commit())
        fail();
}

void TextOutput::fail() {
    // The error text is read before cancel(), so the message reports the failed write.
    const QString error = m_out.errorString();
    m_out.cancel();
    throw CommandLineError{kExitFailed, WriteFailure(m_out, error)};
}

QString WriteFailure(const OutputFile& out, const QString& error) {
    return out.isStandardOutput() ? QStringLiteral("標準出力に書き出せませんでした (%1)").arg(error)
                                  : QStringLiteral("%1 に書き出せませんでした (%2)").arg(out.path(), error);
}
