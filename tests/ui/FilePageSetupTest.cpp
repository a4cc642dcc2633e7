/*
 * These tests cover FilePageSetup. On confirm it stores the chosen page in Grobal::gPrintSettings
 * and in the settings file under basic(). On cancel it leaves both as they were. AnswerModal
 * queues an action that runs once the dialog is modal, and ChoosePage finds the dialog's widgets
 * by object name. The last test reloads the file with Load, as at start-up, and checks that the
 * dialog opens on the saved page.
 */
#include "FilePageSetup.h"

#include "Grobal.h"
#include "PageSetupFixture.h"
#include "PrintSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace PrintSettings;

namespace {

class FilePageSetupTest : public PageSetupFixture {};

// Answers the next modal dialog with `act` once it is up.
void AnswerModal(std::function<void(QWidget*)> act) {
    // A zero-delay timer fires only once the event loop runs again, which is inside the dialog's
    // modal loop. A failed ASSERT leaves only this lambda.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

void ChoosePage(QWidget* dialog, const QString& size, bool landscape) {
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    ASSERT_NE(combo, nullptr);
    // findText gives -1 for an unknown size name; the assertion then shows that name.
    const int index = combo->findText(size);
    ASSERT_GE(index, 0) << size.toStdString();
    combo->setCurrentIndex(index);
    auto* button = dialog->findChild<QRadioButton*>(landscape ? QStringLiteral("landscape")
                                                              : QStringLiteral("portrait"));
    ASSERT_NE(button, nullptr);
    // click() sets orientation through the button's own signal path, as a user would.
    button->click();
}

} // namespace

TEST_F(FilePageSetupTest, CancelledPageSetupChangesNothing) {
    Grobal::gPrintSettings = PageSetupText("A4", "landscape");
    // The callback replaces the dialog: it turns the printer to portrait, then returns false as a
    // cancel. The stored landscape text and the absent file show that the change was dropped.
    EXPECT_FALSE(FilePageSetup(basic(), [](QPrinter& p) {
        p.setPageOrientation(QPageLayout::Portrait);
        return false;
    }));
    EXPECT_EQ(Grobal::gPrintSettings, PageSetupText("A4", "landscape"));
    EXPECT_FALSE(QFile::exists(SettingsFilePath(basic())));
}

TEST_F(FilePageSetupTest, ConfirmingTwiceKeepsOnlyTheSecondChoice) {
    AnswerModal([](QWidget* d) {
        ChoosePage(d, QStringLiteral("JIS B4"), false);
        static_cast<QDialog*>(d)->accept();
    });
    ASSERT_TRUE(FilePageSetup(basic()));
    EXPECT_EQ(FromText(fileContent()).layout.pageSize().id(), QPageSize::JisB4);

    AnswerModal([](QWidget* d) {
        ChoosePage(d, QStringLiteral("A5"), true);
        static_cast<QDialog*>(d)->accept();
    });
    ASSERT_TRUE(FilePageSetup(basic()));
    const QString second = fileContent();
    // After a confirm, the file and the in-memory settings hold the same text.
    EXPECT_EQ(second, Grobal::gPrintSettings);
    const PageSetup s = FromText(second);
    EXPECT_EQ(s.layout.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(s.layout.orientation(), QPageLayout::Landscape);

    // After a restart the saved choice is what the dialog opens with; cancelling keeps it.
    Grobal::gPrintSettings.clear();
    ASSERT_TRUE(Load(basic(), Grobal::gPrintSettings));
    QString shownSize;
    bool shownLandscape = false;
    AnswerModal([&](QWidget* d) {
        shownSize = d->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))->currentText();
        shownLandscape = d->findChild<QRadioButton*>(QStringLiteral("landscape"))->isChecked();
        static_cast<QDialog*>(d)->reject();
    });
    // A reject returns false and leaves the second choice in the file untouched.
    EXPECT_FALSE(FilePageSetup(basic()));
    EXPECT_EQ(shownSize, "A5");
    EXPECT_TRUE(shownLandscape);
    EXPECT_EQ(fileContent(), second);
}
