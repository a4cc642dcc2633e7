#include "Mototyou.h"

#include "AboutWindow.h"
#include "Canvas.h"
#include "CellButton.h"
#include "FunctionM.h"
#include "Grobal.h"
#include "Menu.h"
#include "MonthCalendarClass.h"
#include "PrintMenu.h"
#include "PrintSettings.h"
#include "RectangleShape.h"
#include "aList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreyText(89, 89, 89);

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, const QFont& font,
                  Qt::Alignment alignment, const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

RectangleShape* makeRectangle(QWidget* parent, const QString& name, const QRect& geometry, const QColor& fill) {
    auto* r = new RectangleShape(kBlack, fill, parent);
    r->setObjectName(name);
    r->setGeometry(geometry);
    return r;
}

QFont systemFont(int size) { return ResolveFont(QStringLiteral("System"), size, false); }

} // namespace

Mototyou::Mototyou(const QString& dataFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dataFolder(dataFolder) {
    setObjectName(QStringLiteral("Mototyou"));
    setWindowTitle(QStringLiteral("総勘定元帳"));
    setMenuBar(Menu::Instance());

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("MototyouContent"));
    content->setFixedSize(1114, 935);
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, Qt::white);
    content->setPalette(pal);
    setCentralWidget(content);
    QWidget* w = content;

    Rectangle9 = makeRectangle(w, QStringLiteral("Rectangle9"), {425, 14, 265, 32}, QColor(242, 242, 242));
    DateField = makeLabel(w, QStringLiteral("DateField"), QStringLiteral("XXXX年 11月現在"), {431, 16, 196, 26},
                          systemFont(24), Qt::AlignLeft, kBlack);

    PushButton2 = new QPushButton(QStringLiteral("印刷"), w);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(826, 14, 128, 36);
    PushButton2->setFont(systemFont(18));
    PushButton1 = new QPushButton(QStringLiteral("終了"), w);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(966, 14, 128, 36);
    PushButton1->setFont(systemFont(18));

    MainList = new aList(w);
    MainList->setObjectName(QStringLiteral("MainList"));
    MainList->setGeometry(20, 58, 1058, 378);
    MainList->setFocusPolicy(Qt::NoFocus);
    MainList->TextFont = QStringLiteral("アニト-Ｌ等幅");
    MainList->TextSize = 18;
    MainList->headerheight = 18;
    MainList->textheight = 0;

    MainListField = new QLineEdit(w);
    MainListField->setObjectName(QStringLiteral("MainListField"));
    MainListField->setGeometry(20, 81, 80, 16);
    MainListField->setVisible(false);
    MainListField->setEnabled(false);

    MainListScrollBar = new QScrollBar(Qt::Vertical, w);
    MainListScrollBar->setObjectName(QStringLiteral("MainListScrollBar"));
    MainListScrollBar->setGeometry(1078, 58, 16, 378);
    MainListScrollBar->setRange(0, 100);
    MainListScrollBar->setValue(0);
    MainListScrollBar->setSingleStep(1);
    MainListScrollBar->setPageStep(10);
    MainListScrollBar->setTracking(false); // the list follows when the thumb is let go

    const QFont totalsFont = ResolveFont(QStringLiteral("Anito L-Mono"), 16, false);
    Rectangle2 = makeRectangle(w, QStringLiteral("Rectangle2"), {880, 471, 142, 24}, Qt::white);
    AllKasiTotal = makeLabel(w, QStringLiteral("AllKasiTotal"), QString(), {890, 473, 120, 22}, totalsFont,
                             Qt::AlignRight, kBlack);
    Rectangle4 = makeRectangle(w, QStringLiteral("Rectangle4"), {739, 471, 142, 24}, Qt::white);
    AllKariTotal = makeLabel(w, QStringLiteral("AllKariTotal"), QString(), {756, 473, 108, 22}, totalsFont,
                             Qt::AlignRight, kBlack);
    Rectangle6 = makeRectangle(w, QStringLiteral("Rectangle6"), {880, 448, 142, 24}, QColor(216, 216, 216));
    KasiTotal = makeLabel(w, QStringLiteral("KasiTotal"), QString(), {890, 450, 120, 22}, totalsFont, Qt::AlignRight,
                          kBlack);
    Rectangle8 = makeRectangle(w, QStringLiteral("Rectangle8"), {739, 448, 142, 24}, QColor(216, 216, 216));
    KariTotal = makeLabel(w, QStringLiteral("KariTotal"), QString(), {756, 450, 108, 22}, totalsFont, Qt::AlignRight,
                          kBlack);

    MainButton = new CellButton(w);
    MainButton->setObjectName(QStringLiteral("MainButton"));
    MainButton->setGeometry(20, 507, 1074, 408);
    MainButton->setFocusPolicy(Qt::NoFocus);

    KamokuName = makeLabel(w, QStringLiteral("KamokuName"), QString(), {20, 16, 305, 34}, systemFont(24),
                           Qt::AlignLeft, kBlack);

    // The division selector lies above the content area: nobody sees or changes it.
    PopupMenu1 = new QComboBox(w);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setGeometry(234, -56, 128, 32);
    PopupMenu1->addItems({QStringLiteral("全体"), QStringLiteral("彩陶舎"), QStringLiteral("System"),
                          QStringLiteral("Fishing"), QStringLiteral("管理")});
    PopupMenu1->setCurrentIndex(0);

    Rectangle10 = makeRectangle(w, QStringLiteral("Rectangle10"), {629, 14, 61, 32}, QColor(89, 89, 89));
    Rectangle10->setCursor(Qt::PointingHandCursor);
    Label1 = makeLabel(w, QStringLiteral("Label1"), QStringLiteral("変更"), {634, 19, 52, 23}, systemFont(16),
                       Qt::AlignHCenter, Qt::white);
    // A press on the caption is a press on the box.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    StaticText1 = makeLabel(w, QStringLiteral("StaticText1"), QStringLiteral("累　　計"), {565, 471, 160, 24},
                            systemFont(16), Qt::AlignRight, kGreyText);
    StaticText5 = makeLabel(w, QStringLiteral("StaticText5"), QStringLiteral("当月合計"), {565, 448, 160, 24},
                            systemFont(16), Qt::AlignRight, kGreyText);

    connect(PushButton2, &QPushButton::clicked, this, &Mototyou::PushButton2_Pressed);
    connect(PushButton1, &QPushButton::clicked, this, &Mototyou::PushButton1_Pressed);
    connect(MainList, &aList::MouseWheel, this, [this](int deltaY) { MainList_MouseWheel(0, 0, 0, deltaY); });
    connect(MainListScrollBar, &QScrollBar::valueChanged, this, &Mototyou::MainListScrollBar_ValueChanged);
    connect(MainButton, &CellButton::MouseClick, this, &Mototyou::MainButton_MouseClick);
    connect(Rectangle10, &RectangleShape::MouseDown, this, &Mototyou::Rectangle10_MouseDown);

    // AddMenuHandlers: the three commands this window answers.
    Menu* menu = Menu::Instance();
    connect(menu->Entry(QStringLiteral("AppleU")), &QAction::triggered, this, &Mototyou::_AppleU_Action);
    connect(menu->Entry(QStringLiteral("Print")), &QAction::triggered, this, &Mototyou::_Print_Action);
    connect(menu->Entry(QStringLiteral("FilePageSetup")), &QAction::triggered, this, &Mototyou::_FilePageSetup_Action);
    for (QMenu* m : menu->findChildren<QMenu*>())
        connect(m, &QMenu::aboutToShow, this, &Mototyou::Event_MenuBarSelected);

    setFixedSize(sizeHint()); // not resizable: the layout is drawn in pixels
}

void Mototyou::Event_Opening() {
    // 1. Centre on the main screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(static_cast<int>(std::trunc(s.width() / 2.0 - width() / 2.0)),
             static_cast<int>(std::trunc(s.height() / 2.0 - height() / 2.0)));
    }
    // 2. The data folder.
    if (m_dataFolder.isEmpty()) {
        Grobal::gBasicPath = ledger::DataFolderForProgram(QCoreApplication::applicationFilePath());
    } else {
        Grobal::gBasicPath = m_dataFolder.endsWith(QLatin1Char('/')) ? m_dataFolder : m_dataFolder + QLatin1Char('/');
    }
    // 3. The settings folder.
    FunctionM::MakeFolder(Grobal::gBasicPath + QStringLiteral("設定"));
    // 4. The saved page setup, when there is one; a file that cannot be one is said so.
    QString pageSetupProblem;
    PrintSettings::Load(Grobal::gBasicPath, Grobal::gPrintSettings, &pageSetupProblem);
    if (!pageSetupProblem.isEmpty())
        QMessageBox::warning(this, windowTitle(), pageSetupProblem);
    // 5. The version text.
    Grobal::gVersionString = Grobal::VersionString();
    // 6. Today's month.
    const QDate today = MonthCalendarClass::today();
    DateField->setText(QString::number(today.year()) + QStringLiteral("年") + FunctionM::ZeroSup(today.month(), 2) +
                       QStringLiteral("月現在"));
    // 7. The grid.
    MainList->ColumnCount = 8;
    MainList->RowCount = 11;
    MainList->ColumnWidths(QStringLiteral("5,12,1,29,6,13,13,13"));
    MainList->ColumnHeaders(QStringLiteral("日付,科目,,摘　　　要,,借方,貸方,残高"));
    MainList->ColumnMasks(QStringLiteral("@,@,@,@,@,@,@"));
    MainList->DrawUp(QStringLiteral("r0,l,l,l,l,l,r0"));
    MainList->TextField = MainListField;
    MainList->ScrollBar = MainListScrollBar;
    MainList->EditMode = 1;
    MainList->GetReady();
    // 8. The account buttons.
    MainButton->ColCount = 9;
    MainButton->RowCount = 15;
    MainButton->TextFont = QStringLiteral("アニト-Ｌ等幅");
    MainButton->TextSize = 18;
    MainButton->CellWidth = static_cast<qint64>(std::trunc(MainButton->width() / double(MainButton->ColCount)));
    MainButton->CellHeight = static_cast<qint64>(std::trunc(MainButton->height() / double(MainButton->RowCount)));
    MainButton->ButtonType = 1;
    MainButton->BadName = QStringLiteral("***");
    // 9. The chart of accounts.
    ReadKamoku();
    // 10. All divisions.
    PopupMenu1->setCurrentIndex(0);
    // 11. The row cursor.
    MainList->MoveCell(1, 1);
    // 12. The editor out of sight.
    MainListField->move(MainListField->x(), -100);
    Event_MenuBarSelected();
    // 13. The month comes first.
    if (pickMonthAtOpening)
        ShowMonthPicker();
}

bool Mototyou::ShowLedgerOf(const QString& monthText, const QString& accountName) {
    SetDateFieldText(monthText);
    MainListClear();
    if (accountName.isEmpty())
        return true;
    for (int c = 1; c <= MainButton->ColCount; ++c)
        for (int r = 1; r <= MainButton->RowCount; ++r)
            if (MainButton->ButtonName.at(c, r) == accountName && accountName != MainButton->BadName) {
                MainButton_MouseClick(c, r);
                return true;
            }
    return false;
}

void Mototyou::ShowMonthPicker() {
    CalendarWindow picker(*this);
    picker.exec();
}

void Mototyou::PushButton2_Pressed() {
    // The print dialog is modal, so the grid cannot change while it reads it.
    PrintMenu menu(PrintSourceOfWindow(), this);
    menu.exec();
}

PrintSource Mototyou::PrintSourceOfWindow() const {
    PrintSource source;
    source.basicPath = Grobal::gBasicPath;
    source.monthText = DateField->text();
    source.displayedAccount = KamokuName->text();
    source.displayedCell = &MainList->Cell;
    source.displayedTotals = {KariTotal->text(), KasiTotal->text(), AllKariTotal->text(), AllKasiTotal->text()};
    source.ButtonName = &MainButton->ButtonName;
    source.ButtonColor = &MainButton->ButtonColor;
    source.ColCount = MainButton->ColCount;
    source.RowCount = MainButton->RowCount;
    source.BadName = MainButton->BadName;
    source.divisionIndex = PopupMenu1->currentIndex();
    source.divisionName = PopupMenu1->currentText();
    return source;
}

void Mototyou::PushButton1_Pressed() { QCoreApplication::quit(); }

bool Mototyou::MainList_MouseWheel(int, int, int, int deltaY) {
    MainListScrollBar->setValue(MainListScrollBar->value() + deltaY);
    return false;
}

void Mototyou::MainListScrollBar_ValueChanged() {
    MainList->TopIndex = MainListScrollBar->value();
    MainListField->setEnabled(false);
    MainList->aListRefresh();
}

void Mototyou::MainButton_MouseClick(qint64 col, qint64 row) {
    const QString name = MainButton->ButtonName.at(static_cast<int>(col), static_cast<int>(row));
    const qint64 color = MainButton->ButtonColor.at(static_cast<int>(col), static_cast<int>(row));
    KamokuName->setText(name);
    KamokuName->update();
    MainListClear();
    ReadTransfer(DateField->text(), name, color, PopupMenu1->currentIndex());
    ReadAccount(name, PopupMenu1->currentIndex());
    DataSort(color);
    MainList->aListRefresh();
    WidenScrollRange();
    MainListScrollBar->setValue(0); // pinned to the minimum: the list shows its first row
}

// Every line of a long ledger can be brought into view: the last row may
// become the last visible line.
void Mototyou::WidenScrollRange() {
    const int lastRow = MainList->Cell.usedRows();
    const int visibleAfterTop = static_cast<int>(std::max<qint64>(MainList->RowCount, 0));
    MainListScrollBar->setMaximum(std::max(kScrollMaximum, lastRow - visibleAfterTop));
}

bool Mototyou::Rectangle10_MouseDown(int, int) {
    ShowMonthPicker();
    return false;
}

void Mototyou::Event_MenuBarSelected() {
    Menu* menu = Menu::Instance();
    for (const char* name : {"AppleU", "FilePageSetup", "Print"})
        if (QAction* a = menu->Entry(QString::fromLatin1(name)))
            a->setEnabled(true);
}

bool Mototyou::_AppleU_Action() {
    auto* about = new AboutWindow(windowTitle());
    about->show();
    return false;
}

bool Mototyou::_Print_Action() {
    PushButton2_Pressed();
    return false;
}

bool Mototyou::_FilePageSetup_Action() {
    PrintSettings::FilePageSetup(Grobal::gBasicPath);
    return false;
}

void Mototyou::MainListClear() {
    ledger::ClearLedgerTables(MainList->Cell, Grobal::gFileReadRecord);
    MainList->aListRefresh();
    KariTotal->setText(QString());
    KasiTotal->setText(QString());
    AllKariTotal->setText(QString());
    AllKasiTotal->setText(QString());
    MainListScrollBar->setMaximum(kScrollMaximum); // an empty list scrolls over the design range
}

void Mototyou::ReadTransfer(const QString& monthText, const QString& accountName, qint64 colorCode, int division) {
    ledger::ReadTransfer(Grobal::gBasicPath, monthText, accountName, colorCode, division,
                         PopupMenu1->itemText(division), MainList->Cell);
}

void Mototyou::ReadAccount(const QString& accountName, int division) {
    ledger::ReadAccount(Grobal::gBasicPath, DateField->text(), accountName, division, Grobal::gFileReadRecord);
}

void Mototyou::ReadKamoku() {
    ledger::ReadKamoku(Grobal::gBasicPath, static_cast<int>(MainButton->ColCount),
                       static_cast<int>(MainButton->RowCount), MainButton->ButtonName, MainButton->ButtonColor);
    MainButton->update();
}

void Mototyou::DataSort(qint64 colorCode) {
    ledger::LedgerTotals totals;
    ledger::DataSort(colorCode, Grobal::gFileReadRecord, MainList->Cell, totals);
    KariTotal->setText(totals.KariTotal);
    KasiTotal->setText(totals.KasiTotal);
    AllKariTotal->setText(totals.AllKariTotal);
    AllKasiTotal->setText(totals.AllKasiTotal);
}

QString Mototyou::DateFieldText() const { return DateField->text(); }
void Mototyou::SetDateFieldText(const QString& text) { DateField->setText(text); }
void Mototyou::RefreshMainList() { MainList->aListRefresh(); }
void Mototyou::SetScrollBarValue(int value) { MainListScrollBar->setValue(value); }
void Mototyou::RequestRepaint() { update(); }
