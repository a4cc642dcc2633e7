// ファイル → 会社情報... and the page options of the print dialog.
#include "CompanyDialog.h"

#include "BooksFixture.h"
#include "Menu.h"
#include "PageStyle.h"
#include "PrintMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class CompanyDialogTest : public BooksFixture {
  protected:
    // Test mode turns Qt's standard writable locations into test ones, and the current style
    // starts from defaults, so options kept by these tests stay apart from the user's.
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        PageStyle::SetCurrent({});
    }
    // The default names and empty options are restored, so each test starts from the same kept
    // state whatever the previous one saved.
    void TearDown() override {
        PageStyle::SaveCompany(basic(), PageStyle::Style::DefaultCompany());
        PageStyle::SaveOptions({});
        PageStyle::SetCurrent({});
    }
};

} // namespace

TEST_F(CompanyDialogTest, TheNamesAreKeptForTheFolderAndPrintedFromNowOn) {
    EXPECT_EQ(Menu::Instance()->Entry(QStringLiteral("CompanyInfo"))->text(),
              QStringLiteral("会社情報(&I)..."));
    CompanyDialog dialog(basic());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("会社情報"));
    EXPECT_EQ(dialog.NameField->text(), QStringLiteral("株式会社 楠野彩陶舎"));
    EXPECT_EQ(dialog.LatinField->text(), QStringLiteral("Kusuno Saitou Crafts Co.,Ltd."));

    // An empty name is refused in words, the dialog staying open.
    dialog.show();
    // A full-width space with an ordinary space still counts as empty, so both kinds of blank are
    // trimmed before the name is judged.
    dialog.NameField->setText(QStringLiteral("　 "));
    dialog.OkButton->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Message->text(), QStringLiteral("会社名を入力してください"));
    // A refused name saves nothing: the folder keeps the default names.
    EXPECT_EQ(PageStyle::SavedCompany(basic()), PageStyle::Style::DefaultCompany());

    dialog.NameField->setText(QStringLiteral("有限会社 山田商店"));
    dialog.LatinField->setText(QStringLiteral("Yamada Shoten Ltd."));
    // With PRINT_TEST_OUTPUT set, a picture of the filled dialog is saved there to be looked at;
    // no check depends on it.
    if (qEnvironmentVariableIsSet("PRINT_TEST_OUTPUT"))
        dialog.grab().save(qEnvironmentVariable("PRINT_TEST_OUTPUT") + QStringLiteral("/CompanyDialog.png"));
    dialog.OkButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const PageStyle::Company yamada{QStringLiteral("有限会社 山田商店"),
                                    QStringLiteral("Yamada Shoten Ltd.")};
    EXPECT_EQ(PageStyle::SavedCompany(basic()), yamada);
    // OK both keeps the names for the folder and sets them in the current style, so later prints
    // use them without a reload.
    EXPECT_EQ(PageStyle::Current().company, yamada);
    EXPECT_EQ(CompanyDialog(basic()).NameField->text(), yamada.name) << "shown again as kept";

    // DefaultButton refills the fields with the default names, which OK then saves in place of the
    // ones kept above.
    CompanyDialog again(basic());
    again.DefaultButton->click();
    again.OkButton->click();
    EXPECT_EQ(PageStyle::SavedCompany(basic()), PageStyle::Style::DefaultCompany());
}

// The options of a print hold for the next; a print given up in the print
// dialog leaves the options as they were.
TEST_F(CompanyDialogTest, ThePrintDialogRemembersThePageOptions) {
    LedgerPrintRequest source;
    source.books = ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年04月現在"));
    // The first pass gives up in the print dialog, the second prints; each pass builds a fresh
    // menu, which shows every box unchecked both times because giving up kept nothing.
    for (const bool printed : {false, true}) {
        PrintMenu menu(source);
        EXPECT_FALSE(menu.PageNumbers->isChecked());
        EXPECT_FALSE(menu.PageCarry->isChecked());
        EXPECT_FALSE(menu.FillPage->isChecked());
        menu.PageNumbers->setChecked(true);
        menu.FillPage->setChecked(true);
        menu.RadioButton3->click(); // the account shown: none, an empty page
        menu.reportDone = [](const QString&) {};
        // This stands in for the print dialog: it directs output to a PDF in the test folder and
        // returns whether the user printed.
        menu.choosePrinter = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.path() + QStringLiteral("/ledger.pdf"));
            return printed;
        };
        menu.PushButton1->click();
        if (!printed) {
            EXPECT_EQ(PageStyle::SavedOptions(), PageStyle::Options{});
            EXPECT_EQ(PageStyle::Current().options, PageStyle::Options{});
        }
    }
    // The flags follow the boxes checked above: PageNumbers and FillPage on, PageCarry off.
    const PageStyle::Options expected{true, false, true};
    EXPECT_EQ(PageStyle::SavedOptions(), expected);
    EXPECT_EQ(PageStyle::Current().options, expected);
    // A menu built after a completed print reads the kept options back into its boxes.
    PrintMenu next(source);
    EXPECT_TRUE(next.PageNumbers->isChecked());
    EXPECT_FALSE(next.PageCarry->isChecked());
    EXPECT_TRUE(next.FillPage->isChecked());
}
