/*
 * Builds the application's menu bar once, on demand through Instance, and lets windows find its
 * entries by objectName. Constructor builds File, Edit, View and Help in that order. Each builder
 * names its menu right after addMenu and then looks it up with MenuNamed, so that order of calls
 * matters. AddItem leaves every entry it makes disabled; windows enable the entries they answer by
 * looking them up with Entry, and only the quit entry is enabled here.
 */
#include "Menu.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

Menu* Menu::Instance() {
    // QPointer becomes null if the bar is destroyed, for example with a main window that owns it;
    // the next call then builds a fresh bar.
    static QPointer<Menu> instance;
    if (!instance)
        instance = new Menu;
    return instance;
}

Menu::Menu(QWidget* parent) : QMenuBar(parent) {
    setAccessibleName(QStringLiteral("メニュー"));
    Constructor();
}

// The menus, each reached with Alt and its access key; no untitled menu
// stands before them for Alt to land on.
void Menu::Constructor() {
    Untitled1();
    Untitled2();
    ViewMenu();
    HelpMenu();
}

QAction* Menu::AddItem(QMenu* menu, const QString& name, const QString& text, const QKeySequence& shortcut) {
    QAction* action = nullptr;
    // The text "-" makes a separator, and any shortcut passed with it is ignored.
    if (text == QLatin1String("-")) {
        action = menu->addSeparator();
    } else {
        action = menu->addAction(text);
        action->setShortcut(shortcut);
    }
    // The objectName is the key for Entry. If two entries share a name, Entry returns the first
    // one it finds.
    action->setObjectName(name);
    // An entry without a text would be a blank line in the menu.
    if (text.isEmpty())
        action->setVisible(false);
    // Entries are enabled by the ledger window only; the quit entry by the platform.
    action->setEnabled(false);
    return action;
}

void Menu::Untitled1() {
    addMenu(QStringLiteral("ファイル(&F)"))->setObjectName(QStringLiteral("UntitledMenu2"));
    // MenuNamed looks menus up by objectName, so it finds this menu only because its name was set
    // on the line above.
    QMenu* file = MenuNamed(QStringLiteral("UntitledMenu2"));
    AddItem(file, QStringLiteral("FileOpenData"), QStringLiteral("データフォルダを開く(&O)..."),
            QKeySequence(Qt::CTRL | Qt::Key_O));
    AddItem(file, QStringLiteral("FileOpenDataSeparator"), QStringLiteral("-"));
    AddItem(file, QStringLiteral("CompanyInfo"), QStringLiteral("会社情報(&I)..."));
    AddItem(file, QStringLiteral("FilePageSetup"), QStringLiteral("用紙設定(&U)..."));
    AddItem(file, QStringLiteral("Print"), QStringLiteral("印刷(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The month at a glance, answered by the ledger window.
    AddItem(file, QStringLiteral("TrialBalance"), QStringLiteral("試算表(&T)..."));
    AddItem(file, QStringLiteral("BooksCheck"), QStringLiteral("帳簿チェック(&K)..."));
    AddItem(file, QStringLiteral("PeriodLedger"), QStringLiteral("期間元帳(&L)..."));
    AddItem(file, QStringLiteral("Trend"), QStringLiteral("月次推移表(&M)..."));
    AddItem(file, QStringLiteral("Statements"), QStringLiteral("決算書(&B)..."));
    AddItem(file, QStringLiteral("AccountClasses"), QStringLiteral("科目区分(&C)..."));
    AddItem(file, QStringLiteral("Journal"), QStringLiteral("仕訳帳(&J)..."));
    AddItem(file, QStringLiteral("YearArchive"), QStringLiteral("年度アーカイブ(&A)..."));
    AddItem(file, QStringLiteral("Export"), QStringLiteral("書き出し(&E)..."));
    AddItem(file, QStringLiteral("Search"), QStringLiteral("検索(&S)..."),
            QKeySequence(Qt::CTRL | Qt::Key_F));
    AddItem(file, QStringLiteral("UntitledMenu3"), QStringLiteral("-"));
    QAction* quit = AddItem(file, QStringLiteral("FileQuit"), QStringLiteral("終了(&X)"),
                            QKeySequence(Qt::CTRL | Qt::Key_Q));
    // QuitRole lets a platform with an application menu move this entry there.
    quit->setMenuRole(QAction::QuitRole);
    quit->setEnabled(true);
    // The queued connection makes the quit run from the event loop, after the menu's triggered
    // handling has returned.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // An empty text hides this entry; see AddItem.
    AddItem(file, QStringLiteral("UntitledMenu8"), QString());
}

void Menu::Untitled2() {
    addMenu(QStringLiteral("編集(&E)"))->setObjectName(QStringLiteral("UntitledMenu0"));
    QMenu* edit = MenuNamed(QStringLiteral("UntitledMenu0"));
    AddItem(edit, QStringLiteral("EditUndo"), QStringLiteral("取り消し(&U)"),
            QKeySequence(Qt::CTRL | Qt::Key_Z));
    AddItem(edit, QStringLiteral("UntitledMenu1"), QStringLiteral("-"));
    AddItem(edit, QStringLiteral("EditCut"), QStringLiteral("カット(&T)"),
            QKeySequence(Qt::CTRL | Qt::Key_X));
    AddItem(edit, QStringLiteral("EditCopy"), QStringLiteral("コピー(&C)"),
            QKeySequence(Qt::CTRL | Qt::Key_C));
    AddItem(edit, QStringLiteral("EditPaste"), QStringLiteral("ペースト(&P)"),
            QKeySequence(Qt::CTRL | Qt::Key_V));
    AddItem(edit, QStringLiteral("EditClear"), QStringLiteral("クリア(&L)"));
    // The marked rows of the ledger list, or all of them, for the tax accountant's spreadsheet.
    AddItem(edit, QStringLiteral("EditSelectAll"), QStringLiteral("すべて選択(&A)"),
            QKeySequence(Qt::CTRL | Qt::Key_A));
    AddItem(edit, QStringLiteral("UntitledMenu7"), QString());
    AddItem(edit, QStringLiteral("UntitledMenu6"), QString())->setMenuRole(QAction::ApplicationSpecificRole);
}

void Menu::ViewMenu() {
    addMenu(QStringLiteral("表示(&V)"))->setObjectName(QStringLiteral("ViewMenu"));
    QMenu* view = MenuNamed(QStringLiteral("ViewMenu"));
    AddItem(view, QStringLiteral("ViewReload"), QStringLiteral("再表示(&R)"), QKeySequence(Qt::Key_F5));
}

void Menu::HelpMenu() {
    addMenu(QStringLiteral("ヘルプ(&H)"))->setObjectName(QStringLiteral("HelpMenu"));
    QMenu* help = MenuNamed(QStringLiteral("HelpMenu"));
    // HelpContents is the platform's standard help key rather than one fixed key.
    AddItem(help, QStringLiteral("HelpUsage"), QStringLiteral("使い方(&H)"),
            QKeySequence(QKeySequence::HelpContents));
    // Shown in the application menu where the platform has one (macOS).
    AddItem(help, QStringLiteral("AppleU"), QStringLiteral("ミナセルについて(&A)..."))
        ->setMenuRole(QAction::AboutRole);
}

QAction* Menu::Entry(const QString& name) const {
    // findChildren searches recursively, so submenus are searched as well. Each call is a linear
    // scan over every action.
    for (QMenu* menu : findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
    return nullptr;
}

QMenu* Menu::MenuNamed(const QString& name) const {
    // findChild returns null when no menu has that name. The menu builders depend on naming each
    // menu before calling this.
    return findChild<QMenu*>(name);
}
