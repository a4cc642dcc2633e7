#include "CommandLine.h"

#include "FunctionM.h"
#include "Grobal.h"
#include "Ledger.h"
#include "Chart.h"
#include "LedgerCsv.h"
#include "SearchCommand.h"

#include "Canvas.h"
#include "PrintJob.h"
#include "PrintSettings.h"

#include <QApplication>
#include <QDir>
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
    bool accounts = false;
    bool csv = false;
};

int usage(const QString& problem) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    std::fprintf(stderr, "%s\n",
                 "使い方: mototyou [--data フォルダ] [--accounts | --month YYYY-MM --account 科目名 --csv |"
                 " --month YYYY-MM --pdf ファイル [--mode moving|all|account] [--account 科目名]]");
    return 2;
}

std::optional<Arguments> parse(const QStringList& args, QString& problem) {
    Arguments a;
    const std::pair<const char*, QString Arguments::*> withValue[] = {
        {"--data", &Arguments::data}, {"--month", &Arguments::month}, {"--account", &Arguments::account},
        {"--pdf", &Arguments::pdf},   {"--mode", &Arguments::mode},
    };
    const std::pair<const char*, bool Arguments::*> flags[] = {{"--accounts", &Arguments::accounts},
                                                               {"--csv", &Arguments::csv}};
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
    return m.captured(1) + QStringLiteral("年") + m.captured(2) + QStringLiteral("月現在");
}

QString dataFolder(const Arguments& a) {
    if (a.data.isEmpty())
        return ledger::DataFolderForProgram(QCoreApplication::applicationFilePath());
    QString path = QDir(a.data).absolutePath();
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

void writeOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

using ledger::Chart;
constexpr int kChartCols = ledger::kChartColumnsShown, kChartRowsUsed = ledger::kChartRowsShown;

int printAccounts(const Chart& chart) {
    QString out;
    for (int c = 1; c <= kChartCols; ++c)
        for (int r = 1; r <= kChartRowsUsed; ++r)
            if (!chart.names().at(c, r).isEmpty())
                out += QStringLiteral("%1,%2,%3,%4\n")
                           .arg(c)
                           .arg(r)
                           .arg(ledger::CsvField(chart.names().at(c, r)))
                           .arg(chart.colors().at(c, r));
    writeOut(out);
    return 0;
}

// The colour code of the account's button, or nothing when the chart has no such button.
std::optional<qint64> findAccount(const Chart& chart, const QString& name) {
    const std::optional<ledger::ChartAccount> account = chart.Find(name);
    return account ? std::optional<qint64>(account->colorCode) : std::nullopt;
}

int printCsv(const QString& basic, const QString& monthText, const QString& account, qint64 color) {
    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(Grobal::kRecordRows, Grobal::kRecordFields);
    ledger::LedgerTotals totals;
    ledger::BuildLedger(*ledger::ParsedMonth::Load(basic, monthText), account, color, cell, records, totals);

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
        return usage(QStringLiteral("--mode には moving, all, account のいずれかを指定してください: %1").arg(a.mode));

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
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("印刷する科目がありません。PDF は作られていません。")));
    else
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("%1 科目を印刷しました: %2").arg(printed).arg(a.pdf)));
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

    if (a.pdf.isEmpty() && !a.accounts && !a.csv)
        return RunWindow(argc, argv, a.data);

    // Fonts and the PDF printer need a GUI application, but never a display.
    if (!a.pdf.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (a.pdf.isEmpty())
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    const QString basic = dataFolder(a);
    if (a.accounts)
        return printAccounts(Chart(basic));
    const QString monthText = monthLabel(a.month);
    if (monthText.isEmpty())
        return usage(QStringLiteral("月の指定が正しくありません (YYYY-MM): %1").arg(a.month));
    if (!a.pdf.isEmpty()) {
        InstallFontSubstitutions();
        return printPdf(basic, monthText, a);
    }
    const std::optional<qint64> color = findAccount(Chart(basic), a.account);
    if (!color)
        return usage(QStringLiteral("勘定科目「%1」が見つかりません").arg(a.account));
    return printCsv(basic, monthText, a.account, *color);
}
