/*
 * Tests the period ledger window against small books written in SetUp: a four-entry chart, sixty
 * April sales paid in cash, one May purchase paid in cash, and an empty April of the next fiscal
 * year. Each test opens the window through open(), which sends error and completion messages into
 * the errors and done lists in place of message boxes. The tests then drive the window through its
 * widgets and hooks (chooseCsvFile, choosePrinter, choosePageOptions), so no file or printer
 * dialog opens. They check grid cells, colours, scroll positions, written files and PDF text. The
 * last two tests cover the menu entries and the archive dialog.
 */
#include "PeriodLedgerWindow.h"
#include "ArchiveDialog.h"
#include "BooksFixture.h"
#include "Menu.h"
#include "MonthCalendarClass.h"
#include "Mototyou.h"
#include "PageStyle.h"
#include "aList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

using books::SlipLine;

namespace {
// Builds a balanced slip: the one amount, as text, goes on both the debit and the credit side. The
// field after the description is left empty.
SlipLine slip(const QString& date, const QString& debit, const QString& credit, int amount,
              const QString& description) {
    const QString text = QString::number(amount);
    return {date, text, debit, description, {}, credit, text};
}
} // namespace

class PeriodLedgerWindowTest : public BooksFixture {
  protected:
    // The amounts chain: 1000 carried into April, plus April's sales 1 + 2 + … + 60 = 1830, gives
    // the 2830 carried into May. Less May's 70 purchase, that leaves the 2,760 balance the tests
    // expect.
    void SetUp() override {
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("***"), QStringLiteral("0")},
                                    {QStringLiteral("仕入"), QStringLiteral("5")}});
        books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "1000", "0"}});
        QVector<SlipLine> april;
        // Days cycle through 01 to 28, so several slips share a day: i = 1 gives 02, i = 28 gives
        // 01, and i = 60 gives 05. The line written last is therefore not the last by date.
        for (int i = 1; i <= 60; ++i)
            april << slip(QStringLiteral("2014/04/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), "現金",
                          "売上", i, QStringLiteral("行%1").arg(i));
        books::WriteSlips(basic(), "2014", "04", april);
        books::WriteCarriedForward(basic(), "2014", "05", {{QStringLiteral("現金"), "2830", "0"}});
        // The ¥ in this description is what the CP932 save later refuses and what the printed PDF
        // must keep.
        books::WriteSlips(basic(), "2014", "05", {slip("2014/05/09", "仕入", "現金", 70, "材料 ¥ 込")});
        // A month of the next fiscal year, so that a period can cross April.
        books::WriteCarriedForward(basic(), "2015", "04", {});
    }

    // The default month is the one the window opens on. The tests expect the last month picked to
    // follow it and the first to be April of its fiscal year.
    std::unique_ptr<PeriodLedgerWindow> open(const QString& month = QStringLiteral("2014年05月現在")) {
        auto w = std::make_unique<PeriodLedgerWindow>(basic(), month);
        w->reportError = [this](const QString& m) { errors << m; };
        w->reportDone = [this](const QString& m) { done << m; };
        w->show();
        // Lets pending show and layout events run, so the grid has its size and visible row count
        // before a test reads them.
        QApplication::processEvents();
        return w;
    }
    // The grid's pixel in the middle of the description cell of a visible line.
    static QColor backgroundOfLine(PeriodLedgerWindow& w, int line) {
        // Samples two pixels inside the description column (column 4). line counts from the top
        // visible row, so callers pass a grid row minus TopIndex.
        const QImage image = w.PeriodList->grab().toImage();
        const int x = static_cast<int>(w.PeriodList->ColumnLeft(4)) + 2;
        const int y = static_cast<int>(w.PeriodList->LineTop(line)) + 2;
        return image.pixelColor(x, y);
    }
    QStringList errors;
    QStringList done; // what the window said it wrote
};

TEST_F(PeriodLedgerWindowTest, OpensOnTheChartAndTheYearToTheWindowsMonth) {
    auto w = open();
    QStringList accounts;
    for (int i = 0; i < w->AccountList->count(); ++i)
        accounts << w->AccountList->item(i)->text();
    // The chart has four entries but three are listed, in chart order; the *** entry is expected
    // to be left out.
    EXPECT_EQ(accounts, (QStringList{"現金", "売上", "仕入"}));
    EXPECT_EQ(w->FirstMonth->currentText(), QStringLiteral("2014年04月"));
    EXPECT_EQ(w->LastMonth->currentText(), QStringLiteral("2014年05月"));
    // Both fiscal years with books are offered, April to March.
    EXPECT_EQ(w->FirstMonth->count(), 24);
    EXPECT_EQ(w->FirstMonth->itemText(0), QStringLiteral("2014年04月"));
    EXPECT_EQ(w->FirstMonth->itemText(23), QStringLiteral("2016年03月"));
    // The first account is shown.
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
    // One carried-forward row, sixty April lines, April's two total rows, the May line and May's
    // two total rows. Row 64 is the May line, and its balance column shows 2830 - 70.
    ASSERT_EQ(w->PeriodList->Cell.usedRows(), 1 + 60 + 2 + 1 + 2);
    EXPECT_EQ(w->PeriodList->Cell.at(64, 4).trimmed(), QStringLiteral("材料 ¥ 込"));
    EXPECT_EQ(w->PeriodList->Cell.at(64, 8).trimmed(), QStringLiteral("2,760"));
    EXPECT_EQ(w->PeriodList->Cell.at(64, 9), QStringLiteral("05-1/1"));
    EXPECT_TRUE(w->Message->text().isEmpty());
}

TEST_F(PeriodLedgerWindowTest, TotalsRowsAreSetApartInTheGrid) {
    auto w = open();
    // April's 月計 (row 62) and 累計 (row 63) with the end of the ledger in view.
    emit w->PeriodList->MouseWheel(500);
    // A wheel delta of 500 goes past the end and is clamped. The ASSERT makes sure rows 62 to 65
    // are still on screen, so the pixel reads below land inside the grid.
    const int top = static_cast<int>(w->PeriodList->TopIndex);
    ASSERT_LE(top, 62);
    EXPECT_EQ(w->PeriodList->Cell.at(62, 4), QStringLiteral("4月 月計"));
    EXPECT_EQ(backgroundOfLine(*w, 62 - top), PeriodLedgerWindow::MonthTotalColor());
    EXPECT_EQ(backgroundOfLine(*w, 63 - top), PeriodLedgerWindow::CumulativeColor());
    EXPECT_EQ(backgroundOfLine(*w, 65 - top), PeriodLedgerWindow::MonthTotalColor());
    const QColor line = backgroundOfLine(*w, 64 - top); // May's line: a stripe, neither grey
    EXPECT_NE(line, PeriodLedgerWindow::MonthTotalColor());
    EXPECT_NE(line, PeriodLedgerWindow::CumulativeColor());
}

TEST_F(PeriodLedgerWindowTest, WheelAndScrollBarReachTheLastRow) {
    auto w = open();
    const int rows = w->PeriodList->Cell.usedRows();
    const int visible = static_cast<int>(w->PeriodList->RowCount);
    ASSERT_GT(visible, 10);
    EXPECT_EQ(w->PeriodListScrollBar->maximum(), rows - visible);
    struct Step {
        int delta;
        int top;
    };
    // The wheel moves the top row by its delta, clamped at both ends. From top 1, +5 gives 6; -10
    // would give -4 and stops at 1; +500 stops at rows - visible. The scroll bar follows each
    // step.
    for (const Step s : {Step{5, 6}, Step{-10, 1}, Step{500, rows - visible}}) {
        emit w->PeriodList->MouseWheel(s.delta);
        EXPECT_EQ(w->PeriodListScrollBar->value(), s.top) << s.delta;
        EXPECT_EQ(w->PeriodList->TopIndex, s.top) << s.delta;
    }
    EXPECT_EQ(w->PeriodList->TopIndex + w->PeriodList->RowCount, rows); // the last row in view
    // Another account starts from its first row again.
    w->SelectAccount(QStringLiteral("仕入"));
    EXPECT_EQ(w->PeriodList->TopIndex, 1);
    // 仕入 has only the May purchase: a carried-forward row, April's two total rows with no lines,
    // the May line and May's two totals.
    EXPECT_EQ(w->PeriodList->Cell.usedRows(), 1 + 2 + 1 + 2);
}

TEST_F(PeriodLedgerWindowTest, PeriodsAcrossAprilOrBackwardsAreRefused) {
    auto w = open();
    struct Case {
        int fy, fm, ly, lm;
        const char* problem;
    };
    // The first case runs from February to May 2015, so it crosses April; the second ends before
    // it starts. SelectPeriod still returns true, but the window shows the problem, empties the
    // grid and turns off printing and CSV.
    for (const Case c : {Case{2015, 2, 2015, 5, "4月をまたいで"}, Case{2014, 6, 2014, 5, "より前"}}) {
        ASSERT_TRUE(w->SelectPeriod(c.fy, c.fm, c.ly, c.lm));
        EXPECT_TRUE(w->Message->text().contains(QString::fromUtf8(c.problem)))
            << w->Message->text().toStdString();
        EXPECT_EQ(w->PeriodList->Cell.usedRows(), 0);
        EXPECT_FALSE(w->PrintButton->isEnabled());
        EXPECT_FALSE(w->CsvButton->isEnabled());
    }
    ASSERT_TRUE(w->SelectPeriod(2014, 5, 2014, 5));
    EXPECT_TRUE(w->Message->text().isEmpty());
    // A May-only period starts with the balance carried from April.
    EXPECT_EQ(w->PeriodList->Cell.at(1, 4).trimmed(), QStringLiteral("前　月　繰　越"));
    EXPECT_TRUE(w->PrintButton->isEnabled());
}

TEST_F(PeriodLedgerWindowTest, CsvSaveWritesTheLedgerInTheChosenEncoding) {
    auto w = open();
    const QString path = dir.path() + QStringLiteral("/期間元帳.csv");
    QString suggested;
    w->chooseCsvFile = [&](const QString& name) {
        suggested = name;
        // A UTF-8 target with a BOM. The file must be exactly the BOM bytes followed by the
        // window's ledger CSV text.
        return std::optional<PeriodLedgerWindow::CsvTarget>({path, ledger::CsvEncoding::Utf8Bom});
    };
    w->CsvButton->click();
    EXPECT_EQ(suggested, QStringLiteral("期間元帳_現金_2014-04_2014-05.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + ledger::PeriodLedgerCsv(w->Ledger()).toUtf8());
    file.close();
    EXPECT_TRUE(errors.isEmpty());

    // CP932 has no ¥: refused with the row named, the file left as it was.
    QFile::remove(path);
    w->chooseCsvFile = [&](const QString&) {
        return std::optional<PeriodLedgerWindow::CsvTarget>({path, ledger::CsvEncoding::Cp932});
    };
    w->CsvButton->click();
    ASSERT_EQ(errors.size(), 1);
    // The error must name the row that cannot be encoded.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("65 行目"))) << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// CSV保存 never lands in the books: the chart (or a link to it, or a path
// through "..") is refused by name and stays as it was.
TEST_F(PeriodLedgerWindowTest, CsvSaveIntoTheBooksIsRefusedAndTheChartStays) {
    auto w = open();
    const QString chart = basic() + QStringLiteral("設定/勘定科目");
    QFile original(chart);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    const QString link = dir.path() + QStringLiteral("/link.csv");
    // A symbolic link outside the books that points at the chart. Writing through it would change
    // the chart even though its path is elsewhere.
    ASSERT_TRUE(QFile::link(chart, link));
    // The four targets are the chart itself, the link, a path that reaches the chart through "..",
    // and a new file inside the slip folder. Each must be refused with exactly one message.
    for (const QString& target : {chart, link, basic() + QStringLiteral("振替伝票データ/../設定/勘定科目"),
                                  basic() + QStringLiteral("振替伝票データ/2014/new.csv")}) {
        errors.clear();
        // target is captured by reference, so each pass hands the loop's current path to the hook.
        w->chooseCsvFile = [&](const QString&) {
            return std::optional<PeriodLedgerWindow::CsvTarget>({target, ledger::CsvEncoding::Utf8Bom});
        };
        w->CsvButton->click();
        ASSERT_EQ(errors.size(), 1) << target.toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("帳簿のフォルダ"))) << errors[0].toStdString();
    }
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
    EXPECT_FALSE(QFile::exists(basic() + QStringLiteral("振替伝票データ/2014/new.csv")));
}

TEST_F(PeriodLedgerWindowTest, PrintGoesThroughTheLedgerPrintWithThePeriod) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto w = open();
    const QString pdf = dir.path() + QStringLiteral("/period.pdf");
    w->choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // Returning true accepts the page options unchanged and lets printing go on to the printer
    // hook.
    w->choosePageOptions = [](PageStyle::Options&) { return true; }; // the options as they stand
    w->PrintButton->click();
    QProcess text;
    // "-" makes pdftotext write to standard output, which is read back as text.
    text.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"2014年04月〜2014年05月", "現金", "行60", "材料 ¥ 込", "2,760"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(done,
              QStringList{QStringLiteral("PDF を書き出しました: ") + QFileInfo(pdf).absoluteFilePath()});
}

// 印刷... asks the page options before the print dialog and keeps them for
// the next print; the pages then have their numbers and 頁繰越 rows, the
// balance carried as it stands. A cancelled question prints nothing.
TEST_F(PeriodLedgerWindowTest, PrintAsksThePageOptionsAndKeepsThem) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // The options are saved in the user's settings: the test's own, put back after.
    QStandardPaths::setTestModeEnabled(true);
    // Saves the current style on construction and puts it back in the destructor. The user's style
    // is then restored even when an ASSERT ends the test early.
    struct Restore {
        PageStyle::Style style = PageStyle::Current();
        ~Restore() {
            PageStyle::SaveOptions(style.options);
            PageStyle::SetCurrent(style);
        }
    } restore;
    auto w = open();
    int printers = 0;
    const QString pdf = dir.path() + QStringLiteral("/period.pdf");
    w->choosePrinter = [&](QPrinter& printer) {
        ++printers;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    PageStyle::Options offered;
    w->choosePageOptions = [&](PageStyle::Options& options) {
        offered = options;
        // Declining the page options must stop printing before the printer hook is called, so no
        // PDF is written.
        return false;
    };
    w->PrintButton->click();
    EXPECT_EQ(offered, PageStyle::Current().options); // the options as they stand
    EXPECT_EQ(printers, 0);
    EXPECT_FALSE(QFile::exists(pdf));

    w->choosePageOptions = [&](PageStyle::Options& options) {
        options = {true, true, false};
        return true;
    };
    w->PrintButton->click();
    EXPECT_EQ(printers, 1);
    EXPECT_EQ(PageStyle::Current().options, (PageStyle::Options{true, true, false}));
    QProcess text;
    // -layout keeps the columns on each line, so the balance is the last space-separated field
    // once the line is simplified.
    text.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
    QString toNext, lineAbove;
    // Stops at the first 次頁へ繰越 row, then looks upward for the nearest line holding 行, which is a
    // slip line's description.
    for (qsizetype i = 1; i < lines.size() && toNext.isEmpty(); ++i)
        if (lines[i].contains(QStringLiteral("次頁へ繰越"))) {
            toNext = lines[i].simplified();
            for (qsizetype k = i - 1; k >= 0 && lineAbove.isEmpty(); --k)
                if (lines[k].contains(QStringLiteral("行")))
                    lineAbove = lines[k].simplified();
        }
    ASSERT_FALSE(toNext.isEmpty());
    ASSERT_FALSE(lineAbove.isEmpty());
    // The carried row ends with the balance of the line above it.
    EXPECT_EQ(toNext.section(QLatin1Char(' '), -1), lineAbove.section(QLatin1Char(' '), -1))
        << toNext.toStdString() << " / " << lineAbove.toStdString();
    // A page number of the form "1 / 2" shows that the ledger printed on two pages.
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("1 / 2")));
}

TEST_F(PeriodLedgerWindowTest, MenuEntriesOpenThePeriodLedgerAndTheArchive) {
    // The date is fixed only while the main window opens, so it opens on May 2014, and is restored
    // right after.
    MonthCalendarClass::today = [] { return QDate(2014, 5, 20); };
    Mototyou main(basic());
    // Turns off the month choice at opening, so opening shows no modal dialog and the test can go
    // on.
    main.pickMonthAtOpening = false;
    main.show();
    main.Event_Opening();
    MonthCalendarClass::today = [] { return QDate::currentDate(); };
    Menu* menu = Menu::Instance();
    for (const char* name : {"PeriodLedger", "YearArchive"})
        EXPECT_TRUE(menu->Entry(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(menu->Entry(QStringLiteral("PeriodLedger"))->text(), QStringLiteral("期間元帳(&L)..."));
    EXPECT_EQ(menu->Entry(QStringLiteral("YearArchive"))->text(), QStringLiteral("年度アーカイブ(&A)..."));

    menu->Entry(QStringLiteral("PeriodLedger"))->trigger();
    PeriodLedgerWindow* period = main.findChild<PeriodLedgerWindow*>();
    ASSERT_NE(period, nullptr);
    EXPECT_TRUE(period->isVisible());
    EXPECT_EQ(period->LastMonth->currentText(), QStringLiteral("2014年05月"));
    period->close();

    QString title;
    int year = 0;
    // trigger() blocks in the archive dialog's modal loop. This zero-delay timer runs inside that
    // loop, reads the dialog and closes it, and trigger() then returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ArchiveDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        year = dialog->YearBox->value();
        dialog->reject();
    });
    menu->Entry(QStringLiteral("YearArchive"))->trigger();
    EXPECT_EQ(title, QStringLiteral("年度アーカイブ"));
    // May 2014 belongs to the fiscal year starting April 2014, so the dialog offers 2014.
    EXPECT_EQ(year, 2014);
}

TEST_F(PeriodLedgerWindowTest, ArchiveDialogWritesAndCanBeStopped) {
    ArchiveDialog dialog(basic(), QStringLiteral("2014年05月現在"));
    QStringList reports;
    dialog.report = [&](const QString& m) { reports << m; };
    // These books carry only 現金 forward: the books check's findings are
    // shown, and 続行 archives them with the findings.
    dialog.confirmFindings = [](const QString&, const QString&) { return true; };
    QTemporaryDir outside; // an archive never goes into the data folder
    const QString target = outside.path() + QStringLiteral("/archives/総勘定元帳_2014");
    ASSERT_TRUE(QDir(outside.path()).mkdir(QStringLiteral("archives"))); // the archive's parent is there
    dialog.FolderField->setText(target);
    // Changing the year rewrites the year at the end of the folder name, and changing it back
    // restores the exact path.
    dialog.YearBox->setValue(2015);
    EXPECT_EQ(dialog.FolderField->text(), outside.path() + QStringLiteral("/archives/総勘定元帳_2015"));
    dialog.YearBox->setValue(2014);
    ASSERT_EQ(dialog.FolderField->text(), target);

    // 中止 in the progress dialog: nothing is left.
    QTimer::singleShot(0, [&] {
        if (auto* progress = dialog.findChild<QProgressDialog*>())
            progress->cancel();
    });
    dialog.WriteButton->click();
    EXPECT_EQ(dialog.LastResult().status, YearArchive::Status::Stopped);
    EXPECT_FALSE(QFileInfo::exists(target));
    // Hidden entries are included, so work files left by the stopped write would also fail this.
    EXPECT_TRUE(QDir(outside.path() + QStringLiteral("/archives"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "neither the archive nor its work";

    dialog.WriteButton->click();
    ASSERT_EQ(dialog.LastResult().status, YearArchive::Status::Written)
        << dialog.LastResult().message.toStdString();
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/SHA256SUMS")));
    EXPECT_TRUE(reports.last().contains(QStringLiteral("書き出しました"))) << reports.last().toStdString();

    // An existing folder is replaced only when the user agrees.
    QStringList asked;
    dialog.confirmReplace = [&](const QString& folder) {
        asked << folder;
        return false;
    };
    // With replacing declined, the dialog asks once with the target folder and reports nothing
    // more.
    const int before = reports.size();
    dialog.WriteButton->click();
    EXPECT_EQ(asked, QStringList{target});
    EXPECT_EQ(reports.size(), before);
}
