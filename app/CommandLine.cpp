#include "CommandLine.h"

#include "ArchiveCommand.h"
#include "CsvOutput.h"
#include "PeriodCommand.h"

#include "FunctionM.h"
#include "Grobal.h"
#include "Ledger.h"
#include "Chart.h"
#include "LedgerCsv.h"
#include "SearchCommand.h"

#include "BooksCheckCommand.h"
#include "SlipCommand.h"
#include "TrialBalanceCommand.h"

#include "Canvas.h"
#include "PrintJob.h"
#include "PrintSettings.h"

#include <QApplication>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct Arguments {
    QString data;
    QString month;
    QString account;
    QString pdf;
    QString mode;
    QString from, to, archive, year, encoding;
    bool accounts = false;
    bool csv = false;
    QString slip;
    bool trialBalance = false, check = false;
    bool force = false;
};

int usage(const QString& problem) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    std::fprintf(
        stderr, "%s\n",
        "使い方: mototyou [--data フォルダ] [--accounts | --month YYYY-MM --account 科目名 --csv |"
        " --month YYYY-MM --pdf ファイル [--mode moving|all|account] [--account 科目名] |"
        " --month YYYY-MM --trial-balance [--pdf ファイル] | --check (--month YYYY-MM | --from YYYY-MM"
        " --to YYYY-MM) | --month YYYY-MM --slip 番号 |"
        " --from YYYY-MM --to YYYY-MM --account 科目名 --csv | --archive フォルダ --year YYYY [--force]]"
        " [--encoding utf-8|utf-8-bom|cp932]");
    return 2;
}

std::optional<Arguments> parse(const QStringList& args, QString& problem) {
    Arguments a;
    const std::pair<const char*, QString Arguments::*> withValue[] = {
        {"--data", &Arguments::data},       {"--month", &Arguments::month},
        {"--account", &Arguments::account}, {"--pdf", &Arguments::pdf},
        {"--mode", &Arguments::mode},       {"--from", &Arguments::from},
        {"--to", &Arguments::to},           {"--archive", &Arguments::archive},
        {"--year", &Arguments::year},       {"--encoding", &Arguments::encoding},
        {"--slip", &Arguments::slip},
    };
    const std::pair<const char*, bool Arguments::*> flags[] = {
        {"--accounts", &Arguments::accounts},         {"--csv", &Arguments::csv},
        {"--force", &Arguments::force},               {"--trial-balance", &Arguments::trialBalance},
        {"--check", &Arguments::check}};
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        bool known = false;
        for (const auto& [name, member] : withValue) {
            if (arg != QLatin1String(name))
                continue;
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("%1 の後に値がありません").arg(arg);
                return std::nullopt;
            }
            a.*member = args[++i];
            known = true;
        }
        for (const auto& [name, member] : flags)
            if (arg == QLatin1String(name))
                known = a.*member = true;
        if (!known) {
            problem = QStringLiteral("不明な引数です: %1").arg(arg);
            return std::nullopt;
        }
    }
    return a;
}

// "2014-01" -> "2014年01月現在"; empty when malformed.
QString monthLabel(const QString& month) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(month);
    if (!m.hasMatch())
        return QString();
    const int mm = m.captured(2).toInt();
    if (mm < 1 || mm > 12)
        return QString();
    return FunctionM::MonthFieldText(m.captured(1).toInt(), mm);
}

using ledger::Chart;
constexpr int kChartCols = ledger::kChartColumnsShown, kChartRowsUsed = ledger::kChartRowsShown;

int printAccounts(const Chart& chart, const QString& encoding) {
    QString out;
    for (int c = 1; c <= kChartCols; ++c)
        for (int r = 1; r <= kChartRowsUsed; ++r)
            if (!chart.names().at(c, r).isEmpty())
                out += QStringLiteral("%1,%2,%3,%4\n")
                           .arg(c)
                           .arg(r)
                           .arg(ledger::CsvField(chart.names().at(c, r)))
                           .arg(chart.colors().at(c, r));
    return WriteCsvToStdout(out, encoding);
}

// The colour code of the account's button, or nothing when the chart has no such button.
std::optional<qint64> findAccount(const Chart& chart, const QString& name) {
    const std::optional<ledger::ChartAccount> account = chart.Find(name);
    return account ? std::optional<qint64>(account->colorCode) : std::nullopt;
}

int printCsv(const QString& basic, const QString& monthText, const QString& account, qint64 color,
             const QString& encoding) {
    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(Grobal::kRecordRows, Grobal::kRecordFields);
    ledger::LedgerTotals totals;
    ledger::BuildLedger(*ledger::ParsedMonth::Load(basic, monthText), account, color, cell, records, totals);
    if (!encoding.isEmpty()) // converted whole: a refused character leaves standard output empty
        return WriteCsvToStdout(ledger::LedgerCsv(cell, totals), encoding);

    // Written line by line: a long ledger never needs a second copy in memory.
    QByteArray buffer;
    buffer.reserve(1 << 16);
    ledger::LedgerCsvLines(cell, totals, [&buffer](const QString& line) {
        buffer += line.toUtf8();
        if (buffer.size() > (1 << 15)) {
            std::fwrite(buffer.constData(), 1, static_cast<size_t>(buffer.size()), stdout);
            buffer.resize(0); // keeps the room
        }
    });
    std::fwrite(buffer.constData(), 1, static_cast<size_t>(buffer.size()), stdout);
    return 0;
}

// The same print job as the window's, into a PDF, with the saved page setup.
int printPdf(const QString& basic, const QString& monthText, const Arguments& a) {
    PrintMode mode = PrintMode::Moving;
    if (a.mode == QLatin1String("all"))
        mode = PrintMode::All;
    else if (a.mode == QLatin1String("account"))
        mode = PrintMode::Displayed;
    else if (!a.mode.isEmpty() && a.mode != QLatin1String("moving"))
        return usage(
            QStringLiteral("--mode には moving, all, account のいずれかを指定してください: %1").arg(a.mode));

    const Chart chart(basic);
    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(Grobal::kRecordRows, Grobal::kRecordFields);
    ledger::LedgerTotals totals;
    PrintSource source;
    source.month = ledger::ParsedMonth::Load(basic, monthText);
    if (mode == PrintMode::Displayed) {
        if (a.account.isEmpty())
            return usage(QStringLiteral("--mode account には --account が必要です"));
        const std::optional<qint64> color = findAccount(chart, a.account);
        if (!color)
            return usage(QStringLiteral("勘定科目「%1」が見つかりません").arg(a.account));
        ledger::BuildLedger(*source.month, a.account, *color, cell, records, totals);
    }
    source.basicPath = basic;
    source.monthText = monthText;
    source.displayedAccount = a.account;
    source.displayedCell = &cell;
    source.displayedTotals = totals;
    source.ButtonName = &chart.names();
    source.ButtonColor = &chart.colors();
    source.ColCount = kChartCols;
    source.RowCount = kChartRowsUsed;
    source.BadName = ledger::BadName();
    source.divisionIndex = 0;
    source.divisionName = QStringLiteral("全体");

    QString settings;
    PrintSettings::Load(basic, settings);
    int printed = 0;
    if (!PrintLedgerToPdf(a.pdf, source, mode, settings, {}, &printed)) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("PDF を書き出せませんでした: %1").arg(a.pdf)));
        return 1;
    }
    if (printed == 0)
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("印刷する科目がありません。PDF は作られていません。")));
    else
        std::fprintf(stderr, "%s\n",
                     qPrintable(QStringLiteral("%1 科目を印刷しました: %2").arg(printed).arg(a.pdf)));
    return 0;
}

} // namespace

int RunProgram(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.contains(QStringLiteral("--search")))
        return RunSearchCommand(argc, argv);
    QString problem;
    const std::optional<Arguments> parsed = parse(args, problem);
    if (!parsed)
        return usage(problem);
    const Arguments& a = *parsed;

    const bool period = !a.check && (!a.from.isEmpty() || !a.to.isEmpty());
    if (a.pdf.isEmpty() && !a.accounts && !a.csv && !a.trialBalance && !a.check && a.slip.isEmpty() &&
        a.archive.isEmpty() && !period && a.year.isEmpty() && a.encoding.isEmpty() && !a.force)
        return RunWindow(argc, argv, a.data);

    // Fonts and the PDF printer need a GUI application, but never a display.
    const bool printing = !a.pdf.isEmpty() || !a.archive.isEmpty();
    if (printing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (!printing)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    const QString basic = FunctionM::DataFolderPath(a.data);
    if (!a.archive.isEmpty())
        return RunArchive(basic, a.archive, a.year, a.force, a.encoding);
    if (a.check)
        return RunBooksCheck(basic, a.month, a.from, a.to);
    if (period)
        return RunPeriodLedger(basic, {a.from, a.to, a.account, a.encoding, a.csv, !a.month.isEmpty()});
    if (a.accounts)
        return printAccounts(Chart(basic), a.encoding);
    const QString monthText = monthLabel(a.month);
    if (monthText.isEmpty())
        return usage(QStringLiteral("月の指定が正しくありません (YYYY-MM): %1").arg(a.month));
    if (!a.pdf.isEmpty())
        InstallFontSubstitutions();
    if (a.trialBalance)
        return RunTrialBalance(basic, monthText, a.pdf);
    if (!a.slip.isEmpty())
        return RunSlip(basic, monthText, a.slip);
    if (!a.pdf.isEmpty())
        return printPdf(basic, monthText, a);
    const std::optional<qint64> color = findAccount(Chart(basic), a.account);
    if (!color)
        return usage(QStringLiteral("勘定科目「%1」が見つかりません").arg(a.account));
    return printCsv(basic, monthText, a.account, *color, a.encoding);
}
