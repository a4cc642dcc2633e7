/*
 * Tests the ledger print job from both ends: PrintLedger drawing onto a RecordingCanvas, and
 * PrintLedgerToPdf writing real files. The fixture writes a month of carried-forward balances and
 * slips under basic() and fills a 3 × 4 grid of account buttons. Source() bundles the parsed
 * month, the chart walk over that grid and the optional on-screen ledger into one
 * LedgerPrintRequest. The tests then read the recorded text and line ops with their page numbers,
 * and the FunctionM globals the run leaves behind (lPrintData, lSegmentSize, lPageLineNumber and
 * others), to check account choice, progress and cancel, page breaks, totals, header placement and
 * the fit on paper. TearDown puts the screen offsets back to zero so that no test sees another's.
 */
#include "PrintJob.h"

#include "BooksFixture.h"
#include "FunctionM.h"
#include "LayoutEngine.h"
#include "PrintSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using Op = RecordingCanvas::Op;

namespace {

// Month label given to ParsedMonth::Load on every request; every Slip below is dated in 2014/04 to
// match it.
const QString kMonth = QStringLiteral("2014年04月現在");

// Builds a slip line dated 2014/04/<day> whose debit and credit amounts are the same string.
// Division defaults to "0"; passing "" gives the empty division that WriteBooks needs for one
// line.
books::SlipLine Slip(const QString& day, const QString& debit, const QString& credit, const QString& amount,
                     const QString& description, const QString& division = QStringLiteral("0")) {
    books::SlipLine l;
    l.date = QStringLiteral("2014/04/") + day;
    l.debitAmount = amount;
    l.debitAccount = debit;
    l.description = description;
    l.creditAccount = credit;
    l.creditAmount = amount;
    l.division = division;
    return l;
}

// A recording canvas measuring with the real stand-in fonts, so that extents
// of the header's larger type can be checked.
class MeasuringCanvas : public RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    double textWidth(const QString& text) const override { return metrics().horizontalAdvance(text); }
    double textHeight() const override { return metrics().height(); }
    double textAscent() const override { return metrics().ascent(); }
    // Builds the metrics from the current font name, size and bold flag on every call, so a
    // setFont before measuring changes the result. LayoutFitsThePaper relies on this to measure
    // each recorded op in its own font.
    QFontMetricsF metrics() const { return QFontMetricsF(ResolveFont(fontName(), fontSize(), bold())); }
};

// Bold 18-point text is what these tests take as a sheet's account title;
// HeaderItemsAndTheirPlaces pins 現金 at size 18. So the list holds one entry per printed header, in
// print order.
QStringList Titles(const RecordingCanvas& g) {
    QStringList out;
    for (const Op& op : g.texts())
        if (op.bold && op.size == 18)
            out << op.text;
    return out;
}

// The button grid of the window: 3 columns x 4 rows, [column, row].
class PrintJobTest : public BooksFixture {
  protected:
    // The tests index the tables from 1, as [column, row].
    TextTable ButtonName{ledger::kChartColumns, ledger::kChartRows};
    IntTable ButtonColor{ledger::kChartColumns, ledger::kChartRows};
    // The ledger on show; none until a test shows one.
    std::optional<ledger::AccountLedger> shown;

    // Colour defaults to 1; WriteBooks gives 売上 colour 3 so that the grid holds more than one
    // colour.
    void SetButton(int c, int r, const QString& name, qint64 color = 1) {
        ButtonName(c, r) = name;
        ButtonColor(c, r) = color;
    }

    // Builds a new request on every call and reloads the month from disk, so it sees whatever
    // WriteBooks or WriteLines wrote last. Setting the button tables after a call does not change
    // a request already built.
    LedgerPrintRequest Source() {
        LedgerPrintRequest s;
        s.books = ledger::ParsedMonth::Load(basic(), kMonth);
        s.walk = ledger::WalkChart(ButtonName, ButtonColor, 3, 4, QStringLiteral("***"));
        s.shownAccount = QStringLiteral("表示中");
        // Takes the address of the fixture's ledger, not a copy. That lets
        // WalkLeavesTheWindowTablesAsTheyWere see any change the print makes, and it means shown
        // must be set before Source() is called.
        s.shownLedger = shown ? &*shown : nullptr;
        return s;
    }

    // 現金 moves; 売上 moves with it; 雑費 only carries a balance forward;
    // 仮払金's line has an empty division; 後日科目 lies after a gap.
    void WriteBooks() {
        // 雑費 gets only a carried-forward balance and no slip, which is why Moving mode leaves it
        // out and All mode prints it.
        ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "04",
                                               {{"現金", "100000", "0"}, {"雑費", "500", "0"}}));
        ASSERT_TRUE(books::WriteSlips(basic(), "2014", "04",
                                      {Slip("05", "現金", "売上", "12,000", "売上入金"),
                                       Slip("07", "仮払金", "現金", "3,000", "出張仮払", ""),
                                       Slip("09", "後日科目", "現金", "100", "後日")}));
        // In column order the walk meets 現金 (1,1), *** (1,2), 売上 (1,3), 雑費 (1,4), 仮払金 (2,1), then
        // the empty (2,2) before 後日科目 (2,3). Neither mode prints *** or 後日科目.
        SetButton(1, 1, "現金");
        SetButton(1, 2, "***");
        SetButton(1, 3, "売上", 3);
        SetButton(1, 4, "雑費");
        SetButton(2, 1, "仮払金");
        SetButton(2, 3, "後日科目");
    }

    // One account with n ledger lines.
    void WriteLines(int n) {
        QVector<books::SlipLine> lines;
        // Day is 1 + i % 28, zero-padded: i = 1 gives "02", i = 27 gives "28", i = 28 wraps to
        // "01". Line i has amount i × 100 and description 行i.
        for (int i = 1; i <= n; ++i)
            lines << Slip(QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), "現金", "売上",
                          QString::number(i * 100), QStringLiteral("行%1").arg(i));
        // Replaces the month's slips; the 182,000 checked in PdfPagesStayOnThePaperAndReadBack
        // depends on WriteBooks' slips being gone.
        ASSERT_TRUE(books::WriteSlips(basic(), "2014", "04", lines));
        SetButton(1, 1, "現金");
    }

    void TearDown() override {
        // Tests assert these globals are 0 after a print, so they must start each test at 0 again.
        FunctionM::gScreenX = 0;
        FunctionM::gScreenY = 0;
    }
};

} // namespace

TEST_F(PrintJobTest, WalkChoosesAccountsByMode) {
    WriteBooks();
    struct Case {
        PrintMode mode;
        QStringList titles;
    };
    // Moving skips 雑費, which carries a balance but has no slip. Both modes skip *** and stop
    // before 後日科目.
    const Case cases[] = {
        {PrintMode::Moving, {"現金", "売上", "仮払金"}},
        {PrintMode::All, {"現金", "売上", "雑費", "仮払金"}},
    };
    for (const Case& c : cases) {
        RecordingCanvas g(728, 1030);
        // PrintLedger returns the number of accounts printed, which here equals the number of
        // titles.
        EXPECT_EQ(PrintLedger(g, Source(), c.mode), c.titles.size());
        EXPECT_EQ(Titles(g), c.titles);
        // Each account on its own sheet, and no empty sheet after the last.
        EXPECT_EQ(g.page, c.titles.size());
        // Checks that the print leaves the screen offset at 0.
        EXPECT_EQ(FunctionM::gScreenX, 0);
    }
}

TEST_F(PrintJobTest, WalkStopsBeforeTheBottomRightButton) {
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r)
            SetButton(c, r, QStringLiteral("科目%1%2").arg(c).arg(r));
    const std::vector<ledger::ChartAccount> walk = Source().walk;
    auto place = [](const ledger::ChartAccount& a) { return qMakePair(a.column, a.row); };
    // 11 accounts: the walk goes column by column through the full grid and stops before (3,4).
    ASSERT_EQ(walk.size(), 3 * 4 - 1);
    EXPECT_EQ(place(walk.front()), qMakePair(1, 1));
    // Index 4 is (2,1) because column 1's four rows fill indices 0 to 3.
    EXPECT_EQ(place(walk[4]), qMakePair(2, 1)) << "column by column";
    EXPECT_EQ(place(walk.back()), qMakePair(3, 3));
}

TEST_F(PrintJobTest, ProgressCountsAccountsAndCancelKeepsWhatWasPrinted) {
    WriteBooks();
    QVector<QPair<int, int>> calls;
    RecordingCanvas g(728, 1030);
    // The callback runs once before each account and once after the last, with (done, total). Four
    // accounts therefore give five calls, from (0,4) to (4,4).
    PrintLedger(g, Source(), PrintMode::All, [&](int done, int total) {
        calls << qMakePair(done, total);
        return true;
    });
    EXPECT_EQ(calls, (QVector<QPair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    RecordingCanvas cancelled(728, 1030);
    // Returns false on the call with done == 2, after two accounts are printed, so the third is
    // never started. The first two sheets stay on the canvas.
    const int printed =
        PrintLedger(cancelled, Source(), PrintMode::All, [](int done, int) { return done < 2; });
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(Titles(cancelled), (QStringList{"現金", "売上"}));
    EXPECT_EQ(cancelled.page, 2);
}

TEST_F(PrintJobTest, WalkLeavesTheWindowTablesAsTheyWere) {
    WriteBooks();
    // Gives the window a ledger of its own, which an All-mode print must not overwrite while it
    // loads each account.
    shown.emplace();
    shown->carriedLabel = "前　期　繰　越";
    shown->lines.emplace_back().description = "表示中の行";
    const TextTable namesBefore = ButtonName;
    RecordingCanvas g(728, 1030);
    PrintLedger(g, Source(), PrintMode::All);
    EXPECT_EQ(shown->carriedLabel, "前　期　繰　越");
    ASSERT_EQ(shown->lines.size(), 1u);
    EXPECT_EQ(shown->lines[0].description, "表示中の行");
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(ButtonName.at(c, r), namesBefore.at(c, r));
}

TEST_F(PrintJobTest, NothingToPrintNeverOpensThePrinter) {
    WriteBooks();
    QTemporaryDir out;
    const QString pdf = out.path() + "/none.pdf";
    int printed = -1;
    // Displayed mode with no shown ledger has nothing to print. The call still succeeds, reports 0
    // and creates no file.
    EXPECT_TRUE(PrintLedgerToPdf(pdf, Source(), PrintMode::Displayed, QString(), {}, &printed));
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(QFile::exists(pdf)) << "not even a blank sheet";
    // Returning false on the first (0, 4) call cancels before any account, so again no file is
    // written.
    EXPECT_TRUE(PrintLedgerToPdf(
        pdf, Source(), PrintMode::All, QString(), [](int, int) { return false; }, &printed));
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The PDF replaces its file only when it is complete: nothing to print keeps
// the old file, a device that fills up fails and says why (and stays a device).
TEST_F(PrintJobTest, PdfReplacesItsFileOnlyWhenComplete) {
    WriteBooks();
    QTemporaryDir out;
    const QString pdf = out.path() + "/ledger.pdf";
    ASSERT_TRUE(books::WriteFile(pdf, "old"));
    int printed = -1;
    QString error;
    // Nothing to print counts as success and leaves the earlier file's bytes in place.
    EXPECT_TRUE(PrintLedgerToPdf(pdf, Source(), PrintMode::Displayed, QString(), {}, &printed, &error));
    EXPECT_EQ(printed, 0);
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    kept.close();

    EXPECT_TRUE(PrintLedgerToPdf(pdf, Source(), PrintMode::All, QString(), {}, &printed, &error));
    EXPECT_EQ(printed, 4);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("%PDF"));
    // Hidden is included so that a leftover temporary file beside the PDF would make the listing
    // differ.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ledger.pdf"});

    // /dev/full accepts an open but fails on write; the missing folder fails earlier. Both must
    // return false with an error text.
    for (const QString& target : {QStringLiteral("/dev/full"), out.path() + "/no/such/folder/ledger.pdf"}) {
        error.clear();
        EXPECT_FALSE(PrintLedgerToPdf(target, Source(), PrintMode::All, QString(), {}, &printed, &error))
            << target.toStdString();
        EXPECT_FALSE(error.isEmpty()) << target.toStdString();
    }
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile()) << "still the device";
}

TEST_F(PrintJobTest, DisplayedModePrintsTheGridAsItIs) {
    WriteBooks();
    RecordingCanvas empty(728, 1030);
    // With no shown ledger, Displayed mode records no op at all, not even a page.
    EXPECT_EQ(PrintLedger(empty, Source(), PrintMode::Displayed), 0);
    EXPECT_TRUE(empty.ops.isEmpty()) << "an emptied grid prints nothing";

    shown.emplace();
    shown->carriedLabel = "前　期　繰　越";
    ledger::LedgerLine& line = shown->lines.emplace_back();
    line.date = "04/05";
    line.description = ""; // a line without a description is still a line
    line.debitText = "12,000";
    line.debit = ledger::Amount::Whole(12000);
    RecordingCanvas g(728, 1030);
    // One sheet, titled with shownAccount rather than any button name.
    EXPECT_EQ(PrintLedger(g, Source(), PrintMode::Displayed), 1);
    EXPECT_EQ(Titles(g), QStringList{"表示中"});
    QStringList drawn;
    for (const Op& op : g.texts())
        drawn << op.text;
    EXPECT_TRUE(drawn.contains("04/05"));
    EXPECT_EQ(FunctionM::lPageLineNumber[1], 6) << "2 rows, month and cumulative totals, then ListPrint";
}

TEST_F(PrintJobTest, HeaderOnlyOnPagesThatBeginWithALedgerLine) {
    struct Case {
        int lines;
        int pages;
        QVector<int> headerPages;
    };
    // A page ends on row 37, and the carried-forward row sits on row 2. With 33 lines, ledger
    // lines fill rows 3 to 35, month totals row 36 and the cumulative row 37, all on page 1. With
    // 34 lines the cumulative row spills to page 2; with 35 the month totals do. With 36 the 36th
    // ledger line opens page 2, which then gets its own header.
    const Case cases[] = {
        {33, 1, {1}},
        {34, 2, {1}},    // the cumulative row opens page 2
        {35, 2, {1}},    // the month totals open page 2
        {36, 2, {1, 2}}, // the 36th line opens page 2
    };
    for (const Case& c : cases) {
        WriteLines(c.lines);
        RecordingCanvas g(728, 1030);
        const LedgerPrintRequest s = Source();
        // Each case rewrites the slips of the one account, 現金.
        ASSERT_EQ(PrintLedger(g, s, PrintMode::All), 1);
        EXPECT_EQ(g.page, c.pages) << c.lines;
        QVector<int> headerPages;
        for (const Op& op : g.texts())
            if (op.bold && op.size == 18)
                headerPages << op.page;
        EXPECT_EQ(headerPages, c.headerPages) << c.lines;
        // Every page has its frame and headings.
        for (int p = 1; p <= c.pages; ++p) {
            int headings = 0;
            for (const Op& op : g.texts())
                if (op.page == p && op.text == "残高")
                    ++headings;
            EXPECT_EQ(headings, 1) << c.lines << " page " << p;
        }
    }
}

TEST_F(PrintJobTest, ThirtyFiveLinesPutTheRuleOnPageOneAndTheTotalsOnPageTwo) {
    WriteLines(35);
    RecordingCanvas g(728, 1030);
    PrintLedger(g, Source(), PrintMode::All);
    // lPrintData[6] and [8] are the frame's left and right x. Every drawn x in these tests sits 30
    // beyond the layout's own x.
    const qint64 L = FunctionM::lPrintData[6], R = FunctionM::lPrintData[8];
    // The rule under the 35th line is the bottom of page 1's frame (40 + 37 x 11).
    int rules = 0;
    for (const Op& op : g.lines())
        if (op.page == 1 && op.y1 == 447 && op.y2 == 447 && op.x1 == L + 30 && op.x2 == R + 30)
            ++rules;
    EXPECT_EQ(rules, 1);
    // On page 2: month totals on line 2, the cumulative row on line 3.
    for (const Op& op : g.texts()) {
        if (op.text == PrintJob::MonthTotalLabel()) {
            EXPECT_EQ(op.page, 2);
            // Text baselines sit 2 above the row's rule: row 2 gives 40 + 22 − 2 = 60, and row 3
            // gives 71.
            EXPECT_EQ(op.y1, 40 + 2 * 11 - 2);
        }
        if (op.text == PrintJob::CumulativeTotalLabel()) {
            EXPECT_EQ(op.page, 2);
            EXPECT_EQ(op.y1, 40 + 3 * 11 - 2);
        }
    }
    bool page2Rule = false;
    for (const Op& op : g.lines())
        page2Rule |=
            op.page == 2 && op.y1 == 40 + 2 * 11 && op.y2 == op.y1 && op.x1 == L + 30 && op.x2 == R + 30;
    EXPECT_TRUE(page2Rule) << "rule under the month totals";
}

TEST_F(PrintJobTest, TotalsRowsCarryTheirLabelsAndAmounts) {
    // UTF-8 sizes: 1 ASCII space plus 6 ideographic spaces of 3 bytes plus 7 characters of 3 bytes
    // is 1 + 18 + 21 = 40. The cumulative label is 8 × 3 + 4 × 3 = 36.
    EXPECT_EQ(PrintJob::MonthTotalLabel().toUtf8().size(), 40);
    EXPECT_EQ(PrintJob::CumulativeTotalLabel().toUtf8().size(), 36);
    EXPECT_EQ(PrintJob::MonthTotalLabel(), QString(" ") + QString(6, QChar(0x3000)) + "当　月　合　計");
    EXPECT_EQ(PrintJob::CumulativeTotalLabel(), QString(8, QChar(0x3000)) + "累　　計");

    WriteBooks();
    RecordingCanvas g(728, 1030);
    // Emptying (1,2) ends the walk after 現金, so only its sheet is drawn.
    ButtonName(1, 2) = "";
    const LedgerPrintRequest s = Source();
    PrintLedger(g, s, PrintMode::All); // 現金 only
    const qint64 L = FunctionM::lPrintData[6];
    // Cells drawn in the 借方 and 貸方 columns on the two totals lines.
    auto columnText = [&](double y, int column) {
        QString text;
        // A column's left edge is L plus lSegmentSize[column] plus the 30 offset. Texts starting
        // within the next 78 points are joined, so an amount drawn in pieces still compares whole.
        const double left = L + FunctionM::lSegmentSize[column] + 30;
        for (const Op& op : g.texts())
            if (op.y1 == y && op.x1 >= left && op.x1 < left + 78)
                text += op.text;
        return text;
    };
    const double monthY = 40 + 6 * 11 - 2; // carried forward and 3 lines on lines 2-5, then the totals
    // Month debit is the 12,000 sale, and month credit is 3,000 + 100 = 3,100.
    EXPECT_EQ(columnText(monthY, 4), "12,000");
    EXPECT_EQ(columnText(monthY, 5), "3,100");
    // Cumulative debit adds the 100,000 carried forward: 100,000 + 12,000 = 112,000. The credit
    // has nothing carried, so it stays 3,100.
    EXPECT_EQ(columnText(monthY + 11, 4), "112,000");
    EXPECT_EQ(columnText(monthY + 11, 5), "3,100");
    bool label = false;
    for (const Op& op : g.texts())
        label |= op.text == PrintJob::MonthTotalLabel() && op.y1 == monthY && op.x1 == L + 36 + 66 + 4 + 30;
    EXPECT_TRUE(label);
}

// Balances and totals beyond 13 characters print whole, each in its own
// column: nothing of them lands in, or over, the column on its left.
TEST_F(PrintJobTest, HugeAmountsPrintWholeInsideTheirColumns) {
    // 10^15 prints as 1,000,000,000,000,000, which is 21 characters.
    ASSERT_TRUE(books::WriteCarriedForward(basic(), "2014", "04", {{"現金", "1000000000000000", "0"}}));
    ASSERT_TRUE(books::WriteSlips(basic(), "2014", "04",
                                  {Slip("05", "現金", "売上", "999,999,999,999,999", "大口入金")}));
    SetButton(1, 1, "現金");
    RecordingCanvas g(728, 1030);
    PrintLedger(g, Source(), PrintMode::All);
    const qint64 L = FunctionM::lPrintData[6];
    auto columnText = [&](double y, int column) {
        QString text;
        const double left = L + FunctionM::lSegmentSize[column] + 30;
        const double right = L + FunctionM::lSegmentSize[column + 1] + 30;
        for (const Op& op : g.texts()) {
            if (op.y1 != y || op.x1 < left || op.x1 >= right)
                continue;
            text += op.text;
            if (column >= 4) {
                // Only the amount columns from 4 on are held to a 2-point inset on the left and
                // must end by the column's right edge. The width is multiplied by scaleX because a
                // long amount may be drawn squeezed.
                EXPECT_GE(op.x1, left + 2) << op.text.toStdString();
                EXPECT_LE(op.x1 + g.textWidth(op.text) * op.scaleX, right) << op.text.toStdString();
            }
        }
        return text;
    };
    const double carriedY = 40 + 2 * 11 - 2, lineY = carriedY + 11, monthY = lineY + 11;
    EXPECT_EQ(columnText(carriedY, 4), "1,000,000,000,000,000");
    EXPECT_EQ(columnText(carriedY, 6), "1,000,000,000,000,000");
    EXPECT_EQ(columnText(lineY, 3), "") << "the column left of 借方 holds nothing on this line";
    EXPECT_EQ(columnText(lineY, 4), "999,999,999,999,999");
    // The running balance is 10^15 + 999,999,999,999,999 = 1,999,999,999,999,999.
    EXPECT_EQ(columnText(lineY, 6), "1,999,999,999,999,999");
    EXPECT_EQ(columnText(monthY, 4), "999,999,999,999,999");
    EXPECT_EQ(columnText(monthY + 11, 4), "1,999,999,999,999,999");
}

TEST_F(PrintJobTest, HeaderItemsAndTheirPlaces) {
    WriteBooks();
    ButtonName(1, 2) = "";
    RecordingCanvas g(728, 1030);
    PrintLedger(g, Source(), PrintMode::All);
    struct Expect {
        QString text;
        QString font;
        double size;
        double x;
        double y;
    };
    const qint64 L = FunctionM::lPrintData[6];
    // Header items are expected at exact fonts, sizes and positions, measured on RecordingCanvas's
    // own text metrics.
    const Expect expected[] = {
        {"2014年04月末現在", "ヒラギノ明朝 Pro W3", 14, double(L + 30), 32},
        {"株式会社", "ＤＦ隷書体", 12, 498 + 75 + 30, 32},
        {"楠野彩陶舎", "ＤＦ隷書体", 14, 498 + 130 + 30, 32},
        // 29 characters of 5: 0 + trunc((728 - 145) / 2) = 291; baseline 640 - trunc((10 - 5) / 2)
        {"Kusuno Saitou Crafts Co.,Ltd.", "ＤＦ隷書体", 14, 291 + 30, 638},
        // 20 wide; baseline 10 - trunc((10 - 32 - 10) / 2) = 26
        {"現金", "ヒラギノ明朝 Pro W3", 18, 354 + 30, 26},
    };
    for (const Expect& e : expected) {
        bool found = false;
        for (const Op& op : g.texts())
            if (op.text == e.text) {
                found = true;
                EXPECT_EQ(op.font, e.font) << e.text.toStdString();
                EXPECT_EQ(op.size, e.size) << e.text.toStdString();
                EXPECT_EQ(op.x1, e.x) << e.text.toStdString();
                EXPECT_EQ(op.y1, e.y) << e.text.toStdString();
            }
        EXPECT_TRUE(found) << e.text.toStdString();
    }
}

TEST(PrintJob, SetKamokuSpacesShortNames) {
    struct Case {
        QString name;
        QString spaced;
    };
    // The tests expect these spacings: one or five characters stay as they are; two or four get
    // ASCII spaces between them; three get ideographic spaces (U+3000).
    const Case cases[] = {
        {"", ""},
        {"現", "現"},
        {"諸口", "諸 口"},
        {"売掛金", "売　掛　金"},
        {"普通預金", "普 通 預 金"},
        {"受取手形等", "受取手形等"},
        {"ab", "a b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintJob::SetKamoku(c.name), c.spaced) << c.name.toStdString();
}

// Pages of every paper hold the whole layout: the fit is checked with the real
// stand-in fonts on a recording canvas of the fitted size.
TEST_F(PrintJobTest, LayoutFitsThePaper) {
    // 40 lines run onto a second page, so every case checks more than one sheet.
    WriteLines(40);
    struct Case {
        const char* paper;
        const char* orientation;
        bool fullSize;
    };
    const Case cases[] = {
        {"A4", "portrait", false},
        {"A4", "landscape", false},
        {"B4", "portrait", true}, // JIS B4 holds the layout at 100 %
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("version=1\nprinter=\npaper=%1\norientation=%2\nmargins=0;0;0;0")
                                 .arg(c.paper, c.orientation);
        // Zero margins make the paint rect the whole sheet, in points.
        const QRectF area = PrintSettings::FromText(text).layout.paintRect(QPageLayout::Point);
        MeasuringCanvas probe(1, 1);
        // FitPage only needs a canvas to measure with, so a 1 × 1 probe is enough. On A4 the scale
        // drops below 1, while JIS B4 prints at 1.
        const PageFit fit = FitPage(area.size(), probe);
        EXPECT_EQ(fit.scale == 1, c.fullSize) << c.paper << " " << c.orientation << " " << fit.scale;

        MeasuringCanvas g(fit.canvasSize.width(), fit.canvasSize.height());
        PrintLedger(g, Source(), PrintMode::All);
        double right = 0, bottom = 0, left = 1e9;
        for (const Op& op : g.ops) {
            if (op.kind == Op::Text) {
                // Switches the canvas to the op's font so the width and height are those of the
                // type that op was drawn in.
                g.setFont(op.font, op.size, op.bold);
                right = std::max(right, op.x1 + g.textWidth(op.text));
                // The baseline plus the descent (height minus ascent) gives the lowest point of
                // the text.
                bottom = std::max(bottom, op.y1 + g.textHeight() - g.textAscent());
                left = std::min(left, op.x1);
            } else if (op.kind == Op::Line) {
                right = std::max({right, op.x1, op.x2});
                bottom = std::max({bottom, op.y1, op.y2});
                left = std::min({left, op.x1, op.x2});
            }
        }
        EXPECT_GE(left, 0);
        // The extent is drawn at canvas scale, so it is multiplied by fit.scale before comparing
        // with the paper; 0.01 allows for rounding.
        EXPECT_LE(right * fit.scale, area.width() + 0.01) << c.paper << " " << c.orientation;
        EXPECT_LE(bottom * fit.scale, area.height() + 0.01) << c.paper << " " << c.orientation;
    }
}

// The same on real PDFs: every word pdftotext finds lies on the paper, and the
// texts read back exactly.
TEST_F(PrintJobTest, PdfPagesStayOnThePaperAndReadBack) {
    // The tool reports each word's bounding box in the finished PDF, so without it the test cannot
    // run.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    WriteBooks();
    // WriteBooks supplies the four buttons and 現金's 100,000 carried forward. WriteLines then
    // replaces the slips with 40 lines of 現金.
    WriteLines(40);
    SetButton(1, 3, "売上", 3);
    struct Case {
        const char* name;
        const char* paper;
        const char* orientation;
        double w, h;
    };
    const Case cases[] = {
        {"a4-portrait", "A4", "portrait", 595.28, 841.89},
        {"a4-landscape", "A4", "landscape", 841.89, 595.28},
        {"b4-portrait", "B4", "portrait", 728.5, 1031.8},
    };
    // Setting PRINT_TEST_OUTPUT keeps the PDFs somewhere they can be looked at; otherwise they go
    // in the fixture's folder.
    const QString outDir = qEnvironmentVariable("PRINT_TEST_OUTPUT", dir.path());
    for (const Case& c : cases) {
        const QString pdf = outDir + QStringLiteral("/ledger-%1.pdf").arg(c.name);
        const QString text = QStringLiteral("version=1\nprinter=\npaper=%1\norientation=%2\nmargins=0;0;0;0")
                                 .arg(c.paper, c.orientation);
        int printed = 0;
        ASSERT_TRUE(PrintLedgerToPdf(pdf, Source(), PrintMode::All, text, {}, &printed)) << c.name;
        EXPECT_EQ(printed, 4);
        // The printer's 10-point Mincho gives the unit and line height the layout was drawn for.
        EXPECT_EQ(FunctionM::lCellSegment, "36;66;198;42;78;78;78") << c.name;
        EXPECT_EQ(FunctionM::lPrintData[4], 11) << c.name;
        if (QByteArray(c.paper) == "B4") {
            EXPECT_NEAR(FunctionM::lPrintData[0], 728.5, 1) << "JIS B4 at 100 %: the paper width in points";
        }

        QProcess bbox;
        bbox.start(pdftotext, {"-bbox", pdf, "-"});
        ASSERT_TRUE(bbox.waitForFinished(60000));
        const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
        // The first page's size is enough here, since every page of one job uses the same paper.
        const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
        const auto page = pageRe.match(html);
        ASSERT_TRUE(page.hasMatch()) << c.name;
        EXPECT_NEAR(page.captured(1).toDouble(), c.w, 1) << c.name;
        EXPECT_NEAR(page.captured(2).toDouble(), c.h, 1) << c.name;
        const QRegularExpression wordRe(
            R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
        QStringList words;
        for (auto it = wordRe.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            words << m.captured(5);
            // Each word's box must lie within the page, checked on all four sides.
            EXPECT_GE(m.captured(1).toDouble(), 0) << c.name << " " << m.captured(5).toStdString();
            EXPECT_GE(m.captured(2).toDouble(), 0) << c.name << " " << m.captured(5).toStdString();
            EXPECT_LE(m.captured(3).toDouble(), c.w) << c.name << " " << m.captured(5).toStdString();
            EXPECT_LE(m.captured(4).toDouble(), c.h) << c.name << " " << m.captured(5).toStdString();
        }
        // Words are joined before the search because pdftotext may split a phrase. 182,000 is the
        // final balance: 100,000 carried forward plus 100 + 200 + … + 4,000 = 82,000.
        for (const char* expected : {"2014年04月末現在", "株式会社", "楠野彩陶舎", "現金", "売上", "残高",
                                     "行40", "182,000", "Kusuno"})
            EXPECT_TRUE(words.join(' ').contains(QString::fromUtf8(expected))) << c.name << " " << expected;
    }
}
