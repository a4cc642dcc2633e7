#pragma once
// 総勘定元帳: the ledger window. The account buttons choose the account, the
// month label with its 変更 box the month; the grid lists the account's
// ledger lines and the four labels the month's and the cumulative totals.
// The ledger operations are thin calls into the ledger library on this
// window's tables.

#include "CalendarWindow.h"
#include "Ledger.h"
#include "PrintJob.h"

#include <QMainWindow>

class AboutWindow;
class CellButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class RectangleShape;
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

    // The grid's design scroll range ends here; a longer ledger widens it.
    static constexpr int kScrollMaximum = 90;

    // What the print job reads of this window: the month, the displayed
    // account with its grid and totals, and the account buttons.
    PrintSource PrintSourceOfWindow() const;

private:
    void ShowMonthPicker();
    void WidenScrollRange();
    QString m_dataFolder;
};
