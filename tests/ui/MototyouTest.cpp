// Presses go through the window, as a user's do, so that they reach whatever lies under the pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include "Mototyou.h"
#include "BooksFixture.h"
#include "CalendarWindow.h"
#include "Canvas.h"
#include "CellButton.h"
#include "Grobal.h"
#include "LedgerWindowFixture.h"
#include "MonthCalendarClass.h"
#include "PrintSettings.h"
#include "aList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using books::SlipLine;

namespace {
// Both sides get the same amount, so every slip built here balances; the day is zero-padded to two
// digits, so day 3 gives "2014/05/03".
SlipLine slip(int day, const QString& debit, const QString& credit, int amount, const QString& description) {
    const QString text = QString::number(amount);
    return {
        QStringLiteral("2014/05/%1").arg(day, 2, 10, QChar('0')), text, debit, description, {}, credit, text};
}
} // namespace

// Each test starts from a May 2014 chart with a "***" entry and a 1000 debit carried forward for
// 現金; slips are written per test.
class MototyouTest : public BooksFixture {
  protected:
    void SetUp() override {
        // Pins today's date so the window opens on 2014年05月現在.
        MonthCalendarClass::today = [] { return QDate(2014, 5, 20); };
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("***"), QStringLiteral("0")},
                                    {QStringLiteral("仕入"), QStringLiteral("5")}});
        books::WriteCarriedForward(basic(), "2014", "05",
                                   {{QStringLiteral("現金"), QStringLiteral("1000"), QStringLiteral("0")}});
    }
    void TearDown() override {
        // Puts back the real clock so the pinned date does not reach other suites.
        MonthCalendarClass::today = [] { return QDate::currentDate(); };
    }

    // Trims the padding the list puts around cell text, so tests compare plain values.
    static QString cell(const Mototyou& w, int row, int col) {
        return w.MainList->Cell.at(row, col).trimmed();
    }
};

TEST_F(MototyouTest, OpeningSetsTheProgramStateAndFillsTheButtons) {
    // QDir::rmdir only removes an empty folder, so the settings folder goes only if it holds
    // nothing.
    QDir(basic()).rmdir(QStringLiteral("設定")); // no settings file: the setup stays as it was
    Grobal::gPrintSettings = QStringLiteral("unchanged");
    auto w = OpenLedgerWindow(basic());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("総勘定元帳"));
    EXPECT_EQ(w->centralWidget()->size(), QSize(1114, 935));
    EXPECT_EQ(w->session().dataFolder(), basic());
    EXPECT_EQ(Grobal::gVersionString, QStringLiteral("総勘定元帳 3.0.0"));
    // With no settings file to read, opening leaves the global print settings as they were.
    EXPECT_EQ(Grobal::gPrintSettings, QStringLiteral("unchanged"));
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年05月現在"));
    EXPECT_EQ(w->MainButton->CellWidth, 119);
    EXPECT_EQ(w->MainButton->CellHeight, 27);
    EXPECT_EQ(w->MainButton->ButtonName.at(1, 2), QStringLiteral("売上"));
    EXPECT_EQ(w->MainButton->ButtonColor.at(1, 2), 5);
    // An empty ledger still scrolls over 1 to 90, and the list starts at its first row.
    EXPECT_EQ(w->MainListScrollBar->minimum(), 1);
    EXPECT_EQ(w->MainListScrollBar->maximum(), 90);
    EXPECT_EQ(w->MainList->TopIndex, 1);
    EXPECT_LT(w->MainListField->y(), 0);
    EXPECT_TRUE(w->KamokuName->text().isEmpty());
    EXPECT_TRUE(QDir(basic() + QStringLiteral("設定")).exists());
    // The eight ledger columns fit inside the grid.
    EXPECT_LE(w->MainList->ColumnLeft(9), w->MainList->width());
}

// Event_Opening runs the month picker modally, so the click is queued with a zero timer and runs
// inside the picker's event loop.
TEST_F(MototyouTest, OpeningEndsWithTheMonthPicker) {
    Mototyou w(basic());
    w.show();
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<CalendarWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        // The left third: the month before the centre month.
        QTest::mouseClick(picker->Calendar, Qt::LeftButton, {}, QPoint(50, 100));
    });
    w.Event_Opening();
    EXPECT_EQ(w.DateField->text(), QStringLiteral("2014年04月現在"));
}

TEST_F(MototyouTest, ClickOnAnAccountShowsItsLedgerAndTotals) {
    // The 05/20 slip is written before the 05/03 one, so the ledger has to sort its lines by date.
    books::WriteSlips(
        basic(), "2014", "05",
        {slip(20, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上")),
         slip(3, QStringLiteral("仕入"), QStringLiteral("現金"), 2000, QStringLiteral("材料"))});
    auto w = OpenLedgerWindow(basic());
    // Scrolls away first, so the click can be seen to bring the list back to row 1.
    w->MainListScrollBar->setValue(40);
    ClickAccountButton(*w, 1, 1);
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
    EXPECT_EQ(cell(*w, 1, 4), QStringLiteral("前　月　繰　越"));
    EXPECT_EQ(cell(*w, 2, 4), QStringLiteral("材料"));
    // Rows run by date: 05/03 credits 2,000 for a balance of 1,000 - 2,000 = -1,000, then 05/20
    // debits 500 for -500.
    EXPECT_EQ(cell(*w, 2, 8), QStringLiteral("-1,000"));
    EXPECT_EQ(cell(*w, 3, 8), QStringLiteral("-500"));
    EXPECT_EQ(w->KariTotal->text(), QStringLiteral("500"));
    EXPECT_EQ(w->KasiTotal->text(), QStringLiteral("2,000"));
    // The running totals include the carry: 1,000 + 500 = 1,500 debit and 2,000 credit.
    EXPECT_EQ(w->AllKariTotal->text(), QStringLiteral("1,500"));
    EXPECT_EQ(w->AllKasiTotal->text(), QStringLiteral("2,000"));
    EXPECT_EQ(w->MainListScrollBar->value(), 1);
    EXPECT_EQ(w->MainList->TopIndex, 1);
    // Two slip lines; the carried-forward row is not one of them.
    EXPECT_EQ(w->session().shownLedger().lineCount(), 2);

    // "***" is refused: nothing changes.
    ClickAccountButton(*w, 1, 3);
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
}

TEST_F(MototyouTest, LongLedgerWidensTheScrollRangeAndShortOneLeavesNothingBehind) {
    QVector<SlipLine> slips;
    // 300 one-yen debits to 現金 plus one credit give 301 lines, and 302 rows with the
    // carried-forward row.
    for (int i = 0; i < 300; ++i)
        slips.push_back(slip(1 + i % 28, QStringLiteral("現金"), QStringLiteral("売上"), 1,
                             QStringLiteral("行%1").arg(i)));
    slips.push_back(slip(2, QStringLiteral("仕入"), QStringLiteral("現金"), 7, QStringLiteral("仕入一件")));
    books::WriteSlips(basic(), "2014", "05", slips);
    auto w = OpenLedgerWindow(basic());
    ClickAccountButton(*w, 1, 1);
    ASSERT_EQ(w->MainList->Cell.usedRows(), 302);
    const int rowCount = static_cast<int>(w->MainList->RowCount);
    ASSERT_GT(rowCount, 5);
    // The range ends where the last row comes into view, so the list never scrolls past its end.
    EXPECT_EQ(w->MainListScrollBar->maximum(), 302 - rowCount);
    w->MainListScrollBar->setValue(w->MainListScrollBar->maximum());
    EXPECT_EQ(w->MainList->TopIndex + w->MainList->RowCount, 302); // the last line is in view

    // Switching to a short ledger must clear every row the long one wrote.
    ClickAccountButton(*w, 1, 4); // 仕入: one line
    EXPECT_EQ(w->MainList->Cell.usedRows(), 2);
    EXPECT_TRUE(cell(*w, 3, 4).isEmpty());
    EXPECT_TRUE(cell(*w, 302, 8).isEmpty());
    // Two rows fit: the list does not scroll at all, not into empty rows.
    EXPECT_EQ(w->MainListScrollBar->maximum(), 1);
    EXPECT_EQ(w->MainList->TopIndex, 1);
}

// A ledger longer than the grid's design size may be painted before the
// click has written all of its rows: what that first paint shows (the lines in
// view from the first row, the totals, the scroll range) is what the list
// shows when the click is done, and the grid then holds every row.
TEST_F(MototyouTest, LongLedgerIsFirstPaintedAsItEndsUp) {
    QVector<SlipLine> slips;
    // Amounts 1000 + i sum to 2500 × 1000 + (0 + … + 2499) = 2,500,000 + 3,123,750 = 5,623,750,
    // the expected debit total; days run down from 28, so after sorting the last row is a 05/28
    // line.
    for (int i = 0; i < 2500; ++i)
        slips.push_back(slip(28 - i % 28, QStringLiteral("現金"), QStringLiteral("売上"), 1000 + i,
                             QStringLiteral("行%1").arg(i)));
    slips.push_back(slip(2, QStringLiteral("仕入"), QStringLiteral("現金"), 7, QStringLiteral("仕入一件")));
    books::WriteSlips(basic(), "2014", "05", slips);
    auto w = OpenLedgerWindow(basic());
    // Scrolling to the end after the first click means the second click has to reset the top to 1
    // before anything is painted.
    ClickAccountButton(*w, 1, 1); // 現金, scrolled to its end and clicked again
    w->MainListScrollBar->setValue(w->MainListScrollBar->maximum());
    ASSERT_GT(w->MainList->TopIndex, 2000);

    struct Shown {
        qint64 top = 0, marked = 0;
        int scrollMaximum = 0;
        QStringList texts;
        bool operator==(const Shown&) const = default;
    };
    // Takes a snapshot of the view: top and marked rows, the scroll maximum, the texts of at least
    // 14 visible lines plus one beyond, and the four totals.
    auto shown = [&w] {
        Shown s{w->MainList->TopIndex, w->MainList->ClickPosY, w->MainListScrollBar->maximum(), {}};
        for (qint64 row = s.top; row <= s.top + std::max<qint64>(w->MainList->RowCount, 14) + 1; ++row)
            for (int col = 1; col <= 8; ++col)
                s.texts << cell(*w, static_cast<int>(row), col);
        for (const QLabel* total : {w->KariTotal, w->KasiTotal, w->AllKariTotal, w->AllKasiTotal})
            s.texts << total->text();
        return s;
    };
    // Records the snapshot at the list's first paint event only, and returns false so painting
    // goes on as usual.
    struct FirstPaint : QObject {
        std::function<Shown()> look;
        std::optional<Shown> seen;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !seen)
                seen = look();
            return false;
        }
    } first;
    first.look = shown;
    w->MainList->installEventFilter(&first);
    ClickAccountButton(*w, 1, 1);
    // Forces a paint, so the snapshot is taken even if the click itself painted nothing.
    w->MainList->repaint();
    w->MainList->removeEventFilter(&first);

    ASSERT_TRUE(first.seen);
    EXPECT_EQ(first.seen->top, 1);
    // The first painted state must match the final one exactly, so no half-written ledger is ever
    // shown.
    EXPECT_TRUE(*first.seen == shown());
    // 2,500 lines to 現金, one line from 仕入, and the carried-forward row give 2,502 rows.
    EXPECT_EQ(w->MainList->Cell.usedRows(), 2502);
    EXPECT_EQ(cell(*w, 2502, 1), QStringLiteral("05/28"));
    EXPECT_EQ(w->KariTotal->text(), QStringLiteral("5,623,750"));
    EXPECT_EQ(w->KasiTotal->text(), QStringLiteral("7"));
    EXPECT_EQ(w->MainListScrollBar->maximum(), 2502 - static_cast<int>(w->MainList->RowCount));
}

TEST_F(MototyouTest, ControlsStandWhereTheLayoutPutsThem) {
    auto w = OpenLedgerWindow(basic());
    struct Place {
        const char* name;
        QRect geometry;
    };
    // Expected geometries in the central widget's coordinates, looked up by object name.
    const Place places[] = {
        {"Rectangle9", {425, 14, 265, 32}},   {"DateField", {431, 16, 196, 26}},
        {"PushButton2", {826, 14, 128, 36}},  {"PushButton1", {966, 14, 128, 36}},
        {"MainList", {20, 58, 1058, 378}},    {"MainListScrollBar", {1078, 58, 16, 378}},
        {"Rectangle2", {880, 471, 142, 24}},  {"AllKasiTotal", {890, 473, 120, 22}},
        {"Rectangle4", {739, 471, 142, 24}},  {"AllKariTotal", {756, 473, 108, 22}},
        {"Rectangle6", {880, 448, 142, 24}},  {"KasiTotal", {890, 450, 120, 22}},
        {"Rectangle8", {739, 448, 142, 24}},  {"KariTotal", {756, 450, 108, 22}},
        {"MainButton", {20, 507, 1074, 408}}, {"KamokuName", {20, 16, 305, 34}},
        {"Rectangle10", {629, 14, 61, 32}},   {"Label1", {634, 19, 52, 23}},
        {"StaticText1", {565, 471, 160, 24}}, {"StaticText5", {565, 448, 160, 24}},
    };
    for (const Place& p : places) {
        auto* control = w->centralWidget()->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), p.geometry) << p.name;
    }
    EXPECT_EQ(w->StaticText5->text(), QStringLiteral("当月合計"));
    EXPECT_EQ(w->StaticText1->text(), QStringLiteral("累　　計"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("変更"));
    // The popup sits above the central widget's top edge, out of sight, yet still holds its 全体
    // choice.
    EXPECT_LT(w->PopupMenu1->geometry().bottom(), 0); // out of sight
    EXPECT_EQ(w->PopupMenu1->currentText(), QStringLiteral("全体"));
}

TEST_F(MototyouTest, ThumbMovesTheListOnlyWhenLetGo) {
    auto w = OpenLedgerWindow(basic());
    // While the thumb is held the list stays put; TopIndex only follows once the thumb is let go.
    w->MainListScrollBar->setSliderDown(true);
    w->MainListScrollBar->setSliderPosition(30);
    EXPECT_EQ(w->MainList->TopIndex, 1);
    w->MainListScrollBar->setSliderDown(false);
    EXPECT_EQ(w->MainList->TopIndex, 30);
}

TEST_F(MototyouTest, WheelMovesTheListWithinTheRange) {
    auto w = OpenLedgerWindow(basic());
    struct Step {
        int delta;
        int expected;
    };
    // Each delta is added to the current value and clamped to 1 to 90: 1 - 3 → 1, 1 + 25 → 26, 26
    // + 1 → 27, 27 + 200 → 90, 90 + 5 → 90, 90 - 89 → 1.
    const Step steps[] = {{-3, 1}, {25, 26}, {1, 27}, {200, 90}, {5, 90}, {-89, 1}};
    for (const Step& s : steps) {
        emit w->MainList->MouseWheel(s.delta);
        EXPECT_EQ(w->MainListScrollBar->value(), s.expected) << s.delta;
        EXPECT_EQ(w->MainList->TopIndex, s.expected);
    }
}

TEST_F(MototyouTest, MonthChangeEmptiesTheListButKeepsTheAccountName) {
    books::WriteSlips(
        basic(), "2014", "05",
        {slip(20, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"))});
    auto w = OpenLedgerWindow(basic());
    ClickAccountButton(*w, 1, 1);
    ASSERT_FALSE(w->KariTotal->text().isEmpty());
    // The picker opens modally from the click below, so its own click is queued with a zero timer;
    // x = 700 lies in the right part, which picks the month after.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<CalendarWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        QTest::mouseClick(picker->Calendar, Qt::LeftButton, {}, QPoint(700, 100)); // the month after
    });
    // A press on the 変更 caption reaches the box under it.
    QTest::mouseClick(w->Label1, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年06月現在"));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
    // In the new month the rows and totals are cleared while the account name stays.
    EXPECT_TRUE(cell(*w, 1, 4).isEmpty());
    EXPECT_TRUE(cell(*w, 2, 4).isEmpty());
    for (QLabel* total : {w->KariTotal, w->KasiTotal, w->AllKariTotal, w->AllKasiTotal})
        EXPECT_TRUE(total->text().isEmpty());
    EXPECT_EQ(w->MainListScrollBar->value(), 1);
}

TEST_F(MototyouTest, SavedPageSetupIsLoadedAtOpening) {
    QDir().mkpath(basic() + QStringLiteral("設定"));
    // The file's text is expected in gPrintSettings unchanged, byte for byte.
    books::WriteFile(basic() + QStringLiteral("設定/元帳プリンター設定"),
                     QByteArray("version=1\npaper=B4\n"));
    auto w = OpenLedgerWindow(basic());
    EXPECT_EQ(Grobal::gPrintSettings, QStringLiteral("version=1\npaper=B4\n"));
}

TEST_F(MototyouTest, AnUnreadableSlipFileIsReportedOnceNamingIt) {
    auto w = OpenLedgerWindow(basic());
    QStringList said;
    // Collects messages instead of showing them, so the test can count the reports.
    w->showProblem = [&said](const QString& message) { said << message; };
    // A folder stands where the May slip file would be, so reading it fails.
    QDir().mkpath(basic() + QStringLiteral("振替伝票データ/2014/振伝2014:05")); // a folder, not a file
    ClickAccountButton(*w, 1, 2);
    ClickAccountButton(*w, 1, 1);
    // Two account clicks each read the month, yet the failure is reported only once.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("振伝2014:05"))) << said[0].toStdString();
    // The carried-forward row still shows the 1,000 balance.
    EXPECT_EQ(cell(*w, 1, 8), QStringLiteral("1,000")) << "what could be read is still shown";
}

// The command line's --month and --account: the window opens on that ledger
// exactly as a click on the account's button shows it.
TEST_F(MototyouTest, ShowLedgerOfSetsTheMonthAndClicksTheAccount) {
    books::WriteSlips(
        basic(), "2014", "05",
        {slip(20, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"))});
    auto w = OpenLedgerWindow(basic());
    ASSERT_TRUE(w->ShowLedgerOf(QStringLiteral("2014年05月現在"), QStringLiteral("売上")));
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年05月現在"));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("売上"));
    // build is the fixture's reference for what a click on 売上 shows, so the two paths are compared
    // cell by cell.
    const Built expected = build(QStringLiteral("2014年05月現在"), QStringLiteral("売上"), 5);
    ASSERT_EQ(w->MainList->Cell.usedRows(), expected.Cell.usedRows());
    for (int r = 1; r <= expected.Cell.usedRows(); ++r)
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(w->MainList->Cell.at(r, c), expected.Cell.at(r, c)) << r << "," << c;
    EXPECT_EQ(w->KariTotal->text(), expected.totals.KariTotal);
    EXPECT_EQ(w->AllKasiTotal->text(), expected.totals.AllKasiTotal);

    // A month alone opens on the month with the list empty; "***" and unknown names are no account.
    EXPECT_TRUE(w->ShowLedgerOf(QStringLiteral("2014年04月現在"), QString()));
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年04月現在"));
    EXPECT_TRUE(cell(*w, 1, 4).isEmpty());
    // "***" in the chart and a name the chart lacks both make ShowLedgerOf return false.
    EXPECT_FALSE(w->ShowLedgerOf(QStringLiteral("2014年05月現在"), QStringLiteral("***")));
    EXPECT_FALSE(w->ShowLedgerOf(QStringLiteral("2014年05月現在"), QStringLiteral("存在しない")));
}

// A settings file that cannot be a page setup is said so at opening, and not used.
TEST_F(MototyouTest, APageSetupFileThatCannotBeUsedIsReportedAtOpening) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"negative margins",
         [](const QString& file) {
             books::WriteFile(file, "version=1\npaper=A4\norientation=portrait\nmargins=-5;0;0;0");
         },
         "用紙設定が正しくない"},
        {"a folder", [](const QString& file) { QDir().mkpath(file); }, "通常のファイルではない"},
    };
    // Each case clears whatever the last one left at the file path, a folder or a file, then makes
    // its own.
    for (const Case& c : cases) {
        const QString file = basic() + QStringLiteral("設定/元帳プリンター設定");
        QDir(file).removeRecursively();
        QFile::remove(file);
        QDir().mkpath(basic() + QStringLiteral("設定"));
        c.make(file);
        // Cleared so the check below sees only what opening leaves behind.
        Grobal::gPrintSettings.clear();
        QString shown;
        // The report appears as a modal message box during opening; the timer reads its text and
        // accepts it so opening can finish.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            box->accept();
        });
        auto w = OpenLedgerWindow(basic());
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << c.name << ": " << shown.toStdString();
        // Whatever opening leaves in gPrintSettings must not parse as a valid page setup.
        EXPECT_FALSE(PrintSettings::FromText(Grobal::gPrintSettings).valid) << c.name;
    }
}

// An amount the ledger counts as something else than it shows is drawn in
// red; a balance too long for its column is drawn whole, narrowed into it.
TEST_F(MototyouTest, OddAmountsInRedAndLongBalancesWhole) {
    SlipLine odd = slip(3, QStringLiteral("現金"), QStringLiteral("売上"), 0, QStringLiteral("円付き"));
    // The debit side shows "5000円" while the credit side shows "5000"; the balance below counts
    // the debit as 5000.
    odd.debitAmount = QStringLiteral("5000円");
    odd.creditAmount = QStringLiteral("5000");
    SlipLine big = slip(5, QStringLiteral("現金"), QStringLiteral("売上"), 0, QStringLiteral("大口"));
    // Balances run 1,000 + 5,000 = 6,000, then 6,700, then 6,700 + 999,999,999,999,999 =
    // 1,000,000,000,006,699 in row 4.
    big.debitAmount = big.creditAmount = QStringLiteral("999,999,999,999,999");
    books::WriteSlips(
        basic(), "2014", "05",
        {odd, slip(4, QStringLiteral("現金"), QStringLiteral("売上"), 700, QStringLiteral("普通")), big});
    auto w = OpenLedgerWindow(basic());
    ClickAccountButton(*w, 1, 1);
    ASSERT_EQ(cell(*w, 2, 6), QStringLiteral("5000円"));
    ASSERT_EQ(cell(*w, 4, 8), QStringLiteral("1,000,000,000,006,699"));

    // Paints the list onto a canvas that records each text drawn, with its colour, x range and
    // horizontal scale.
    RecordingCanvas g(w->MainList->LayoutWidth(), w->MainList->LayoutHeight());
    w->MainList->Paint(g);
    // Finds the first recorded text that matches after trimming; a missing text fails the test and
    // yields a default op.
    auto drawn = [&](const QString& text) {
        for (const auto& op : g.texts())
            if (op.text.trimmed() == text)
                return op;
        ADD_FAILURE() << text.toStdString() << " not drawn";
        return RecordingCanvas::Op{};
    };
    EXPECT_EQ(drawn(QStringLiteral("5000円")).color, QColor(204, 0, 0));
    EXPECT_EQ(drawn(QStringLiteral("700")).color, QColor(Qt::black));
    EXPECT_EQ(drawn(QStringLiteral("6,000")).color, QColor(Qt::black)) << "a balance is a plain number";
    const auto balance = drawn(QStringLiteral("1,000,000,000,006,699"));
    // A horizontal scale below 1 means the text was narrowed, and its x range must lie within
    // column 8, between ColumnLeft(8) and ColumnLeft(9).
    EXPECT_LT(balance.scaleX, 1);
    EXPECT_GE(balance.x1, w->MainList->ColumnLeft(8));
    EXPECT_LE(balance.x2, w->MainList->ColumnLeft(9));
}
