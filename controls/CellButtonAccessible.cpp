/*
 * Exposes the account-button grid and the month calendar to assistive technology as groupings
 * whose children are small interfaces with no widget of their own. Each child is made on first
 * request, registered with QAccessible, and its id is cached in the container's m_children under a
 * key for its place; the container's destructor unregisters them all. A child reads its name,
 * rectangle and state from the control each time through a QPointer, so it reports itself invalid
 * once the control is gone. Its Press action calls ClickButton or PickPanel, the same paths a
 * click takes.
 */
#include "CellButtonAccessible.h"

#include "CellButton.h"
#include "MonthCalendarClass.h"

namespace {

// Scales a rectangle in layout units by the control's LayoutFactor, then moves it to global
// coordinates. With a factor of 1.5, the layout rectangle (10, 20, 40×30) becomes (15, 30, 60×45),
// offset by the control's position on the screen.
QRect layoutOnScreen(const ScalableControl& control, const QRect& layout) {
    const double f = control.LayoutFactor();
    const QRect shown(static_cast<int>(layout.x() * f), static_cast<int>(layout.y() * f),
                      static_cast<int>(layout.width() * f), static_cast<int>(layout.height() * f));
    return QRect(control.mapToGlobal(shown.topLeft()), shown.size());
}

// A push button that is not a widget: its name, place, state and press come
// from the control that draws it.
class DrawnButton : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // The QPointer is cleared when the control is destroyed, which is what turns every check below
    // into "invalid" rather than a dangling read.
    explicit DrawnButton(QWidget* control) : m_control(control) {}

    // These children are not QObjects, so the accessibility framework identifies them only by the
    // id they are registered under.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_control ? QAccessible::queryAccessibleInterface(m_control.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Button; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered; asking for value, text or table interfaces gets
        // nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? name() : QString(); }

    QStringList actionNames() const override { return {pressAction()}; }
    // Any other action name, or a button that is no longer valid, is ignored silently.
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid())
            press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  protected:
    virtual QString name() const = 0;
    virtual void press() = 0;
    // An invalid child reports only the invalid flag. A valid one is always focusable and is
    // visible exactly when its control is.
    QAccessible::State baseState() const {
        QAccessible::State s;
        if (!m_control || !isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.invisible = !m_control->isVisible();
        return s;
    }
    QPointer<QWidget> m_control;
};

class AccountButton : public DrawnButton {
  public:
    AccountButton(CellButton* grid, qint64 col, qint64 row) : DrawnButton(grid), m_col(col), m_row(row) {}

    // The same test offered() and buttonAt() apply: beyond ColCount or RowCount, unlabelled, or
    // labelled BadName. A cached child whose label has since changed to BadName therefore becomes
    // invalid and refuses Press.
    bool isValid() const override {
        const CellButton* g = grid();
        if (!g || m_col > g->ColCount || m_row > g->RowCount)
            return false;
        const QString label = name();
        return !label.isEmpty() && label != g->BadName;
    }
    QRect rect() const override {
        const CellButton* g = grid();
        if (!g)
            return QRect();
        // Uses only the button's top-left corner from ButtonEdges; width and height come from the
        // shared cell size.
        const CellButton::Edges e = g->ButtonEdges(m_col, m_row);
        return layoutOnScreen(*g, QRect(static_cast<int>(e.x0), static_cast<int>(e.y0),
                                        static_cast<int>(g->CellWidth), static_cast<int>(g->CellHeight)));
    }
    QAccessible::State state() const override {
        QAccessible::State s = baseState();
        if (s.invalid)
            return s;
        const CellButton* g = grid();
        // One account at a time stays down: the shown one.
        s.checkable = true;
        // Checked while ButtonStatus is nonzero, that is, while the button is drawn down.
        s.checked = g->ButtonStatus.at(static_cast<int>(m_col), static_cast<int>(m_row)) != 0;
        // Focused only when the grid itself has focus and the keyboard mark sits on this column
        // and row.
        s.focused = g->hasFocus() && g->FocusCol == m_col && g->FocusRow == m_row;
        return s;
    }

  protected:
    QString name() const override {
        const CellButton* g = grid();
        return g ? g->ButtonName.at(static_cast<int>(m_col), static_cast<int>(m_row)) : QString();
    }
    // Goes through ClickButton, so the press and release and the MouseClick signal follow exactly
    // as for a mouse click.
    void press() override { grid()->ClickButton(m_col, m_row); }

  private:
    CellButton* grid() const { return static_cast<CellButton*>(m_control.data()); }
    qint64 m_col, m_row;
};

class MonthPanel : public DrawnButton {
  public:
    MonthPanel(MonthCalendarClass* calendar, int panel) : DrawnButton(calendar), m_panel(panel) {}

    // Valid for the three panels 0 to 2 while the calendar exists.
    bool isValid() const override { return m_control && m_panel >= 0 && m_panel <= 2; }
    QRect rect() const override {
        const MonthCalendarClass* c = calendar();
        if (!c)
            return QRect();
        const QRect panel = c->PanelRect(m_panel);
        return layoutOnScreen(*c, QRect(panel.topLeft(), panel.bottomRight()));
    }
    QAccessible::State state() const override {
        QAccessible::State s = baseState();
        if (s.invalid)
            return s;
        const MonthCalendarClass* c = calendar();
        s.selectable = true;
        s.selected = c->SelectedPanel() == m_panel;
        // When the selected month is out of view, the keyboard is on the centre panel, as in the
        // calendar's paintEvent focus frame.
        const int keyboard = c->SelectedPanel() >= 0 ? c->SelectedPanel() : 1;
        s.focused = c->hasFocus() && keyboard == m_panel;
        return s;
    }

  protected:
    QString name() const override {
        const MonthCalendarClass* c = calendar();
        if (!c)
            return QString();
        // The year and month shown in this panel, taken from the calendar's current view rather
        // than the selection.
        const auto [year, month] = c->PanelMonth(m_panel);
        return QStringLiteral("%1年%2月").arg(year).arg(month);
    }
    // PickPanel counts thirds from 1, panels here from 0.
    void press() override { calendar()->PickPanel(m_panel + 1); }

  private:
    MonthCalendarClass* calendar() const { return static_cast<MonthCalendarClass*>(m_control.data()); }
    int m_panel;
};

// Unregisters every cached child and empties the map, so no stale id is looked up afterwards.
template <typename Key> void releaseAll(QHash<Key, QAccessible::Id>& children) {
    for (QAccessible::Id id : std::as_const(children))
        QAccessible::deleteAccessibleInterface(id);
    children.clear();
}

} // namespace

// ---- the account buttons ----

CellButtonAccessible::CellButtonAccessible(CellButton* grid)
    : QAccessibleWidget(grid, QAccessible::Grouping) {}

CellButtonAccessible::~CellButtonAccessible() {
    releaseAll(m_children);
}

CellButton* CellButtonAccessible::grid() const {
    return static_cast<CellButton*>(widget());
}

// Columns form the outer loop, so with ColCount 2 and RowCount 3 the order is (1,1), (1,2), (1,3),
// (2,1) and so on. Counts are capped at the tables' 96 columns and 32 rows.
QList<QPair<qint64, qint64>> CellButtonAccessible::offered() const {
    QList<QPair<qint64, qint64>> buttons;
    const CellButton* g = grid();
    for (qint64 c = 1; c <= std::min<qint64>(g->ColCount, 96); ++c)
        for (qint64 r = 1; r <= std::min<qint64>(g->RowCount, 32); ++r) {
            const QString& label = g->ButtonName.at(static_cast<int>(c), static_cast<int>(r));
            // An inert button, and a button with nothing to say, are no buttons to a reader.
            if (!label.isEmpty() && label != g->BadName)
                buttons.append({c, r});
        }
    return buttons;
}

// Applies the same range and label test as offered(), so a child exists only for an offered
// button.
QAccessibleInterface* CellButtonAccessible::buttonAt(qint64 col, qint64 row) const {
    const CellButton* g = grid();
    if (col < 1 || row < 1 || col > std::min<qint64>(g->ColCount, 96) ||
        row > std::min<qint64>(g->RowCount, 32))
        return nullptr;
    const QString& label = g->ButtonName.at(static_cast<int>(col), static_cast<int>(row));
    if (label.isEmpty() || label == g->BadName)
        return nullptr;
    // Rows never exceed 32, so col * 100 + row is unique for each button; column 3, row 12 gives
    // 312.
    const qint64 key = col * 100 + row;
    // A cached id whose interface the registry no longer holds falls through, and a fresh child
    // replaces the entry.
    if (const auto found = m_children.constFind(key); found != m_children.constEnd())
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*found))
            return iface;
    QAccessibleInterface* iface = new AccountButton(const_cast<CellButton*>(g), col, row);
    m_children.insert(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

// The list is rebuilt on every call, so the count follows label changes without any notification.
int CellButtonAccessible::childCount() const {
    return static_cast<int>(offered().size());
}

QAccessibleInterface* CellButtonAccessible::child(int index) const {
    const QList<QPair<qint64, qint64>> buttons = offered();
    if (index < 0 || index >= buttons.size())
        return nullptr;
    return buttonAt(buttons[index].first, buttons[index].second);
}

// Compares pointers returned by buttonAt, which creates and caches a child for each offered button
// passed in the scan.
int CellButtonAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const QList<QPair<qint64, qint64>> buttons = offered();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttonAt(buttons[i].first, buttons[i].second) == child)
            return i;
    return -1;
}

QAccessibleInterface* CellButtonAccessible::childAt(int x, int y) const {
    const CellButton* g = grid();
    // Global point to widget coordinates, then to layout units, where ColumnAt and RowAt work.
    const QPoint at = g->ToLayout(g->mapFromGlobal(QPoint(x, y))).toPoint();
    // Only negative coordinates are rejected here; a point past the last button is caught by
    // buttonAt's range check.
    if (at.x() < 0 || at.y() < 0)
        return nullptr;
    return buttonAt(g->ColumnAt(at.x()), g->RowAt(at.y()));
}

// No child is focused unless the grid has the keyboard focus.
QAccessibleInterface* CellButtonAccessible::focusChild() const {
    const CellButton* g = grid();
    return g->hasFocus() ? buttonAt(g->FocusCol, g->FocusRow) : nullptr;
}

// ---- the calendar's three months ----

MonthCalendarAccessible::MonthCalendarAccessible(MonthCalendarClass* calendar)
    : QAccessibleWidget(calendar, QAccessible::Grouping) {}

MonthCalendarAccessible::~MonthCalendarAccessible() {
    releaseAll(m_children);
}

MonthCalendarClass* MonthCalendarAccessible::calendar() const {
    return static_cast<MonthCalendarClass*>(widget());
}

// One cached child per panel, created on first request, as for the buttons.
QAccessibleInterface* MonthCalendarAccessible::child(int index) const {
    if (index < 0 || index > 2)
        return nullptr;
    if (const auto found = m_children.constFind(index); found != m_children.constEnd())
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*found))
            return iface;
    QAccessibleInterface* iface = new MonthPanel(calendar(), index);
    m_children.insert(index, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

// Searches only children already created; an interface from anywhere else gives -1.
int MonthCalendarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < 3; ++i)
        if (m_children.contains(i) && QAccessible::accessibleInterface(m_children.value(i)) == child)
            return i;
    return -1;
}

// Only the horizontal position matters, since the panels span the full height. ThirdAt returns 0
// past the right edge, which yields no child.
QAccessibleInterface* MonthCalendarAccessible::childAt(int x, int y) const {
    const MonthCalendarClass* c = calendar();
    const qint64 third = c->ThirdAt(c->ToLayout(c->mapFromGlobal(QPoint(x, y))).x());
    return third >= 1 ? child(static_cast<int>(third - 1)) : nullptr;
}

// Falls back to the centre panel when the selection is out of view, matching MonthPanel::state.
QAccessibleInterface* MonthCalendarAccessible::focusChild() const {
    const MonthCalendarClass* c = calendar();
    if (!c->hasFocus())
        return nullptr;
    return child(c->SelectedPanel() >= 0 ? c->SelectedPanel() : 1);
}
