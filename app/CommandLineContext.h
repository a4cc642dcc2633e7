#pragma once
// What a command-line mode works with: its arguments, the data folder, the
// chart of accounts, the ledger month, and its outputs. Each helper checks
// what it hands out and throws CommandLineError when it cannot, so that a
// mode function reads as its few steps.

#include "Chart.h"
#include "CommandLineTable.h"
#include "CsvEncoding.h"
#include "Month.h"
#include "OutputFile.h"
#include "Search.h"
#include "Table2D.h"

#include <QString>

#include <memory>
#include <optional>

// Names on standard error each books file that exists but could not be read,
// with the reason; kExitFailed when there is one, kExitOk otherwise.
int ReportUnreadable(const QStringList& files);
int ReportUnreadable(const ledger::ParsedMonth& month);
// Says on standard error that the sums cannot be trusted when a figure ran
// beyond 64 bits (fits false): kExitFailed then, kExitOk otherwise.
int ReportSumsBeyondRange(bool fits);
// Stops the run (status 1, "帳簿が読み込み中に書き換えられました: FILE") when
// one of the files kept changing while it was read: its books are neither
// the old nor the new ones, so nothing more is written. Called before the
// output is made.
void StopIfChanged(const QStringList& files);
void StopIfChanged(const ledger::ParsedMonth& month);
// Search options whose months are read with StopIfChanged: a stream of lines
// stops before the month that kept changing.
ledger::SearchOptions StoppingIfChanged();

// The message for an --encoding value that is not one of the three.
QString UnknownEncodingMessage(const QString& encodingName);

// Writes standard error: the message with control characters escaped.
void Complain(const QString& message);
// "標準出力に書き出せませんでした (…)" or the same for a file.
QString WriteFailure(const OutputFile& out, const QString& error);

class CommandLineContext {
  public:
    CommandLineContext(const Arguments& arguments, const ModeSpec& mode);

    const Arguments& args;
    const ModeSpec& mode;

    // The data folder, absolute and ending in "/": --data, else the folder of
    // the program. A --data folder that does not exist is never made: status 2.
    const QString& dataFolder();
    // 設定/勘定科目 of the data folder, read once. Status 2 when it is missing,
    // 1 when it is there but cannot be read.
    const ledger::Chart& chart();
    // The same, but a missing chart is an empty one (every account unknown).
    const ledger::Chart& chartIfAny();
    // The colour code of the account's button. Status 2 when no button carries the name.
    qint64 accountColor(const QString& name);
    // The month an option gives ("YYYY-MM", see ledger::Month). Status 2 when
    // malformed or out of range, with the one message every mode gives.
    ledger::Month month(const QString& option = QStringLiteral("month"));
    // The same as the month label "2014年05月現在".
    QString monthLabel(const QString& option = QStringLiteral("month")) { return month(option).label(); }
    // The saved page setup in its text form (empty when there is none); one
    // that cannot be used is said on standard error, and the default page used.
    // The window program's only (modes/PrintedModes.cpp).
    QString pageSetup();
    // Refuses (status 2) an output that would land in the books: inside the
    // data folder's 設定 or 振替伝票データ, symbolic links and ".." resolved.
    void checkOutputTarget(const QString& path);

  private:
    QString chartFile();
    QString m_dataFolder;
    std::unique_ptr<ledger::Chart> m_chart;
};

// Text (CSV lines, lists) for standard output or a file, in UTF-8: the one
// place where a mode's text becomes bytes. Checked against the books' folders
// before anything is written; finish() makes the output complete or fails
// with status 1 (standard output closed or full, a disk full): a file then
// stays as it was. Standard output that is a terminal is shown control
// characters escaped (line breaks and tabs kept); a file or a pipe gets every
// byte as it is.
class TextOutput {
  public:
    // "-": standard output.
    explicit TextOutput(CommandLineContext& cx, const QString& path = QStringLiteral("-"));
    void write(const QString& text);
    void finish();

  private:
    void writeText(const QString& text);
    [[noreturn]] void fail();
    OutputFile m_out;
    bool m_terminal = false;
    QByteArray m_buffer;
    ledger::CsvEncoding m_encoding = ledger::CsvEncoding::Utf8;
    QString m_whole; // CP932: the whole text, encoded at the end
};
