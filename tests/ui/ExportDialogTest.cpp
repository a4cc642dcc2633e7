// ファイル → 書き出し...: the dialog writes what the command line writes,
// never into the books, and the ledger window opens it on its fiscal year.
#include "ExportDialog.h"
#include "AccountClasses.h"
#include "BooksFixture.h"
#include "DemoBooks.h"
#include "Menu.h"
#include "MonthCalendarClass.h"
#include "Mototyou.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

// Each test starts from demo books for fiscal year 2014, which SetUp writes into basic().
class ExportDialogTest : public BooksFixture {
  protected:
    void SetUp() override {
        demo::Options options;
        options.fiscalYear = 2014;
        // The test stops here unless WriteDemoBooks returns more than 500.
        ASSERT_GT(demo::WriteDemoBooks(basic(), options), 500);
    }
    // Returns the whole file, or an empty array if it cannot be opened. A missing file then
    // compares unequal to any non-empty export instead of failing here.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExportDialogTest, WritesEachFormatAndNeverIntoTheBooks) {
    // The dialog opens on a month label and proposes that month's fiscal year: "2014年05月現在" gives
    // 2014-04 to 2015-03.
    ExportDialog dialog(basic(), QStringLiteral("2014年05月現在"));
    EXPECT_EQ(dialog.FromField->text(), QStringLiteral("2014-04"));
    EXPECT_EQ(dialog.ToField->text(), QStringLiteral("2015-03"));
    QStringList reports;
    // Messages go into `reports` instead of being shown, so each step can check the latest one.
    dialog.report = [&](const QString& m) { reports << m; };
    // The temporary folder lies outside basic() and is removed when the test ends.
    QTemporaryDir outside;
    const ledger::Chart chart(basic());
    // The accounts are declared with the types of the 科目区分 in force.
    const ledger::Classification classes = ledger::Classify(chart.Accounts(), ledger::SavedClasses(basic()));

    dialog.FileField->setText(outside.filePath(QStringLiteral("books.journal")));
    dialog.WriteButton->click();
    // On failure the collected messages are printed, so the refusal reason is visible.
    ASSERT_TRUE(dialog.written()) << reports.join(QLatin1Char('\n')).toStdString();
    // The written file must match, byte for byte, the library export for the same period and
    // classification.
    EXPECT_EQ(read(dialog.FileField->text()),
              ledger::ExportHledger(basic(), chart, {2014, 4}, {2015, 3}, {}, &classes).bytes());
    EXPECT_TRUE(reports.last().startsWith(QStringLiteral("書き出しました")));

    // The opening format takes a single year, so the month fields go disabled and the year box
    // takes over. The expected bytes are for 2014.
    dialog.FormatBox->setCurrentIndex(ExportDialog::YayoiOpening);
    EXPECT_FALSE(dialog.FromField->isEnabled());
    EXPECT_TRUE(dialog.YearBox->isEnabled());
    dialog.FileField->setText(outside.filePath(QStringLiteral("opening.csv")));
    dialog.WriteButton->click();
    ASSERT_TRUE(dialog.written());
    EXPECT_EQ(read(dialog.FileField->text()), ledger::ExportYayoiOpening(basic(), chart, 2014).bytes());

    // Inside the books: refused, nothing made.
    dialog.FormatBox->setCurrentIndex(ExportDialog::Yayoi);
    // The target is inside the books' 設定 folder. The refusal must show in three ways: written() is
    // false, no file exists, and the message names the folder.
    const QString inBooks = basic() + QStringLiteral("設定/仕訳.csv");
    dialog.FileField->setText(inBooks);
    dialog.WriteButton->click();
    EXPECT_FALSE(dialog.written());
    EXPECT_FALSE(QFileInfo::exists(inBooks));
    EXPECT_TRUE(reports.last().contains(QStringLiteral("設定"))) << reports.last().toStdString();
}

TEST_F(ExportDialogTest, TheLedgerWindowOpensItOnItsFiscalYear) {
    // With today pinned to 2015-02-20, the window opens on February 2015. That month lies in the
    // fiscal year starting 2014-04, which is the From value expected below.
    MonthCalendarClass::today = [] { return QDate(2015, 2, 20); };
    Mototyou main(basic());
    main.pickMonthAtOpening = false;
    main.show();
    main.Event_Opening();
    // The real date is restored right after opening, so nothing later sees the pinned day.
    MonthCalendarClass::today = [] { return QDate::currentDate(); };
    Menu* menu = Menu::Instance();
    QAction* entry = menu->Entry(QStringLiteral("Export"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("書き出し(&E)..."));
    EXPECT_TRUE(entry->isEnabled());
    QString from;
    // trigger() does not return until the dialog closes. This zero-delay timer runs inside the
    // dialog's modal loop, reads From, then rejects so trigger() returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        from = dialog->FromField->text();
        dialog->reject();
    });
    entry->trigger();
    EXPECT_EQ(from, QStringLiteral("2014-04"));
}

// A period without books gives the file nothing: said, and no file made (as
// the command line says it with status 1).
TEST_F(ExportDialogTest, APeriodWithoutBooksMakesNoFile) {
    ExportDialog dialog(basic(), QStringLiteral("2014年05月現在"));
    QStringList reports;
    dialog.report = [&](const QString& m) { reports << m; };
    QTemporaryDir outside;
    // No books exist for 2031, so both formats have nothing to write.
    dialog.FromField->setText(QStringLiteral("2031-04"));
    dialog.ToField->setText(QStringLiteral("2031-05"));
    for (const int format : {ExportDialog::Hledger, ExportDialog::Yayoi}) {
        dialog.FormatBox->setCurrentIndex(format);
        dialog.FileField->setText(outside.filePath(QStringLiteral("empty.txt")));
        dialog.WriteButton->click();
        EXPECT_FALSE(dialog.written()) << format;
        EXPECT_FALSE(QFileInfo::exists(dialog.FileField->text())) << format;
        ASSERT_FALSE(reports.isEmpty());
        // Each format must give this same two-line message and leave no file behind.
        EXPECT_EQ(reports.last(),
                  QStringLiteral("2031-04 〜 2031-05 には帳簿がありません。\nファイルは作っていません。"));
    }
}
