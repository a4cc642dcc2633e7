#pragma once
// 総勘定元帳: the ledger window. The account buttons choose the account, the
// month label with its 変更 box the month; the grid lists the account's
// ledger lines and the four labels the month's and the cumulative totals.
// The ledger operations are thin calls into the ledger library on this
// window's tables.
//
// Beyond the layout: the window shrinks to fit small screens (ScreenFit),
// everything can be done from the keyboard, the data folder can be chosen
// (ファイル → データフォルダを開く...) and is kept between runs, and the shown
// ledger follows the books when the slip-entry program writes the month.

#include "CalendarWindow.h"
#include "DataFolder.h"
#include "Ledger.h"
#include "LedgerSession.h"
#include "PrintJob.h"

#include <QMainWindow>
#include <QSet>

#include <QPointer>
#include <functional>

class AboutWindow;
class BooksWatcher;
class CellButton;
class ScreenFit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class RectangleShape;
class SearchWindow;
class aList;

class Mototyou : public QMainWindow, public CalendarHost {
    Q_OBJECT

  public:
    // dataFolder: the data folder to open; empty means the folder of the program.
    explicit Mototyou(const QString& dataFolder = QString(), QWidget* parent = nullptr);

    // The opening sequence; ends with the modal month picker unless
    // pickMonthAtOpening is false (tests pick it themselves).
    void Event_Opening();
    bool pickMonthAtOpening = true;
    // Opens on a ledger chosen beforehand (the command line's --month and
    // --account), in place of the month picker: the month label takes
    // monthText and, when accountName is not empty, that account's button is
    // clicked. False when no button carries the name.
    bool ShowLedgerOf(const QString& monthText, const QString& accountName);

    // Controls, in the order they are made (which is also their stacking order).
    RectangleShape* Rectangle9;
    QLabel* DateField;
    QPushButton* PushButton2; // 印刷
    QPushButton* PushButton1; // 終了
    aList* MainList;
    QLineEdit* MainListField;
    QScrollBar* MainListScrollBar;
    RectangleShape* Rectangle2;
    QLabel* AllKasiTotal;
    RectangleShape* Rectangle4;
    QLabel* AllKariTotal;
    RectangleShape* Rectangle6;
    QLabel* KasiTotal;
    RectangleShape* Rectangle8;
    QLabel* KariTotal;
    CellButton* MainButton;
    QLabel* KamokuName;
    QComboBox* PopupMenu1;
    RectangleShape* Rectangle10;
    QLabel* Label1;
    QLabel* StaticText1;
    QLabel* StaticText5;
    // Stands where the account buttons would be when there are none to show
    // (no chart of accounts in the folder, no folder chosen).
    QLabel* DataFolderNotice;

    // Handlers.
    void PushButton2_Pressed();
    void PushButton1_Pressed();
    bool MainList_MouseWheel(int x, int y, int deltaX, int deltaY);
    void MainListScrollBar_ValueChanged();
    void MainButton_MouseClick(qint64 col, qint64 row);
    bool Rectangle10_MouseDown(int x, int y);
    void Event_MenuBarSelected();
    bool _AppleU_Action();
    bool _Print_Action();
    bool _FilePageSetup_Action();
    bool _Search_Action();

    // 元帳へ of the search window: the account's ledger of the month with the
    // slip line marked and in view; false when no button holds the account.
    bool ShowLedgerLine(const QString& monthText, const QString& accountName, ledger::SlipRef line);

    bool _FileOpenData_Action();
    // 編集 → コピー and すべて選択 on the ledger list.
    bool _EditCopy_Action();
    bool _EditSelectAll_Action();

    // Ledger operations on this window's grid, rows table and labels.
    void MainListClear() override;
    void ReadAccount(const QString& accountName, int division);
    void ReadTransfer(const QString& monthText, const QString& accountName, qint64 colorCode, int division);
    void ReadKamoku();
    void DataSort(qint64 colorCode);

    // The month picker's view of this window.
    QString DateFieldText() const override;
    void SetDateFieldText(const QString& text) override;
    void RefreshMainList() override;
    void SetScrollBarValue(int value) override;
    void RequestRepaint() override;

    // Asks for a data folder; empty when the user cancels. Replaceable, so
    // that tests and scripts can answer it.
    std::function<QString(const QString& caption, const QString& start)> chooseFolder;
    // Shows a problem to the user (a modal message box). Replaceable.
    std::function<void(const QString& message)> showProblem;
    // Opens the books in `folder` (an existing folder): the chart of accounts
    // anew, the page setup saved there, an empty list. Remembered for the
    // next run when `remember` is set.
    void OpenDataFolder(const QString& folder, bool remember);
    // The month's books were written: the shown account's ledger again, at
    // the same place in the list where that line is still there.
    void RefreshShownLedger();
    ScreenFit* screenFit() const { return m_screenFit; }
    BooksWatcher* booksWatcher() const { return m_booksWatcher; }

    // The empty grid's design scroll range; a shown ledger scrolls exactly
    // to its last line.
    static constexpr int kScrollMaximum = 90;

    // What the print job is given by this window: the month's books for its
    // division, the account buttons to walk and the session's ledger on show.
    LedgerPrintRequest PrintRequestOfWindow() const;

    // The month's books for the window's month and division, read once and
    // kept while the files are unchanged.
    std::shared_ptr<const ledger::ParsedMonth> CurrentMonth() const;
    // Slip and line of each grid row of the displayed ledger (index = row).
    const std::vector<ledger::SlipRef>& RowSources() const { return m_rowSources; }

    std::shared_ptr<const ledger::ParsedMonth> monthOf(const QString& monthText, int division) const;

    // What the window shows, without its widgets: the data folder, the month,
    // the chart, the month's books and the shown ledger.
    ledger::LedgerSession& session() { return *m_session; }
    const ledger::LedgerSession& session() const { return *m_session; }
    // Clicks the account's button; false when no button is that account.
    bool ShowAccountNamed(const QString& accountName);

  protected:
    // PageUp, PageDown, Home and End scroll the list from wherever the focus is.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // At start-up a month must be picked; changing it (変更), the picker
    // opens on the month shown and may be put away.
    void ShowMonthPicker(bool change);
    void WidenScrollRange();
    // Steps 1 to 6 of a click on an account button; a click shows a long
    // ledger's lines in view before it writes the rest of the rows.
    void ShowAccount(qint64 col, qint64 row, bool linesInViewFirst = false);
    void PaintLinesInView(qint64 colorCode);
    // Step 2 of the opening: the data folder.
    void SettleDataFolderAtOpening();
    // At the end of the opening: a folder that is missing, or none at all,
    // is told and asked for.
    void AskForDataFolderAtOpening();
    // Asks for a folder; true when one was chosen and opened.
    bool AskForDataFolder(const QString& start);
    void ShowNotice(const QString& text);
    // What a screen reader reads: the list's name (account and month), the
    // shown account and the totals boxes, after every change of them.
    void UpdateReadings();
    void WatchShownMonth();
    QString m_dataFolder;
    // The shown account's typed ledger is the session's: ReadTransfer builds
    // it, ReadAccount takes the account's lines and DataSort fills the grid from it.
    ledger::LedgerSession* m_session = nullptr;
    std::vector<ledger::SlipRef> m_rowSources;
    QPointer<SearchWindow> m_searchWindow;
    DataFolder::Choice m_openingChoice;
    ScreenFit* m_screenFit = nullptr;
    BooksWatcher* m_booksWatcher = nullptr;
    qint64 m_shownCol = 0; // the button whose ledger the list shows; 0 none
    qint64 m_shownRow = 0;
};
