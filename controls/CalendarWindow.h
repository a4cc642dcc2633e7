#pragma once
// CalendarWindow: the modal month picker. Picking a month in the calendar
// writes the ledger month ("2014年01月現在") into the host's month label,
// empties the ledger list and closes. At start-up a month must be picked:
// there is no other way out. Opened to change the month shown, it opens on
// that month, and Esc or its close button leave the month as it was.
// Keyboard: ← → move the selected month, Return picks it, PageUp and
// PageDown move the view as ◀ and ▶ do; ◀ and ▶ repeat while held.

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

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
    // changeFrom: the month shown, when the picker changes it (it may be
    // put away); none at start-up, where a month must be picked.
    explicit CalendarWindow(CalendarHost& host, QWidget* parent = nullptr,
                            std::optional<QDate> changeFrom = std::nullopt);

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

    // At start-up the picker cannot be dismissed without a month: Escape and
    // the window's close request do nothing. Changing a month, they close it
    // with nothing changed.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ApplyMonthText();
    CalendarHost& m_host;
    bool m_mustPick = true;
};
