#include "Mototyou.h"

#include "AboutWindow.h"
#include "AmountCells.h"
#include "ArchiveDialog.h"
#include "BooksWatcher.h"
#include "Canvas.h"
#include "CellButton.h"
#include "CompanyDialog.h"
#include "DataFolder.h"
#include "ExportDialog.h"
#include "FilePageSetup.h"
#include "FunctionM.h"
#include "Grobal.h"
#include "JournalWindow.h"
#include "LedgerScrollBarStyle.h"
#include "Menu.h"
#include "Month.h"
#include "MonthCalendarClass.h"
#include "MonthViews.h"
#include "PageStyle.h"
#include "PeriodLedgerWindow.h"
#include "PrintMenu.h"
#include "PrintSettings.h"
#include "RectangleShape.h"
#include "ScreenFit.h"
#include "SearchWindow.h"
#include "StatementsWindow.h"
#include "TrendWindow.h"
#include "UsageWindow.h"
#include "UserSettings.h"
#include "ViewWindow.h"
#include "aList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreyText(89, 89, 89);
// Lines of a ledger the grid was designed for; a longer one is painted before it is all written.
const int kDesignRows = 2000;

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                 const QFont& font, Qt::Alignment alignment, const QColor& color) {
    auto* label = new Label(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

RectangleShape* makeRectangle(QWidget* parent, const QString& name, const QRect& geometry,
                              const QColor& fill) {
    auto* r = new RectangleShape(kBlack, fill, parent);
    r->setObjectName(name);
    r->setGeometry(geometry);
    return r;
}

QFont systemFont(int size) {
    return ResolveFont(QStringLiteral("System"), size, false);
}

} // namespace

Mototyou::Mototyou(const QString& dataFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_dataFolder(dataFolder), m_session(new ledger::LedgerSession(this)) {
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
    DateField = makeLabel(w, QStringLiteral("DateField"), ledger::LedgerSession::NoMonthLabel(),
                          {431, 16, 196, 26}, systemFont(24), Qt::AlignLeft, kBlack);

    PushButton2 = new QPushButton(QStringLiteral("印刷(&P)"), w);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(826, 14, 128, 36);
    PushButton2->setFont(systemFont(18));
    PushButton1 = new QPushButton(QStringLiteral("終了(&X)"), w);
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
    MainListScrollBar->setTracking(false);              // the list follows when the thumb is let go
    MainListScrollBar->setFocusPolicy(Qt::StrongFocus); // the keys scroll the list
    // The list's stop in the Tab round: ↑ and ↓ there move the marked line.
    MainList->TakeRowKeysFrom(MainListScrollBar);
    auto* scrollBarStyle = new LedgerScrollBarStyle;
    scrollBarStyle->setParent(MainListScrollBar);
    MainListScrollBar->setStyle(scrollBarStyle);

    const QFont totalsFont = ResolveFont(QStringLiteral("Anito L-Mono"), 16, false);
    Rectangle2 = makeRectangle(w, QStringLiteral("Rectangle2"), {880, 471, 142, 24}, Qt::white);
    AllKasiTotal = makeLabel<AmountLabel>(w, QStringLiteral("AllKasiTotal"), QString(), {890, 473, 120, 22},
                                          totalsFont, Qt::AlignRight, kBlack);
    Rectangle4 = makeRectangle(w, QStringLiteral("Rectangle4"), {739, 471, 142, 24}, Qt::white);
    AllKariTotal = makeLabel<AmountLabel>(w, QStringLiteral("AllKariTotal"), QString(), {756, 473, 108, 22},
                                          totalsFont, Qt::AlignRight, kBlack);
    Rectangle6 = makeRectangle(w, QStringLiteral("Rectangle6"), {880, 448, 142, 24}, QColor(216, 216, 216));
    KasiTotal = makeLabel<AmountLabel>(w, QStringLiteral("KasiTotal"), QString(), {890, 450, 120, 22},
                                       totalsFont, Qt::AlignRight, kBlack);
    Rectangle8 = makeRectangle(w, QStringLiteral("Rectangle8"), {739, 448, 142, 24}, QColor(216, 216, 216));
    KariTotal = makeLabel<AmountLabel>(w, QStringLiteral("KariTotal"), QString(), {756, 450, 108, 22},
                                       totalsFont, Qt::AlignRight, kBlack);

    MainButton = new CellButton(w);
    MainButton->setObjectName(QStringLiteral("MainButton"));
    MainButton->setGeometry(20, 507, 1074, 408);
    MainButton->setFocusPolicy(Qt::StrongFocus); // arrows, Return and Space choose the account

    KamokuName = makeLabel(w, QStringLiteral("KamokuName"), QString(), {20, 16, 305, 34}, systemFont(24),
                           Qt::AlignLeft, kBlack);

    // The division selector lies above the content area: nobody sees or changes it.
    // It takes no focus and no input at all, or Tab and an arrow key would
    // silently filter every ledger and print to one division.
    PopupMenu1 = new QComboBox(w);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setGeometry(234, -56, 128, 32);
    PopupMenu1->addItems({QStringLiteral("全体"), QStringLiteral("彩陶舎"), QStringLiteral("System"),
                          QStringLiteral("Fishing"), QStringLiteral("管理")});
    PopupMenu1->setCurrentIndex(0);
    PopupMenu1->setFocusPolicy(Qt::NoFocus);
    PopupMenu1->setEnabled(false);
    PopupMenu1->setVisible(false); // nor read by a screen reader

    Rectangle10 = makeRectangle(w, QStringLiteral("Rectangle10"), {629, 14, 61, 32}, QColor(89, 89, 89));
    Rectangle10->setCursor(Qt::PointingHandCursor);
    Rectangle10->setFocusPolicy(Qt::TabFocus); // Space or Return opens the month picker
    Rectangle10->setToolTip(QStringLiteral("月を変更 (Ctrl+M)"));
    Label1 = makeLabel(w, QStringLiteral("Label1"), QStringLiteral("変更"), {634, 19, 52, 23}, systemFont(16),
                       Qt::AlignHCenter, Qt::white);
    // A press on the caption is a press on the box.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    StaticText1 = makeLabel(w, QStringLiteral("StaticText1"), QStringLiteral("累　　計"), {565, 471, 160, 24},
                            systemFont(16), Qt::AlignRight, kGreyText);
    StaticText5 = makeLabel(w, QStringLiteral("StaticText5"), QStringLiteral("当月合計"), {565, 448, 160, 24},
                            systemFont(16), Qt::AlignRight, kGreyText);
    DataFolderNotice = makeLabel(w, QStringLiteral("DataFolderNotice"), QString(), {20, 507, 1074, 408},
                                 systemFont(24), Qt::AlignHCenter, kGreyText);
    DataFolderNotice->setWordWrap(true);
    DataFolderNotice->setVisible(false);

    // Names for a screen reader where a control shows no text of its own.
    content->setAccessibleName(QStringLiteral("総勘定元帳"));
    MainButton->setAccessibleName(QStringLiteral("勘定科目"));
    MainListScrollBar->setAccessibleName(QStringLiteral("元帳のスクロール"));
    MainListField->setAccessibleName(QStringLiteral("元帳のセル"));
    PopupMenu1->setAccessibleName(QStringLiteral("部門"));
    Rectangle10->setAccessibleName(QStringLiteral("変更"));
    Rectangle10->setAccessibleDescription(QStringLiteral("月を変更 (Ctrl+M)"));
    Label1->setAccessibleName(QStringLiteral("変更"));
    Rectangle9->setAccessibleName(QStringLiteral("表示中の月"));
    UpdateReadings();

    connect(PushButton2, &QPushButton::clicked, this, &Mototyou::PushButton2_Pressed);
    connect(PushButton1, &QPushButton::clicked, this, &Mototyou::PushButton1_Pressed);
    connect(MainList, &aList::MouseWheel, this, [this](int deltaY) { MainList_MouseWheel(0, 0, 0, deltaY); });
    connect(MainListScrollBar, &QScrollBar::valueChanged, this, &Mototyou::MainListScrollBar_ValueChanged);
    connect(MainButton, &CellButton::MouseClick, this, &Mototyou::MainButton_MouseClick);
    connect(Rectangle10, &RectangleShape::MouseDown, this, &Mototyou::Rectangle10_MouseDown);
    connect(Rectangle10, &RectangleShape::KeyActivated, this, [this] { Rectangle10_MouseDown(0, 0); });
    auto* changeMonth = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
    connect(changeMonth, &QShortcut::activated, this, [this] { Rectangle10_MouseDown(0, 0); });

    // The keyboard's round: the accounts, the list, 変更, 印刷, 終了.
    setTabOrder(MainButton, MainListScrollBar);
    setTabOrder(MainListScrollBar, Rectangle10);
    setTabOrder(Rectangle10, PushButton2);
    setTabOrder(PushButton2, PushButton1);
    MainButton->setFocus();

    // AddMenuHandlers: the three commands this window answers.
    Menu* menu = Menu::Instance();
    connect(menu->Entry(QStringLiteral("AppleU")), &QAction::triggered, this, &Mototyou::_AppleU_Action);
    connect(menu->Entry(QStringLiteral("Print")), &QAction::triggered, this, &Mototyou::_Print_Action);
    connect(menu->Entry(QStringLiteral("FilePageSetup")), &QAction::triggered, this,
            &Mototyou::_FilePageSetup_Action);
    connect(menu->Entry(QStringLiteral("CompanyInfo")), &QAction::triggered, this,
            [this] { OpenCompanyDialog(this, m_session->dataFolder()); });
    // The period ledger (on the account shown) and the year's archive start from the window's month.
    connect(menu->Entry(QStringLiteral("PeriodLedger")), &QAction::triggered, this, [this] {
        OpenPeriodLedgerWindow(this, m_session->dataFolder(), m_session->monthText(),
                               m_session->shownAccount());
    });
    connect(menu->Entry(QStringLiteral("Journal")), &QAction::triggered, this,
            [this] { OpenJournalWindow(this, m_session->dataFolder(), m_session->monthText()); });
    connect(menu->Entry(QStringLiteral("YearArchive")), &QAction::triggered, this,
            [this] { OpenArchiveDialog(this, m_session->dataFolder(), m_session->monthText()); });
    connect(menu->Entry(QStringLiteral("Export")), &QAction::triggered, this,
            [this] { OpenExportDialog(this, m_session->dataFolder(), m_session->monthText()); });
    connect(menu->Entry(QStringLiteral("Search")), &QAction::triggered, this, &Mototyou::_Search_Action);
    connect(menu->Entry(QStringLiteral("FileOpenData")), &QAction::triggered, this,
            &Mototyou::_FileOpenData_Action);
    // 再表示 (F5): the shown ledger built again from the books by hand.
    connect(menu->Entry(QStringLiteral("ViewReload")), &QAction::triggered, this,
            &Mototyou::RefreshShownLedger);
    connect(menu->Entry(QStringLiteral("HelpUsage")), &QAction::triggered, this, [this] {
        auto* usage = new UsageWindow(this);
        usage->setAttribute(Qt::WA_DeleteOnClose);
        usage->PlaceOver(this);
        usage->show();
    });
    connect(menu->Entry(QStringLiteral("EditCopy")), &QAction::triggered, this, &Mototyou::_EditCopy_Action);
    connect(menu->Entry(QStringLiteral("EditSelectAll")), &QAction::triggered, this,
            &Mototyou::_EditSelectAll_Action);
    for (QMenu* m : menu->findChildren<QMenu*>())
        connect(m, &QMenu::aboutToShow, this, &Mototyou::Event_MenuBarSelected);

    InstallMonthViews(*this); // 試算表, 帳簿チェック and the slip behind a ledger line
    InstallTrendWindow(*this);
    InstallStatementsWindow(*this);

    // The label shows the session's month.
    connect(m_session, &ledger::LedgerSession::monthChanged, this, [this] {
        DateField->setText(m_session->monthText());
        UpdateReadings();
    });
    // A file that is there but cannot be read is said once, naming it; the
    // ledger then shows what could be read.
    connect(m_session, &ledger::LedgerSession::booksProblem, this, [this](const QString& message) {
        if (showProblem)
            showProblem(message);
        else
            QMessageBox::warning(this, windowTitle(), message);
    });

    chooseFolder = [this](const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(this, caption, start);
    };
    showProblem = [this](const QString& message) { QMessageBox::warning(this, windowTitle(), message); };

    m_booksWatcher = new BooksWatcher(this);
    connect(m_booksWatcher, &BooksWatcher::BooksChanged, this, &Mototyou::RefreshShownLedger);

    setFixedSize(sizeHint()); // not resizable: the layout is drawn in pixels
    // Shrinks the layout on a screen too small for it.
    m_screenFit = new ScreenFit(this, content);
}

void Mototyou::Event_Opening() {
    // 1. Centre on the screen, shrunk to fit inside its free area when needed.
    m_screenFit->FitToScreen();
    // 2. The data folder. A settings file that cannot be one is said first:
    // the folder last chosen and the company are then the defaults.
    if (const QString problem = UserSettings::Problem(); !problem.isEmpty() && showProblem)
        showProblem(problem);
    SettleDataFolderAtOpening();
    // 3. The settings folder, in a folder of books only: a mistyped folder
    // is never made, and a folder that holds no books is left as it is.
    if (DataFolder::HoldsBooks(m_session->dataFolder()))
        FunctionM::MakeFolder(m_session->dataFolder() + QStringLiteral("設定"));
    // 4. The saved page setup, when there is one; a file that cannot be one is said so.
    if (!m_session->dataFolder().isEmpty()) {
        QString pageSetupProblem;
        PrintSettings::Load(m_session->dataFolder(), Grobal::gPrintSettings, &pageSetupProblem);
        if (!pageSetupProblem.isEmpty())
            QMessageBox::warning(this, windowTitle(), pageSetupProblem);
    }
    // The company and the page options the pages are printed with.
    PageStyle::SetCurrent(PageStyle::Saved(m_session->dataFolder()));
    // 5. The version text.
    Grobal::gVersionString = Grobal::VersionString();
    // 6. Today's month.
    const QDate today = MonthCalendarClass::today();
    m_session->setMonth(ledger::Month{today.year(), today.month()});
    // 7. The grid.
    MainList->ColumnCount = 8;
    MainList->RowCount = 11;
    // 部門 holds one digit but is as wide as its heading.
    MainList->ColumnWidths(QStringLiteral("5,12,4,29,6,13,13,13"));
    MainList->ColumnHeaders(QStringLiteral("日付,科目,部門,摘　　　要,摘要2,借方,貸方,残高"));
    MainList->ColumnMasks(QStringLiteral("@,@,@,@,@,@,@"));
    MainList->DrawUp(QStringLiteral("r0,l,l,l,l,l,r0"));
    KeepAmountsWhole(*MainList, {6, 7, 8});
    MarkOddAmounts(*MainList, {6, 7});
    MainList->TextField = MainListField;
    MainList->ScrollBar = MainListScrollBar;
    MainList->EditMode = 1;
    MainList->GetReady();
    // 8. The account buttons.
    MainButton->ColCount = 9;
    MainButton->RowCount = 15;
    MainButton->TextFont = QStringLiteral("アニト-Ｌ等幅");
    MainButton->TextSize = 18;
    MainButton->CellWidth = FunctionM::Trunc(MainButton->LayoutWidth() / double(MainButton->ColCount));
    MainButton->CellHeight = FunctionM::Trunc(MainButton->LayoutHeight() / double(MainButton->RowCount));
    MainButton->ButtonType = 1;
    MainButton->BadName = QStringLiteral("***");
    // 9. The chart of accounts (when there are books to read).
    if (!m_session->dataFolder().isEmpty())
        ReadKamoku();
    // 10. All divisions.
    PopupMenu1->setCurrentIndex(0);
    // 11. The row cursor.
    MainList->MoveCell(1, 1);
    // 12. The editor out of sight.
    MainListField->move(MainListField->x(), -100);
    Event_MenuBarSelected();
    AskForDataFolderAtOpening();
    WatchShownMonth();
    // 13. The month comes first.
    if (pickMonthAtOpening)
        ShowMonthPicker(false);
}

bool Mototyou::ShowLedgerOf(const QString& monthText, const QString& accountName) {
    SetDateFieldText(monthText);
    MainListClear();
    return accountName.isEmpty() || ShowAccountNamed(accountName);
}

bool Mototyou::ShowAccountNamed(const QString& accountName) {
    const std::optional<ledger::ChartAccount> account = m_session->chart().Find(accountName);
    if (!account)
        return false;
    MainButton_MouseClick(account->column, account->row);
    return true;
}

void Mototyou::ShowMonthPicker(bool change) {
    std::optional<QDate> shown;
    if (change) {
        const std::optional<ledger::Month>& month = m_session->month();
        shown = month ? QDate(month->year, month->month, 1) : MonthCalendarClass::today();
    }
    CalendarWindow picker(*this, nullptr, shown);
    // On the ledger window's screen, shrunk like it when the screen is small.
    ScreenFit fit(&picker, &picker);
    fit.FitToScreen(screen());
    if (isVisible())
        PlaceWindowOver(&picker, this);
    picker.exec();
    activateWindow(); // the keyboard carries on in the ledger window
}

void Mototyou::PushButton2_Pressed() {
    // Without a chart there is no account to print: said before any dialog opens.
    if (const QString problem =
            m_session->dataFolder().isEmpty() ? QString() : DataFolder::ChartProblem(m_session->dataFolder());
        !problem.isEmpty()) {
        showProblem(problem);
        return;
    }
    // The print dialog is modal, so the ledger on show cannot change while it prints it.
    PrintMenu menu(PrintRequestOfWindow(), this);
    menu.exec();
}

LedgerPrintRequest Mototyou::PrintRequestOfWindow() const {
    LedgerPrintRequest request;
    request.books = CurrentMonth();
    // The walk visits the window's buttons, as they are labelled.
    request.walk = ledger::WalkChart(MainButton->ButtonName, MainButton->ButtonColor,
                                     static_cast<int>(MainButton->ColCount),
                                     static_cast<int>(MainButton->RowCount), MainButton->BadName);
    request.shownAccount = m_session->shownAccount();
    if (m_session->ledgerShown())
        request.shownLedger = &m_session->shownLedger();
    return request;
}

void Mototyou::PushButton1_Pressed() {
    QCoreApplication::quit();
}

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
    MainListScrollBar->setValue(0); // pinned to the minimum: the list shows its first row
    ShowAccount(col, row, true);
}

void Mototyou::ShowAccount(qint64 col, qint64 row, bool linesInViewFirst) {
    const QString name = MainButton->ButtonName.at(static_cast<int>(col), static_cast<int>(row));
    const qint64 color = MainButton->ButtonColor.at(static_cast<int>(col), static_cast<int>(row));
    m_session->setShownAccount(name);
    KamokuName->setText(name);
    KamokuName->update();
    MainListClear();
    if (m_session->dataFolder().isEmpty())
        return; // no books open: nothing to read (and never the current folder's)
    ReadTransfer(m_session->monthText(), name, color, PopupMenu1->currentIndex());
    if (linesInViewFirst)
        PaintLinesInView(color);
    ReadAccount(name, PopupMenu1->currentIndex());
    DataSort(color);
    MainList->aListRefresh();
    WidenScrollRange();
    m_shownCol = col;
    m_shownRow = row;
}

// A ledger longer than the grid's design size is shown before its rows are
// all written: the lines in view, the totals and the scroll range are
// painted at once, and DataSort then writes every row (those in view again,
// the same texts). The list shows its first row.
void Mototyou::PaintLinesInView(qint64 colorCode) {
    const ledger::AccountLedger& ledger = m_session->showLedgerOnSide(colorCode);
    if (ledger.lineCount() <= kDesignRows || MainList->TopIndex != 1)
        return;
    // Before the first paint the line pitch is not known yet, and LinesInView counts high.
    const auto inView =
        static_cast<std::ptrdiff_t>(std::max<qint64>(MainList->RowCount, MainList->LinesInView()) + 1);
    ledger::AccountLedger head;
    head.lines.assign(ledger.lines.begin(),
                      ledger.lines.begin() + std::min<std::ptrdiff_t>(inView, ledger.lineCount()));
    head.debitTotal = ledger.debitTotal;
    head.creditTotal = ledger.creditTotal;
    head.cumulativeDebit = ledger.cumulativeDebit;
    head.cumulativeCredit = ledger.cumulativeCredit;
    ledger::LedgerTotals totals;
    ledger::FillLedgerRows(head, MainList->Cell, totals);
    MainList->Cell.setUsedRows(ledger.lineCount() + 1);
    KariTotal->setText(totals.KariTotal);
    KasiTotal->setText(totals.KasiTotal);
    AllKariTotal->setText(totals.AllKariTotal);
    AllKasiTotal->setText(totals.AllKasiTotal);
    WidenScrollRange();
    MainList->repaint(); // and whatever else of the window waits to be painted
}

void Mototyou::RefreshShownLedger() {
    if (m_shownCol == 0)
        return; // an empty list waits for a click
    int top = MainListScrollBar->value();
    // The marked line stays marked where the new ledger still holds it.
    const qint64 marked = MainList->ClickPosY;
    const std::optional<ledger::SlipRef> markedLine =
        marked >= 1 && static_cast<size_t>(marked) < m_rowSources.size()
            ? std::optional(m_rowSources[static_cast<size_t>(marked)])
            : std::nullopt;
    ShowAccount(m_shownCol, m_shownRow);
    if (markedLine && marked == 1)
        MainList->ClickPosY = 1; // the carried-forward row
    else if (markedLine)
        for (size_t row = 2; row < m_rowSources.size(); ++row)
            if (m_rowSources[row] == *markedLine) {
                MainList->ClickPosY = static_cast<qint64>(row);
                break;
            }
    // Past the end of a shorter ledger, the list comes back to show its end.
    const int lastRow = MainList->Cell.usedRows();
    if (top > lastRow)
        top = std::max(1, lastRow - static_cast<int>(MainList->RowCount));
    MainListScrollBar->setValue(std::min(top, MainListScrollBar->maximum()));
    MainList->TopIndex = MainListScrollBar->value();
    MainList->aListRefresh();
}

void Mototyou::WatchShownMonth() {
    m_booksWatcher->Watch(m_session->dataFolder(), m_session->monthText());
}

void Mototyou::keyPressEvent(QKeyEvent* event) {
    static const std::pair<int, QAbstractSlider::SliderAction> keys[] = {
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [key, action] : keys)
        if (event->key() == key && event->modifiers() == Qt::NoModifier) {
            MainListScrollBar->triggerAction(action);
            return event->accept();
        }
    QMainWindow::keyPressEvent(event);
}

// The list scrolls until its last row is the last visible line, and no
// further: a short ledger never scrolls into empty rows.
void Mototyou::WidenScrollRange() {
    const int lastRow = MainList->Cell.usedRows();
    const int visibleAfterTop = static_cast<int>(std::max<qint64>(MainList->RowCount, 0));
    MainListScrollBar->setMaximum(std::max(1, lastRow - visibleAfterTop));
}

bool Mototyou::Rectangle10_MouseDown(int, int) {
    ShowMonthPicker(true);
    return false;
}

void Mototyou::Event_MenuBarSelected() {
    Menu* menu = Menu::Instance();
    for (const char* name :
         {"AppleU", "CompanyInfo", "FilePageSetup", "Print", "PeriodLedger", "Journal", "YearArchive",
          "Export", "Search", "FileOpenData", "EditCopy", "EditSelectAll", "ViewReload", "HelpUsage"})
        if (QAction* a = menu->Entry(QString::fromLatin1(name)))
            a->setEnabled(true);
}

bool Mototyou::_AppleU_Action() {
    auto* about = new AboutWindow(windowTitle());
    PlaceWindowOver(about, this);
    about->show();
    return false;
}

bool Mototyou::_EditCopy_Action() {
    // Nothing marked: nothing to copy, and the clipboard keeps what it had.
    if (!MainList->CopyMarkedRows())
        QApplication::beep();
    return false;
}

bool Mototyou::_EditSelectAll_Action() {
    if (!MainList->MarkAllRows())
        QApplication::beep();
    return false;
}

bool Mototyou::_Print_Action() {
    PushButton2_Pressed();
    return false;
}

bool Mototyou::_FilePageSetup_Action() {
    PrintSettings::FilePageSetup(m_session->dataFolder());
    return false;
}

bool Mototyou::_Search_Action() {
    if (!m_searchWindow) {
        m_searchWindow = new SearchWindow(m_session->dataFolder(), m_session->monthText(), this);
        m_searchWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_searchWindow->showInLedger = [this](const QString& month, const QString& account,
                                              ledger::SlipRef line) {
            return ShowLedgerLine(month, account, line);
        };
    }
    if (!m_searchWindow->isVisible())
        m_searchWindow->PlaceOver(this); // over the ledger window wherever it is now
    m_searchWindow->show();
    m_searchWindow->raise();
    m_searchWindow->activateWindow();
    return false;
}

bool Mototyou::ShowLedgerLine(const QString& monthText, const QString& accountName, ledger::SlipRef line) {
    if (!m_session->chart().Find(accountName))
        return false;
    SetDateFieldText(monthText); // the books watched are the new month's too
    ShowAccountNamed(accountName);
    for (size_t row = 1; row < m_rowSources.size(); ++row)
        if (m_rowSources[row] == line) {
            MainList->ClickPosY = static_cast<qint64>(row);
            // A few lines of context above the marked one.
            MainListScrollBar->setValue(std::max(MainListScrollBar->minimum(), static_cast<int>(row) - 3));
            break;
        }
    MainList->aListRefresh();
    raise();
    activateWindow();
    return true;
}

// ---- the data folder ----

// Decides the folder; one that cannot be opened is asked for at the end of
// the opening, over a window that is already laid out.
void Mototyou::SettleDataFolderAtOpening() {
    const DataFolder::Choice choice =
        DataFolder::ForOpening(m_dataFolder, m_dataFolder.isEmpty() ? DataFolder::Saved() : QString(),
                               FunctionM::DataFolderForProgram(QCoreApplication::applicationFilePath()));
    m_openingChoice = choice;
    // Never made: a mistyped folder would become an empty set of books.
    m_session->setDataFolder(choice.state == DataFolder::State::Missing ? QString() : choice.path);
    if (choice.state == DataFolder::State::NoChart || choice.state == DataFolder::State::Books)
        ShowNotice(DataFolder::ChartProblem(choice.path));
}

void Mototyou::AskForDataFolderAtOpening() {
    const DataFolder::State state = m_openingChoice.state;
    if (state != DataFolder::State::Missing && state != DataFolder::State::NotChosen)
        return;
    QString start = QDir::homePath();
    if (state == DataFolder::State::Missing) {
        const QString missing = QDir::cleanPath(m_openingChoice.path);
        showProblem(
            QStringLiteral("データフォルダが見つかりません: %1").arg(QDir::toNativeSeparators(missing)));
        // The dialog opens where the mistyped folder would have been.
        for (QString above = QFileInfo(missing).path();; above = QFileInfo(above).path()) {
            if (QFileInfo(above).isDir()) {
                start = above;
                break;
            }
            if (above == QFileInfo(above).path())
                break; // the root: nothing above exists
        }
    }
    if (!AskForDataFolder(start))
        ShowNotice(QStringLiteral(
            "データフォルダが選ばれていません\nファイル → データフォルダを開く... で選んでください"));
}

bool Mototyou::AskForDataFolder(const QString& start) {
    const QString folder = chooseFolder(QStringLiteral("データフォルダを選んでください"), start);
    if (folder.isEmpty())
        return false;
    OpenDataFolder(folder, true);
    return true;
}

bool Mototyou::_FileOpenData_Action() {
    AskForDataFolder(m_session->dataFolder().isEmpty() ? QDir::homePath() : m_session->dataFolder());
    return false;
}

void Mototyou::OpenDataFolder(const QString& folder, bool remember) {
    const QString basic = DataFolder::Normalised(folder);
    const DataFolder::State state = DataFolder::StateOf(basic);
    if (state == DataFolder::State::Missing) {
        showProblem(QStringLiteral("データフォルダが見つかりません: %1")
                        .arg(QDir::toNativeSeparators(QDir::cleanPath(basic))));
        return;
    }
    m_session->setDataFolder(basic);
    // Only a folder of books gets a settings folder and is kept for the next
    // run: a folder picked by mistake is left untouched and forgotten.
    const bool books = DataFolder::HoldsBooks(basic);
    if (books)
        FunctionM::MakeFolder(basic + QStringLiteral("設定"));
    // This folder's page setup, or the platform's when it has none.
    Grobal::gPrintSettings.clear();
    PrintSettings::Load(basic, Grobal::gPrintSettings);
    PageStyle::SetCurrent(PageStyle::Saved(basic));
    if (remember && books)
        DataFolder::Save(basic);

    // A new chart: every button empty and up, then filled from the chart.
    MainButton->ButtonName.clear(0, MainButton->ButtonName.rowBound(), 0, MainButton->ButtonName.colBound());
    MainButton->ButtonColor.clear(0, MainButton->ButtonColor.rowBound(), 0,
                                  MainButton->ButtonColor.colBound());
    MainButton->ResetPresses();
    if (MainButton->ColCount > 0)
        ReadKamoku();
    m_session->setShownAccount(QString());
    KamokuName->setText(QString());
    MainListClear();
    MainListScrollBar->setValue(1);
    ShowNotice(DataFolder::ChartProblem(basic));
    WatchShownMonth();
}

// The notice takes the place of the account buttons; an empty text gives
// the buttons back.
void Mototyou::ShowNotice(const QString& text) {
    DataFolderNotice->setText(text);
    DataFolderNotice->setVisible(!text.isEmpty());
    MainButton->setVisible(text.isEmpty());
}

void Mototyou::MainListClear() {
    m_shownCol = m_shownRow = 0;
    m_session->clearShownLedger();
    MainList->Cell.clear(1, MainList->Cell.rowBound(), 1, 8);
    MainList->Cell.setUsedRows(0);
    MainList->ClickPosY = 0; // no line of the emptied list stays marked
    m_rowSources.clear();
    MainList->aListRefresh();
    KariTotal->setText(QString());
    KasiTotal->setText(QString());
    AllKariTotal->setText(QString());
    AllKasiTotal->setText(QString());
    MainListScrollBar->setMaximum(kScrollMaximum); // an empty list scrolls over the design range
    MainList->RowsChanged();
    UpdateReadings();
}

std::shared_ptr<const ledger::ParsedMonth> Mototyou::CurrentMonth() const {
    return monthOf(m_session->monthText(), PopupMenu1->currentIndex());
}

std::shared_ptr<const ledger::ParsedMonth> Mototyou::monthOf(const QString& monthText, int division) const {
    return m_session->books(monthText, division, PopupMenu1->itemText(division));
}

void Mototyou::ReadTransfer(const QString& monthText, const QString& accountName, qint64 colorCode,
                            int division) {
    // The ledger is built once, here; the month is the cache's, so a changed
    // file gives a new month and a new ledger.
    ledger::FillCarriedRow(m_session->showLedger(monthOf(monthText, division), accountName, colorCode),
                           MainList->Cell);
}

void Mototyou::ReadAccount(const QString& accountName, int division) {
    // The rows do not depend on the account's side: a ledger of the same
    // month and account serves whatever side it was built for.
    m_session->showLedger(monthOf(m_session->monthText(), division), accountName);
}

void Mototyou::ReadKamoku() {
    ledger::ReadKamoku(m_session->dataFolder(), static_cast<int>(MainButton->ColCount),
                       static_cast<int>(MainButton->RowCount), MainButton->ButtonName,
                       MainButton->ButtonColor);
    m_session->reloadChart(); // the accounts looked up by name are the buttons' accounts
    MainButton->update();
}

void Mototyou::DataSort(qint64 colorCode) {
    ledger::LedgerTotals totals;
    ledger::FillLedgerRows(m_session->showLedgerOnSide(colorCode), MainList->Cell, totals, &m_rowSources);
    KariTotal->setText(totals.KariTotal);
    KasiTotal->setText(totals.KasiTotal);
    AllKariTotal->setText(totals.AllKariTotal);
    AllKasiTotal->setText(totals.AllKasiTotal);
    MainList->RowsChanged();
    UpdateReadings();
}

void Mototyou::UpdateReadings() {
    const std::optional<ledger::Month>& month = m_session->month();
    const QString monthName =
        month ? QStringLiteral("%1年%2月").arg(month->year).arg(month->month, 2, 10, QLatin1Char('0'))
              : QString();
    const QString account = m_session->shownAccount();
    QStringList listName;
    if (!account.isEmpty())
        listName << account;
    listName << monthName + QStringLiteral("の元帳");
    MainList->setAccessibleName(listName.join(QLatin1Char(' ')).trimmed());
    KamokuName->setAccessibleName(account.isEmpty() ? QStringLiteral("科目が選ばれていません") : account);
    // 「当月合計 借方 121,900 貸方 199,880」: the caption reads the row it captions.
    auto reading = [](const QString& caption, const QLabel* debit, const QLabel* credit) {
        auto amount = [](const QLabel* l) {
            return l->text().isEmpty() ? QStringLiteral("なし") : l->text();
        };
        return QStringLiteral("%1 借方 %2 貸方 %3").arg(caption, amount(debit), amount(credit));
    };
    StaticText5->setAccessibleName(reading(QStringLiteral("当月合計"), KariTotal, KasiTotal));
    StaticText1->setAccessibleName(reading(QStringLiteral("累計"), AllKariTotal, AllKasiTotal));
    const std::pair<QLabel*, QString> boxes[] = {{KariTotal, QStringLiteral("当月合計 借方")},
                                                 {KasiTotal, QStringLiteral("当月合計 貸方")},
                                                 {AllKariTotal, QStringLiteral("累計 借方")},
                                                 {AllKasiTotal, QStringLiteral("累計 貸方")}};
    for (const auto& [label, caption] : boxes)
        label->setAccessibleName(caption);
    const std::pair<RectangleShape*, QLabel*> frames[] = {{Rectangle8, KariTotal},
                                                          {Rectangle6, KasiTotal},
                                                          {Rectangle4, AllKariTotal},
                                                          {Rectangle2, AllKasiTotal}};
    for (const auto& [frame, label] : frames)
        frame->setAccessibleName(QStringLiteral("%1 %2").arg(
            label->accessibleName(), label->text().isEmpty() ? QStringLiteral("なし") : label->text()));
}

QString Mototyou::DateFieldText() const {
    return m_session->monthText();
}
void Mototyou::SetDateFieldText(const QString& text) {
    m_session->setMonth(ledger::Month::FromLabel(text));
    WatchShownMonth();
}
void Mototyou::RefreshMainList() {
    MainList->aListRefresh();
}
void Mototyou::SetScrollBarValue(int value) {
    MainListScrollBar->setValue(value);
}
void Mototyou::RequestRepaint() {
    update();
}
