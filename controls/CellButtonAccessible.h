#pragma once
// The account buttons and the calendar's months as assistive technology
// sees them: a group of push buttons, each named by its label (the
// account's name; 「2026年5月」) with a Press action that does what a click
// does. Buttons labelled BadName ("***") and unlabelled ones are not offered.

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class CellButton;
class MonthCalendarClass;

class CellButtonAccessible : public QAccessibleWidget {
  public:
    explicit CellButtonAccessible(CellButton* grid);
    ~CellButtonAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The button at (col, row), or nullptr when it is not offered.
    QAccessibleInterface* buttonAt(qint64 col, qint64 row) const;

  private:
    CellButton* grid() const;
    // The offered buttons in the chart's order, column by column.
    QList<QPair<qint64, qint64>> offered() const;
    mutable QHash<qint64, QAccessible::Id> m_children;
};

class MonthCalendarAccessible : public QAccessibleWidget {
  public:
    explicit MonthCalendarAccessible(MonthCalendarClass* calendar);
    ~MonthCalendarAccessible() override;

    int childCount() const override { return 3; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

  private:
    MonthCalendarClass* calendar() const;
    mutable QHash<int, QAccessible::Id> m_children;
};
