// --archive: the fiscal year's archive, in the window program (it prints).
#include "Modes.h"

#include "Canvas.h"
#include "CommandLineContext.h"
#include "Month.h"
#include "MonthReports.h"
#include "YearArchive.h"

#include <QElapsedTimer>

#include <csignal>
#include <iterator>

namespace {

QString value(CommandLineContext& cx, const char* name) {
    return cx.args.value(QString::fromLatin1(name));
}

[[noreturn]] void refuse(const QString& message) {
    throw CommandLineError{kExitUsage, message, true};
}

// The signal that asked the archive to stop (0: none). The handler only sets
// it; the archive looks at it between accounts and steps, then removes its
// working folder itself.
volatile std::sig_atomic_t gArchiveStopSignal = 0;

extern "C" void askArchiveToStop(int signal) {
    gArchiveStopSignal = signal;
}

// While an archive is written, Ctrl-C, a termination or a hang-up stops it
// cleanly; a second signal ends the program at once (the next run clears what
// it left). A signal the caller ignores (nohup) stays ignored.
class ArchiveStopSignals {
  public:
    ArchiveStopSignals() {
        struct sigaction stop {};
        stop.sa_handler = askArchiveToStop;
        sigemptyset(&stop.sa_mask);
        stop.sa_flags = SA_RESTART | SA_RESETHAND;
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            m_installed[i] = sigaction(kSignals[i], nullptr, &m_before[i]) == 0 &&
                             m_before[i].sa_handler != SIG_IGN && sigaction(kSignals[i], &stop, nullptr) == 0;
        }
    }
    ~ArchiveStopSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            if (m_installed[i])
                sigaction(kSignals[i], &m_before[i], nullptr);
    }
    ArchiveStopSignals(const ArchiveStopSignals&) = delete;
    ArchiveStopSignals& operator=(const ArchiveStopSignals&) = delete;

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_before[std::size(kSignals)]{};
    bool m_installed[std::size(kSignals)] = {};
};

} // namespace

int RunArchiveMode(CommandLineContext& cx) {
    const QString folder = value(cx, "archive");
    const QString year = value(cx, "year");
    cx.checkOutputTarget(folder);
    const std::optional<int> fiscalYear = ledger::ParseFiscalYear(year);
    if (!fiscalYear)
        refuse(ledger::BadFiscalYearMessage(year));
    YearArchive::Options options;
    options.basicPath = cx.dataFolder();
    options.fiscalYear = *fiscalYear;
    options.folder = folder;
    options.force = cx.args.has(QStringLiteral("force"));
    options.forceCheck = cx.args.has(QStringLiteral("force-check"));
    if (const QString encoding = value(cx, "encoding"); !encoding.isEmpty()) {
        const std::optional<ledger::CsvEncoding> chosen = ledger::CsvEncodingNamed(encoding);
        if (!chosen)
            refuse(UnknownEncodingMessage(encoding));
        options.encoding = *chosen;
    }
    options.printSettings = cx.pageSetup();
    options.stopRequested = [] { return gArchiveStopSignal != 0; };
    InstallFontSubstitutions();

    // Progress by ledger lines with the time left: a line as each account
    // begins and each second within a long one.
    QElapsedTimer sinceShown;
    QString shownAccount;
    options.lineProgress = [&](const YearArchive::LineProgress& p) {
        if (p.stage != YearArchive::LineProgress::Stage::Printing || p.account != shownAccount ||
            !sinceShown.isValid() || sinceShown.elapsed() >= 1000) {
            Complain(YearArchive::ProgressText(p));
            shownAccount = p.account;
            sinceShown.start();
        }
        return true;
    };
    const ArchiveStopSignals stopSignals;
    const YearArchive::Result result = YearArchive::Write(options);
    // The books check's findings, as --check lists them, whether they stop
    // the archive or go into it.
    if (!result.findings.empty())
        ledger::WriteCsv(ledger::FindingsReport(result.findings, QString()),
                         [](const QString& line) { Complain(line.chopped(1)); });
    switch (result.status) {
    case YearArchive::Status::CheckFailed:
        throw CommandLineError{kExitFailed, result.message};
    case YearArchive::Status::Written:
        Complain(QStringLiteral("年度アーカイブを書き出しました: %1 (%2 科目, %3 頁)")
                     .arg(folder)
                     .arg(result.accounts)
                     .arg(result.pages));
        return kExitOk;
    case YearArchive::Status::Refused:
        throw CommandLineError{kExitUsage, result.message};
    case YearArchive::Status::Stopped:
        // Stopped by a signal: the status a shell expects of it (130 for Ctrl-C).
        if (gArchiveStopSignal != 0)
            throw CommandLineError{128 + gArchiveStopSignal, result.message};
        break;
    case YearArchive::Status::Failed:
        break;
    }
    throw CommandLineError{kExitFailed, result.message};
}
