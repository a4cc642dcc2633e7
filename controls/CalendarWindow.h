#pragma once
// CalendarWindow: the modal month picker. Picking a month in the calendar
// writes the ledger month ("2014年01月現在") into the host's month label,
// empties the ledger list and closes; there is no other way out.
// Keyboard: ← → move the selected month, Return picks it, PageUp and
// PageDown move the view as ◀ and ▶ do; ◀ and ▶ repeat while held.

#include <QDialog>
#include <QString>

class MonthCalendarClass;
class QLabel;
class QPushButton;

// What the picker needs of the ledger window; the window implements it.
class CalendarHost {
  public:
    virtual ~CalendarHost() = default;
    virtual QString DateFieldText() const = 0;
    virtual void SetDateFieldText(const QString& text) = 0;
    virtual void MainListClear() = 0;
    virtual void RefreshMainList() = 0; // the grid's aListRefresh
    virtual void SetScrollBarValue(int value) = 0;
    virtual void RequestRepaint() = 0;
};

class CalendarWindow : public QDialog {
    Q_OBJECT

  public:
    explicit CalendarWindow(CalendarHost& host, QWidget* parent = nullptr);

    MonthCalendarClass* Calendar = nullptr;
    QPushButton* PushButton1 = nullptr; // ◀ view one month back
    QPushButton* PushButton2 = nullptr; // ▶ view one month forward
    QPushButton* PushButton3 = nullptr; // OK; lies above the window, out of reach
    QLabel* DateBufferField = nullptr;  // the month text being chosen; out of sight
    QLabel* StaticText2 = nullptr;      // out of sight, unused

    void PushButton1_Pressed();
    void PushButton2_Pressed();
    void Calendar_MouseClick();
    void PushButton3_Pressed();

    // The picker cannot be dismissed without a month: Escape and the
    // window's close request do nothing.
    void reject() override {}

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ApplyMonthText();
    CalendarHost& m_host;
};
