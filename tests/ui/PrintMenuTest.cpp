/*
 * Tests the dialog that chooses what of the ledger to print. Each test builds a PrintMenu from the
 * LedgerPrintRequest that Source() makes from the April 2014 books written in SetUp. The dialog's
 * choosePrinter hook is replaced, so no real print dialog opens. A hook that points the QPrinter
 * at a PDF file and returns true lets printing run, and one that returns false stands for a
 * cancelled print dialog. Message boxes raised while printing are read and closed by
 * ModalTextDuring, and the tests compare that text.
 */
#include "PrintMenu.h"

#include "BooksFixture.h"
#include "CenterPrint.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

class PrintMenuTest : public BooksFixture {
  protected:
    // The chart grid that WalkChart walks: names and colours indexed (column, row), sized to the
    // whole chart, with only the cells SetUp writes holding an account.
    TextTable ButtonName{ledger::kChartColumns, ledger::kChartRows};
    IntTable ButtonColor{ledger::kChartColumns, ledger::kChartRows};
    // The ledger on show; none unless a test shows one.
    std::optional<ledger::AccountLedger> Shown;

    // Built fresh for each dialog: the books are loaded for the April 2014 month text, and the
    // chart walk uses the two tables with "***" as the name it is given.
    LedgerPrintRequest Source() {
        LedgerPrintRequest s;
        s.books = ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年04月現在"));
        s.walk = ledger::WalkChart(ButtonName, ButtonColor, 2, 2, QStringLiteral("***"));
        s.shownAccount = QStringLiteral("現金");
        // Points into the fixture's optional, so the pointer stays good only while the fixture
        // lives and Shown is not reassigned.
        s.shownLedger = Shown ? &*Shown : nullptr;
        return s;
    }
    // One balanced slip, cash 1,000 against sales 1,000, gives exactly two accounts with movement.
    // That is the "2 科目" the PDF test expects.
    void SetUp() override {
        ButtonName(1, 1) = QStringLiteral("現金");
        ButtonColor(1, 1) = 1;
        ButtonName(1, 2) = QStringLiteral("売上");
        ButtonColor(1, 2) = 3;
        books::SlipLine l;
        l.date = QStringLiteral("2014/04/05");
        l.debitAccount = QStringLiteral("現金");
        l.debitAmount = QStringLiteral("1,000");
        l.creditAccount = QStringLiteral("売上");
        l.creditAmount = QStringLiteral("1,000");
        l.description = QStringLiteral("売上入金");
        // A failed write stops SetUp here, so the test does not run on missing books.
        ASSERT_TRUE(books::WriteSlips(basic(), "2014", "04", {l}));
    }

    // Text of the modal box that came up while `run` ran (closed at once), or empty.
    QString ModalTextDuring(const std::function<void()>& run) {
        // Only the text of the last box seen is kept, because each box found overwrites it.
        QString seen;
        QTimer watcher;
        // With interval 0 the timer fires on every pass of any event loop, including the nested
        // loop a modal box runs. The box can therefore be read and accepted while run() is still
        // blocked in it.
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->text();
                box->accept();
            }
        });
        watcher.start();
        run();
        // Lets the timer fire once more, so a box shown just as run() returns is still caught and
        // closed.
        QApplication::processEvents();
        return seen;
    }
};

// Maps the widget's origin into its top-level window, so buttons inside the group box are measured
// in the same coordinates as the rest of the dialog.
QPoint WindowPos(const QWidget* w) {
    return w->mapTo(w->window(), QPoint(0, 0));
}

} // namespace

TEST_F(PrintMenuTest, DialogLayout) {
    PrintMenu menu(Source());
    EXPECT_EQ(menu.windowTitle(), "印刷内容選択");
    EXPECT_EQ(menu.size(), QSize(271, 276));
    // A minimum size equal to the maximum size means the dialog cannot be resized.
    EXPECT_EQ(menu.minimumSize(), menu.maximumSize()) << "not resizable";
    EXPECT_TRUE(menu.isModal());
    EXPECT_FALSE(menu.windowFlags() & Qt::WindowCloseButtonHint);

    struct Case {
        QWidget* widget;
        const char* name;
        QRect rect;
        QString caption;
    };
    // Each expected rectangle is in window coordinates, as WindowPos gives. The captions are read
    // from the widgets and matched by index against the captions array.
    const Case cases[] = {
        {menu.GroupBox1, "GroupBox1", {13, 13, 245, 87}, menu.GroupBox1->title()},
        {menu.RadioButton1, "RadioButton1", {46, 34, 180, 20}, menu.RadioButton1->text()},
        {menu.RadioButton2, "RadioButton2", {46, 52, 180, 20}, menu.RadioButton2->text()},
        {menu.RadioButton3, "RadioButton3", {46, 70, 180, 20}, menu.RadioButton3->text()},
        {menu.PushButton1, "PushButton1", {178, 242, 80, 20}, menu.PushButton1->text()},
        {menu.PushButton2, "PushButton2", {13, 242, 80, 20}, menu.PushButton2->text()},
    };
    const char* captions[] = {"印刷内容",         "変動のある全ての科目を印刷",
                              "全ての科目を印刷", "現在表示中の科目を印刷",
                              "印刷(&P)...",      "キャンセル"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The object name must find the same pointer as the member, so the widgets are reachable
        // by name as well as by field.
        EXPECT_EQ(menu.findChild<QWidget*>(c.name), c.widget) << c.name;
        EXPECT_EQ(QRect(WindowPos(c.widget), c.widget->size()), c.rect) << c.name;
        EXPECT_EQ(c.caption, QString::fromUtf8(captions[i])) << c.name;
    }
    EXPECT_TRUE(menu.RadioButton1->isChecked());
    EXPECT_TRUE(menu.PushButton1->isDefault());
    // Saves a picture of the dialog only when the environment variable names an output folder.
    if (qEnvironmentVariableIsSet("PRINT_TEST_OUTPUT"))
        menu.grab().save(qEnvironmentVariable("PRINT_TEST_OUTPUT") + QStringLiteral("/PrintMenu.png"));

    struct ModeCase {
        QRadioButton* button;
        PrintMode mode;
    };
    // The order 2, 3, 1 reaches each mode from a different one and leaves the default Moving
    // checked again.
    for (const ModeCase& m :
         {ModeCase{menu.RadioButton2, PrintMode::All}, ModeCase{menu.RadioButton3, PrintMode::Displayed},
          ModeCase{menu.RadioButton1, PrintMode::Moving}}) {
        m.button->click();
        EXPECT_EQ(menu.mode(), m.mode);
        // Exactly one checked button after each click shows the three buttons exclude each other.
        EXPECT_EQ(int(menu.RadioButton1->isChecked()) + menu.RadioButton2->isChecked() +
                      menu.RadioButton3->isChecked(),
                  1);
    }
}

TEST_F(PrintMenuTest, PrintsTheChosenModeOnThePrinterTheUserChose) {
    const QString pdf = dir.path() + QStringLiteral("/out.pdf");
    PrintMenu menu(Source());
    menu.RadioButton2->click();
    // Prints to a PDF file in the test folder instead of a device.
    menu.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    const QString message = ModalTextDuring([&] { menu.PushButton1->click(); });
    // A PDF file written is said, with the accounts it holds.
    EXPECT_EQ(message,
              QStringLiteral("PDF を書き出しました: %1\n2 科目").arg(QFileInfo(pdf).absoluteFilePath()));
    // With All chosen, the two accounts of SetUp's slip are printed.
    EXPECT_EQ(menu.accountsPrinted(), 2);
    EXPECT_EQ(menu.result(), QDialog::Accepted);
    EXPECT_GT(QFile(pdf).size(), 0);
    // The global FunctionM::gScreenX is expected to read 0 after printing.
    EXPECT_EQ(FunctionM::gScreenX, 0);
}

TEST_F(PrintMenuTest, CancelledPrintDialogClosesQuietly) {
    PrintMenu menu(Source());
    bool asked = false;
    // Returning false stands for the user cancelling the print dialog. The hook is still called
    // once.
    menu.choosePrinter = [&](QPrinter&) {
        asked = true;
        return false;
    };
    const QString message = ModalTextDuring([&] { menu.PushButton1->click(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(message, "");
    EXPECT_EQ(menu.accountsPrinted(), 0);
    // A cancelled choice still closes the dialog, with no message and nothing printed.
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(PrintMenuTest, PrinterThatCannotOpenIsReported) {
    PrintMenu menu(Source());
    menu.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the printer cannot open its output file. The failure is
        // shown in a box and no account is counted.
        printer.setOutputFileName(dir.path() + QStringLiteral("/no/such/folder/out.pdf"));
        return true;
    };
    const QString message = ModalTextDuring([&] { menu.PushButton1->click(); });
    EXPECT_EQ(message, "プリンタが開けませんでした");
    EXPECT_EQ(menu.accountsPrinted(), 0);
}

TEST_F(PrintMenuTest, CancelButtonPrintsNothing) {
    PrintMenu menu(Source());
    bool asked = false;
    // Sets the flag and returns true in one step, so any call would both print and be seen.
    menu.choosePrinter = [&](QPrinter&) { return asked = true; };
    menu.PushButton2->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(menu.result(), QDialog::Rejected);
}
