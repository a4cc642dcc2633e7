// Texts from the books on paper: a control character prints as the space it
// shows as, in its own column, on every printed report; no text can end a
// cell, move the next one or retitle the page.
#include "FunctionM.h"
#include "Journal.h"
#include "LayoutEngine.h"
#include "MonthReports.h"
#include "PageStyle.h"
#include "PdfOutline.h"
#include "PeriodLedger.h"
#include "PrintJob.h"
#include "ReportPrint.h"
#include "Search.h"
#include "Trend.h"

#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using Op = RecordingCanvas::Op;

namespace {

// What a hostile text holds: a column separator, line and page breaks, a
// terminal's codes, DEL, C1 and the direction controls. (Inside the text: the
// ledgers trim spaces at a cell's ends, so a leading control character would
// print as a space where its twin's is trimmed.)
const QString kHostile[] = {
    QStringLiteral("摘\t=1+1"),           QStringLiteral("行\n送り"),     QStringLiteral("行\r復帰"),
    QStringLiteral("画\x1b[2J消去"),      QStringLiteral("改\x0c頁"),     QStringLiteral("削\x7f除"),
    QStringLiteral("次\u0085行"),         QStringLiteral("逆\u202E向き"), QStringLiteral("段\u2029落"),
    QStringLiteral("隔\u2066離\u2069中"),
};

// The same text with every control character a space: what paper shows.
QString AsShown(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0x2028 && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069))
            c = QLatin1Char(' ');
    }
    return out;
}

bool HasControl(const QString& text) {
    return AsShown(text) != text;
}

using Texts = std::function<QString(int)>; // the i-th text of a report's books

// Every printed report, made from texts given by place.
struct Printed {
    const char* name;
    std::function<void(Canvas&, const Texts&)> print;
};

ledger::Report Journal(const Texts& t) {
    ledger::Report r;
    r.title = ledger::JournalTitle();
    r.periodText = QStringLiteral("2014年04月〜2014年04月");
    r.columns = ledger::SearchColumns();
    for (int i = 0; i < 10; ++i) {
        ledger::SearchRow line;
        line.date = QStringLiteral("2014-04-05");
        line.slip = QStringLiteral("2014-04-%1/1").arg(i + 1);
        line.debitAccount = t(5 * i);
        line.creditAccount = t(5 * i + 1);
        line.description = t(5 * i + 2);
        line.text2 = t(5 * i + 3);
        line.division = t(5 * i + 4);
        line.debit = line.credit = 1000 * (i + 1);
        ledger::ReportRow row = ledger::SearchReportRow(line);
        row.group = i + 1;
        r.rows.push_back(row);
    }
    r.rows.push_back(ledger::SearchTotalRow(55000, 55000));
    r.rows.back().kind = ledger::RowKind::Subtotal;
    return r;
}

ledger::PeriodLedger Period(const Texts& t) {
    ledger::PeriodLedger p;
    p.account = t(99);
    p.label = QStringLiteral("2014年04月〜2014年05月");
    ledger::PeriodRow carried;
    carried.kind = ledger::PeriodRowKind::CarriedForward;
    carried.monthText = QStringLiteral("2014年04月現在");
    carried.description = QStringLiteral("前　期　繰　越");
    carried.debit = 100;
    carried.credit = 0;
    carried.balance = 100;
    p.rows.push_back(carried);
    for (int i = 0; i < 10; ++i) {
        ledger::PeriodRow line;
        line.monthText = QStringLiteral("2014年04月現在");
        line.date = QStringLiteral("04/0%1").arg(i % 9 + 1);
        line.contra = t(4 * i);
        line.division = t(4 * i + 1);
        line.description = t(4 * i + 2);
        line.text2 = t(4 * i + 3);
        line.debitText = QStringLiteral("1,000");
        line.creditText = QStringLiteral("0");
        line.debit = 1000;
        line.credit = 0;
        line.balance = 100 + 1000 * (i + 1);
        line.source = {i + 1, 1};
        p.rows.push_back(line);
    }
    ledger::PeriodRow month;
    month.kind = ledger::PeriodRowKind::MonthTotal;
    month.monthText = QStringLiteral("2014年04月現在");
    month.description = QStringLiteral("月計");
    month.debit = 10000;
    month.credit = 0;
    p.rows.push_back(month);
    return p;
}

const Printed kReports[] = {
    {"month ledger",
     [](Canvas& g, const Texts& t) {
         ledger::AccountLedger ledger;
         ledger.carriedLabel = QStringLiteral("前　月　繰　越");
         ledger.carried.present = true;
         ledger.carried.balance = 100;
         for (int row = 2; row <= 11; ++row) {
             const int i = 4 * (row - 2);
             ledger::LedgerLine& l = ledger.lines.emplace_back();
             l.date = QStringLiteral("04/05");
             l.contra = t(i);
             l.division = t(i + 1);
             l.description = t(i + 2);
             l.text2 = t(i + 3);
             l.debitText = QStringLiteral("1,000");
             l.creditText = QStringLiteral("0");
             l.debit = ledger::Amount::Whole(1000);
             l.balance = 100 + 1000 * (row - 1);
         }
         ledger.debitTotal = ledger.cumulativeDebit = 10000;
         PrintJob::SlipPrint(g, 0, 0, t(99), ledger, QStringLiteral("2014年04月現在"));
     }},
    {"period ledger",
     [](Canvas& g, const Texts& t) { ReportPrint::Print(g, ledger::PeriodLedgerReport(Period(t))); }},
    {"archive ledger",
     [](Canvas& g, const Texts& t) { ReportPrint::Print(g, ledger::PeriodLedgerReport(Period(t), true)); }},
    {"journal", [](Canvas& g, const Texts& t) { ReportPrint::Print(g, Journal(t)); }},
    {"trial balance",
     [](Canvas& g, const Texts& t) {
         ledger::TrialBalance tb;
         for (int i = 0; i < 10; ++i) {
             ledger::TrialBalanceLine l;
             l.account.name = t(i);
             l.debit = l.debitBalance = l.cumulativeDebit = 1000 * (i + 1);
             tb.lines.push_back(l);
         }
         ReportPrint::Print(g, ledger::TrialBalanceReport(tb, QStringLiteral("2014年04月現在")));
     }},
    {"trend",
     [](Canvas& g, const Texts& t) {
         ledger::Trend trend;
         trend.fiscalYear = 2014;
         trend.months = ledger::FiscalYearMonths(2014);
         for (int i = 0; i < 10; ++i) {
             ledger::TrendLine l;
             l.account.name = t(i);
             l.opening = 100 * i;
             l.balance.fill(1000 * (i + 1));
             l.moved = true;
             trend.lines.push_back(l);
         }
         ReportPrint::Print(g, ledger::TrendReport(trend, ledger::TrendForm::Balance));
     }},
};

Texts HostileTexts() {
    return [](int i) { return kHostile[i % std::size(kHostile)]; };
}

} // namespace

// Each report printed from hostile books draws exactly what it draws from the
// same books with a space in place of every control character: the same
// texts at the same places, every amount and balance where it belongs.
TEST(HostileTextPrint, AControlCharacterPrintsAsASpaceInItsOwnColumnOnEveryReport) {
    for (const PageStyle::Options options : {PageStyle::Options{}, PageStyle::Options{true, true, true}}) {
        PageStyle::Style style;
        style.options = options;
        const PageStyle::Scope scope(style);
        for (const Printed& report : kReports) {
            SCOPED_TRACE(report.name);
            RecordingCanvas hostile(842, 595), shown(842, 595);
            report.print(hostile, HostileTexts());
            report.print(shown, [](int i) { return AsShown(HostileTexts()(i)); });
            ASSERT_EQ(hostile.ops.size(), shown.ops.size());
            bool sawTab = false;
            for (qsizetype k = 0; k < hostile.ops.size(); ++k) {
                const Op& a = hostile.ops[k];
                const Op& b = shown.ops[k];
                EXPECT_EQ(a.kind, b.kind) << k;
                EXPECT_EQ(a.text, b.text) << k;
                EXPECT_EQ(a.x1, b.x1) << a.text.toStdString();
                EXPECT_EQ(a.y1, b.y1) << a.text.toStdString();
                EXPECT_EQ(a.page, b.page) << a.text.toStdString();
                EXPECT_FALSE(HasControl(a.text)) << a.text.toStdString();
                sawTab = sawTab || a.text.contains(QStringLiteral(" =1+1")) || a.text == QStringLiteral("=");
            }
            EXPECT_TRUE(sawTab) << "the text after a tab is printed";
            FunctionM::gScreenX = FunctionM::gScreenY = 0;
        }
    }
}

// The engine takes a row as its cells: a tab inside a cell is that cell's,
// and the cells after it stay where they are.
TEST(HostileTextPrint, ARowGivenAsCellsIsNeverSplitAtATab) {
    RecordingCanvas g(700, 1000);
    FunctionM::OpenPrint(g, 0, 0, "20;20;20;20", "37;37", "4;9;31;5;11;11;11", "日付", "L;M;L;L;R;R;R",
                         FunctionM::BodyFontName(), "10");
    FunctionM::AddPrint(g, QStringList{"04/05", "", "\t=1+1", "", "1,000", "0", "5,000"});
    QStringList texts;
    QList<double> xs;
    for (const Op& op : g.texts()) {
        texts << op.text;
        xs << op.x1;
    }
    ASSERT_EQ(texts.first(), QStringLiteral("04/05"));
    ASSERT_EQ(texts[1], QStringLiteral(" =1+1"));
    // The balance is drawn, right-aligned in the seventh column (its digits one by one).
    const qint64 balanceColumn = FunctionM::lPrintData[6] + FunctionM::lSegmentSize[6] + 30;
    EXPECT_TRUE(texts.endsWith(QStringLiteral("0")));
    EXPECT_GT(xs.last(), balanceColumn);
    EXPECT_EQ(texts.join(QString()), QStringLiteral("04/05 =1+11,00005,000"));
    FunctionM::gScreenX = FunctionM::gScreenY = 0;
}

// An outline entry's title (an account's name from the books) is cleaned as
// the document's title is: no control character reaches the reader's outline.
TEST(HostileTextPrint, OutlineTitlesHoldNoControlCharacters) {
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/a.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("1"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("2"));
    }
    const std::vector<PdfOutline::Entry> entries{{QStringLiteral("現\t金\x1b[2J"), 1},
                                                 {QStringLiteral("売\n上\u202E"), 2}};
    const std::vector<PdfOutline::Entry> cleaned{{QStringLiteral("現 金 [2J"), 1},
                                                 {QStringLiteral("売 上"), 2}};
    QString why;
    ASSERT_TRUE(PdfOutline::AddOutline(pdf, dir.path() + QStringLiteral("/b.pdf"), entries,
                                       QStringLiteral("題"), &why))
        << why.toStdString();
    EXPECT_EQ(PdfOutline::Read(dir.path() + QStringLiteral("/b.pdf")).outline, cleaned);
    ASSERT_TRUE(PdfOutline::AppendOutline(pdf, entries, QStringLiteral("題"), &why)) << why.toStdString();
    EXPECT_EQ(PdfOutline::Read(pdf).outline, cleaned);
}

// Pages over books that could not be read say so in red above the foot, on
// every page, clear of the table, also on a filled page; the month ledger too.
TEST(UnreadableBooksPrint, EveryPageSaysItInRedClearOfTheTable) {
    const QString warning =
        ledger::UnreadableBooksWarning({QStringLiteral("/books/振替伝票データ/2014/5月")});
    ledger::Report journal = Journal([](int i) { return QStringLiteral("摘要%1").arg(i); });
    const std::vector<ledger::ReportRow> lines(journal.rows.begin(), journal.rows.begin() + 10);
    for (int copy = 0; copy < 8; ++copy) // some pages of them
        journal.rows.insert(journal.rows.end() - 1, lines.begin(), lines.end());
    journal.pageWarning = warning;
    ledger::PeriodLedger period = Period([](int i) { return QStringLiteral("摘要%1").arg(i); });
    period.unreadableFiles = QStringList{QStringLiteral("/books/振替伝票データ/2014/5月")};
    ledger::AccountLedger ledger;
    ledger.carriedLabel = QStringLiteral("行");
    ledger.carried.present = true;
    ledger.carried.balance = 100;
    for (int row = 2; row <= 60; ++row) {
        ledger::LedgerLine& l = ledger.lines.emplace_back();
        l.description = QStringLiteral("行");
        l.balance = 100;
    }
    const struct {
        const char* name;
        std::function<void(Canvas&)> print;
        int fewestPages;
    } reports[] = {
        {"journal", [&](Canvas& g) { ReportPrint::Print(g, journal); }, 2},
        {"period ledger", [&](Canvas& g) { ReportPrint::Print(g, ledger::PeriodLedgerReport(period)); }, 1},
        {"month ledger",
         [&](Canvas& g) {
             const PageStyle::WarningScope scope(warning);
             PrintJob::SlipPrint(g, 0, 0, QStringLiteral("現金"), ledger, QStringLiteral("2014年05月現在"));
         },
         2},
    };
    for (const bool fill : {false, true})
        for (const auto& report : reports) {
            SCOPED_TRACE(testing::Message() << report.name << (fill ? " filled" : ""));
            PageStyle::Style style;
            style.options.fillPage = fill;
            const PageStyle::Scope scope(style);
            RecordingCanvas g(600, 700);
            report.print(g);
            QMap<int, double> said, lowestRow;
            for (const Op& op : g.ops) {
                if (op.kind == Op::Text && op.text == warning) {
                    EXPECT_EQ(op.color, QColor(204, 0, 0));
                    EXPECT_FALSE(said.contains(op.page));
                    said[op.page] = op.y1;
                } else if (op.kind == Op::Line) {
                    lowestRow[op.page] = std::max(lowestRow.value(op.page), std::max(op.y1, op.y2));
                }
            }
            ASSERT_GE(g.page, report.fewestPages);
            for (int p = 1; p <= g.page; ++p) {
                ASSERT_TRUE(said.contains(p)) << "page " << p;
                EXPECT_GT(said[p] - g.ascent, lowestRow[p]) << "page " << p;
                EXPECT_LT(said[p], g.height()) << "page " << p;
            }
            FunctionM::gScreenX = FunctionM::gScreenY = 0;
        }
}
