/*
 * These tests check the shared Menu from Menu::Instance(). The first checks its top menus, their
 * access keys, and each named entry's text and shortcut. The second checks which entries a ledger
 * window enables. The About box is checked on its own and when opened from the menu. The last test
 * checks the print command's modal dialog by title. WithoutAccessKey lets entry texts be compared
 * without fixing their access letters.
 */
#include "Menu.h"
#include "AboutWindow.h"
#include "BooksWriter.h"
#include "Grobal.h"
#include "MonthCalendarClass.h"
#include "Mototyou.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A menu text without its access key: "印刷(&P)..." is "印刷...".
QString WithoutAccessKey(QString text) {
    // Removes each parenthesised "&" plus one character. Texts without such a group come back
    // unchanged.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    return text;
}
} // namespace

TEST(Menu, EntriesInOrderWithTheirTextsAndShortcuts) {
    Menu* menu = Menu::Instance();
    // No untitled menu for Alt to land on: ファイル first, each with its access key.
    const QList<QAction*> top = menu->actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("表示(&V)"));
    EXPECT_EQ(top[3]->text(), QStringLiteral("ヘルプ(&H)"));
    // No top menu may be empty.
    for (QAction* a : top)
        EXPECT_FALSE(a->menu()->actions().isEmpty()) << a->text().toStdString();
    // Every entry that is shown has an access key, none twice in one menu.
    for (QAction* a : top) {
        QSet<QChar> keys;
        for (QAction* entry : a->menu()->actions()) {
            // Separators and hidden entries are skipped, so only what a user sees must carry a
            // unique key.
            if (entry->isSeparator() || !entry->isVisible())
                continue;
            const QRegularExpressionMatch key =
                QRegularExpression(QStringLiteral("\\(&(.)\\)")).match(entry->text());
            ASSERT_TRUE(key.hasMatch()) << entry->text().toStdString();
            // A new key set is made for each menu, so the same letter may appear in two different
            // menus.
            EXPECT_FALSE(keys.contains(key.captured(1).at(0))) << entry->text().toStdString();
            keys.insert(key.captured(1).at(0));
        }
    }

    struct Entry {
        const char* name;
        const char* text;
        QKeySequence shortcut;
    };
    // The names are object names looked up by Menu::Entry. An empty {} means the entry must have
    // no shortcut.
    const Entry entries[] = {
        {"FilePageSetup", "用紙設定...", {}},
        {"Print", "印刷...", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"PeriodLedger", "期間元帳...", {}},
        {"YearArchive", "年度アーカイブ...", {}},
        {"FileQuit", "終了", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"EditUndo", "取り消し", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"EditCut", "カット", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"EditCopy", "コピー", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"EditPaste", "ペースト", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"EditClear", "クリア", {}},
        {"AppleU", "ミナセルについて...", {}},
        {"EditSelectAll", "すべて選択", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"ViewReload", "再表示", QKeySequence(Qt::Key_F5)},
        {"HelpUsage", "使い方", QKeySequence(QKeySequence::HelpContents)},
    };
    for (const Entry& e : entries) {
        QAction* a = menu->Entry(QString::fromLatin1(e.name));
        ASSERT_NE(a, nullptr) << e.name;
        // Texts are compared with their access key removed, so which letter is chosen is not fixed
        // here.
        EXPECT_EQ(WithoutAccessKey(a->text()), QString::fromUtf8(e.text));
        EXPECT_EQ(a->shortcut(), e.shortcut) << e.name;
    }
    // Entry also finds separators by object name.
    EXPECT_TRUE(menu->Entry(QStringLiteral("UntitledMenu3"))->isSeparator());
    EXPECT_TRUE(menu->Entry(QStringLiteral("UntitledMenu1"))->isSeparator());
    // "ミナセルについて..." ends ヘルプ here.
    EXPECT_EQ(menu->MenuNamed(QStringLiteral("HelpMenu"))->actions().last()->objectName(),
              QStringLiteral("AppleU"));
}

TEST(Menu, TheWindowEnablesOnlyItsOwnCommands) {
    QTemporaryDir dir;
    // The date is pinned before the window is built, so its month label is 2014年01月.
    MonthCalendarClass::today = [] { return QDate(2014, 1, 9); };
    Mototyou w(dir.path());
    w.pickMonthAtOpening = false;
    w.Event_Opening();
    MonthCalendarClass::today = [] { return QDate::currentDate(); };
    EXPECT_EQ(w.DateField->text(), QStringLiteral("2014年01月現在"));
    Menu* menu = Menu::Instance();
    // Only the listed entries are checked. The Edit entries that change text must be off, while
    // copying and selecting stay on.
    for (const char* name : {"AppleU", "FilePageSetup", "Print", "PeriodLedger", "YearArchive", "FileQuit",
                             "EditCopy", "EditSelectAll", "ViewReload", "HelpUsage"})
        EXPECT_TRUE(menu->Entry(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name :
         {"EditUndo", "EditCut", "EditPaste", "EditClear", "UntitledMenu7", "UntitledMenu8"})
        EXPECT_FALSE(menu->Entry(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST(AboutWindow, ShowsTheWindowTitleAndVersion) {
    // The version string is set before construction, and VerText is read from it.
    Grobal::gVersionString = Grobal::VersionString();
    AboutWindow about(QStringLiteral("総勘定元帳"));
    EXPECT_EQ(about.size(), QSize(300, 300));
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(about.AppNameText->text(), QStringLiteral("総勘定元帳"));
    EXPECT_EQ(about.VerText->text(), QStringLiteral("総勘定元帳 3.0.0"));
    EXPECT_EQ(about.StaticText1->text(), QStringLiteral("Kusuno Saitou Crafts Co.,Ltd."));
    about.show();
    // The button hides the box but does not delete it.
    about.PushButton1->click();
    EXPECT_FALSE(about.isVisible());
}

// Without a title bar the About box is still put away from the keyboard, as
// every secondary window is.
TEST(AboutWindow, EscAndCtrlWCloseIt) {
    // Each key sequence gets a fresh box, and SCOPED_TRACE names the sequence in any failure.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        AboutWindow about(QStringLiteral("総勘定元帳"));
        about.show();
        // Keys are sent only after the box is exposed and activated, so they reach a live window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        about.activateWindow();
        QTest::keySequence(&about, keys);
        EXPECT_FALSE(about.isVisible());
    }
}

TEST(Menu, CommandsOpenTheAboutBoxAndThePrintDialog) {
    QTemporaryDir dir;
    // Books with a chart: without one, printing says so before any dialog.
    ASSERT_TRUE(
        books::WriteChart(dir.path() + QLatin1Char('/'), {{QStringLiteral("現金"), QStringLiteral("0")}}));
    Mototyou w(dir.path());
    w.pickMonthAtOpening = false;
    w.show();
    w.Event_Opening();
    Menu::Instance()->Entry(QStringLiteral("AppleU"))->trigger();
    AboutWindow* about = nullptr;
    // The command returns no handle, so the box is found among the visible top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<AboutWindow*>(top); a && a->isVisible())
            about = a;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->AppNameText->text(), w.windowTitle());
    // Over the ledger window, not wherever the platform puts a frameless box.
    EXPECT_EQ(about->geometry().center(), w.frameGeometry().center());
    about->close();

    QString opened;
    // Print opens a modal dialog. This timer reads its title inside that loop, then closes it so
    // trigger() returns.
    QTimer::singleShot(0, [&opened] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        opened = modal->windowTitle();
        modal->close();
    });
    Menu::Instance()->Entry(QStringLiteral("Print"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("印刷内容選択"));
}
