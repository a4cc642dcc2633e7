// What a screen reader gets of the windows, through the same interfaces Qt
// hands to AT-SPI: the ledger list as a table of the cells --csv prints,
// the account buttons and the picker's months as named buttons that can be
// pressed, a name on every control, the focus following the marked line.
// Also the keyboard's copy of marked rows (編集 → コピー, すべて選択).

#include "LedgerWindowFixture.h"

#include "Menu.h"
#include "MonthViews.h"
#include "RectangleShape.h"
#include "ReportWindow.h"
#include "TrialBalanceWindow.h"
#include "UsageWindow.h"
#include "ViewList.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

namespace {

// The events the windows send while the platform's accessibility is on (as
// it is when a screen reader listens); off again at the end.
struct EventLog {
    struct Seen {
        QAccessible::Event type;
        QString text; // the name of the object the event is about
        QAccessibleTableModelChangeEvent::ModelChangeType change =
            QAccessibleTableModelChangeEvent::ModelReset;
    };
    static inline std::vector<Seen> seen;
    static void handler(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        Seen s{event->type(), iface ? iface->text(QAccessible::Name) : QString()};
        if (event->type() == QAccessible::TableModelChanged)
            s.change = static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType();
        seen.push_back(s);
    }
    EventLog() {
        seen.clear();
        QAccessible::installUpdateHandler(&EventLog::handler);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~EventLog() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    int count(QAccessible::Event type) const {
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [type](const Seen& s) { return s.type == type; }));
    }
    const Seen* last(QAccessible::Event type) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->type == type)
                return &*it;
        return nullptr;
    }
};

QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The child of `parent` with that name and role, searched depth first.
QAccessibleInterface* Find(QAccessibleInterface* parent, const QString& name, QAccessible::Role role) {
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* c = parent->child(i);
        if (!c)
            continue;
        if (c->role() == role && c->text(QAccessible::Name) == name)
            return c;
        if (QAccessibleInterface* found = Find(c, name, role))
            return found;
    }
    return nullptr;
}

void Press(QAccessibleInterface* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    ASSERT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A push button pressed from outside is clicked as if by the mouse, a moment later.
    QTest::qWait(200);
}

// CSV lines as fields (the fixture's texts hold no commas or quotes).
std::vector<QStringList> CsvLines(const QString& csv) {
    std::vector<QStringList> lines;
    for (const QString& line : csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.push_back(line.split(QLatin1Char(',')));
    return lines;
}

// The table as a reader reads it: headings, then rows; amounts as plain numbers.
std::vector<QStringList> ReadTable(QAccessibleInterface* list, const std::vector<int>& amountColumns) {
    QAccessibleTableInterface* table = list->tableInterface();
    std::vector<QStringList> rows;
    QStringList headings;
    for (int c = 0; c < table->columnCount(); ++c)
        headings << list->child(c)->text(QAccessible::Name);
    rows.push_back(headings);
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) {
            QString text = table->cellAt(r, c)->text(QAccessible::Name);
            if (std::find(amountColumns.begin(), amountColumns.end(), c) != amountColumns.end())
                text.remove(QLatin1Char(','));
            row << text;
        }
        rows.push_back(row);
    }
    return rows;
}

// Every visible widget of the window, the window too, with no name for a reader.
QStringList Nameless(QWidget* window) {
    QStringList nameless;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->geometry().bottom() < 0 || qobject_cast<QMenu*>(w))
            continue;
        // An empty label says nothing, and a scroll area's own parts are Qt's.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty())
            continue;
        bool inScrollArea = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inScrollArea = inScrollArea || qobject_cast<QAbstractScrollArea*>(p);
        if (inScrollArea)
            continue;
        QAccessibleInterface* iface = Iface(w);
        if (!iface || iface->state().invisible)
            continue;
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            nameless << QStringLiteral("%1 (%2)").arg(w->objectName(),
                                                      QString::fromLatin1(w->metaObject()->className()));
    }
    return nameless;
}

} // namespace

class AccessibilityTest : public LedgerWindowFixture {};

// The ledger list of 現金, pressed through the button a reader sees, reads
// as --csv prints it: the headings, then every line, cell by cell.
TEST_F(AccessibilityTest, TheLedgerListReadsAsItsCsvAfterTheAccountButtonIsPressed) {
    auto w = open();
    QAccessibleInterface* buttons = Iface(w->MainButton);
    ASSERT_NE(buttons, nullptr);
    QStringList names;
    for (int i = 0; i < buttons->childCount(); ++i) {
        QAccessibleInterface* b = buttons->child(i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->role(), QAccessible::Button);
        EXPECT_EQ(buttons->indexOfChild(b), i);
        names << b->text(QAccessible::Name);
    }
    // Chart order; the *** button is not offered.
    EXPECT_EQ(names, (QStringList{QStringLiteral("現金"), QStringLiteral("売上"), QStringLiteral("仕入"),
                                  QStringLiteral("普通預金")}));

    Press(Find(Iface(w.get()), QStringLiteral("現金"), QAccessible::Button));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
    EXPECT_TRUE(buttons->child(0)->state().checked);
    EXPECT_FALSE(buttons->child(1)->state().checked);

    QAccessibleInterface* list = Iface(w->MainList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::Table);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("現金 2014年05月の元帳"));
    ASSERT_NE(list->tableInterface(), nullptr);

    const std::vector<QStringList> csv = CsvLines(booksCsv(QStringLiteral("現金"), 1));
    ASSERT_GE(csv.size(), 3U);
    // Heading, the carried-forward row and three lines, then 当月合計 and 累計.
    const std::vector<QStringList> expected(csv.begin(), csv.end() - 2);
    EXPECT_EQ(ReadTable(list, {5, 6, 7}), expected);
    EXPECT_EQ(list->tableInterface()->rowCount(), static_cast<int>(expected.size()) - 1);
    EXPECT_EQ(list->tableInterface()->columnCount(), 8);

    // Children: the headings, then the cells row by row, each the same
    // object however it is reached, and none missing inside the table.
    const int columns = 8;
    ASSERT_EQ(list->childCount(), columns * static_cast<int>(expected.size()));
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* c = list->child(i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(list->indexOfChild(c), i);
        EXPECT_EQ(c->parent(), list);
        QAccessibleTableCellInterface* cell = c->tableCellInterface();
        ASSERT_NE(cell, nullptr) << i;
        if (i < columns) {
            EXPECT_EQ(c->role(), QAccessible::ColumnHeader);
            continue;
        }
        EXPECT_EQ(c->role(), QAccessible::Cell);
        EXPECT_EQ(cell->rowIndex(), (i - columns) / columns);
        EXPECT_EQ(cell->columnIndex(), (i - columns) % columns);
        EXPECT_EQ(list->tableInterface()->cellAt(cell->rowIndex(), cell->columnIndex()), c);
        ASSERT_EQ(cell->columnHeaderCells().size(), 1);
        EXPECT_EQ(cell->columnHeaderCells().front(), list->child(cell->columnIndex()));
    }
    EXPECT_EQ(list->child(list->childCount()), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);

    // The totals boxes read as one line each.
    EXPECT_EQ(Iface(w->StaticText5)->text(QAccessible::Name),
              QStringLiteral("当月合計 借方 1,200 貸方 2,000"));
    EXPECT_EQ(Iface(w->StaticText1)->text(QAccessible::Name),
              QStringLiteral("累計 借方 %1 貸方 %2").arg(w->AllKariTotal->text(), w->AllKasiTotal->text()));
}

// ↓ moves the mark, and the reader is told which cell has it; new rows
// (another account) are announced and the old cells let go.
TEST_F(AccessibilityTest, TheMarkMovesTheFocusAndNewRowsResetTheTable) {
    auto w = open();
    clickButton(*w, 1, 1); // 現金
    QAccessibleInterface* list = Iface(w->MainList);
    const QAccessible::Id oldCell = QAccessible::uniqueId(list->tableInterface()->cellAt(1, 3));
    EventLog log;
    w->MainListScrollBar->setFocus();
    QTest::keyClick(w->MainListScrollBar, Qt::Key_Down); // marks the first line shown
    QTest::keyClick(w->MainListScrollBar, Qt::Key_Down);
    ASSERT_EQ(w->MainList->ClickPosY, 2);
    const EventLog::Seen* focus = log.last(QAccessible::Focus);
    ASSERT_NE(focus, nullptr);
    // The first ledger line under the carried-forward row: its date.
    EXPECT_EQ(focus->text, w->MainList->Cell.at(2, 1).trimmed());
    QAccessibleInterface* marked = list->tableInterface()->cellAt(1, 0);
    EXPECT_TRUE(marked->state().selected);
    EXPECT_TRUE(marked->state().focused);
    EXPECT_FALSE(list->tableInterface()->cellAt(0, 0)->state().selected);
    EXPECT_EQ(list->tableInterface()->selectedRows(), QList<int>{1});

    clickButton(*w, 1, 2); // 売上
    const EventLog::Seen* reset = log.last(QAccessible::TableModelChanged);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->change, QAccessibleTableModelChangeEvent::ModelReset);
    EXPECT_EQ(QAccessible::accessibleInterface(oldCell), nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("売上 2014年05月の元帳"));
    EXPECT_EQ(list->tableInterface()->rowCount(), w->MainList->Cell.usedRows());
}

// The picker's three months are buttons named by their month; pressing one
// picks it as a click does. ◀ and ▶ are named buttons too.
TEST_F(AccessibilityTest, ThePickersMonthsArePressableButtons) {
    auto w = open();
    CalendarWindow picker(*w, nullptr, QDate(2014, 5, 1));
    picker.show();
    QApplication::processEvents();
    QAccessibleInterface* months = Iface(picker.Calendar);
    ASSERT_EQ(months->childCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << months->child(i)->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("2014年4月"), QStringLiteral("2014年5月"),
                                  QStringLiteral("2014年6月")}));
    EXPECT_TRUE(months->child(1)->state().selected);
    for (QPushButton* arrow : {picker.PushButton1, picker.PushButton2})
        EXPECT_FALSE(Iface(arrow)->text(QAccessible::Name).isEmpty());
    Press(Find(Iface(&picker), QStringLiteral("前の月"), QAccessible::Button));
    EXPECT_EQ(months->child(1)->text(QAccessible::Name), QStringLiteral("2014年4月"));
    EXPECT_FALSE(months->child(1)->state().selected);
    Press(months->child(0));
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年03月現在"));
    EXPECT_FALSE(picker.isVisible());
}

// No control of the ledger window, the picker, a view or the usage window
// is nameless to a reader; 変更 is a button that opens the picker.
TEST_F(AccessibilityTest, EveryControlHasAName) {
    auto w = open();
    clickButton(*w, 1, 1);
    EXPECT_EQ(Nameless(w.get()), QStringList());
    QAccessibleInterface* change = Iface(w->Rectangle10);
    EXPECT_EQ(change->role(), QAccessible::Button);
    EXPECT_EQ(change->text(QAccessible::Name), QStringLiteral("変更"));
    const QStringList seen = answeringModals([&] { Press(change); });
    EXPECT_EQ(seen.value(0), QStringLiteral("カレンダー"));

    CalendarWindow picker(*w, nullptr, QDate(2014, 5, 1));
    picker.show();
    EXPECT_EQ(Nameless(&picker), QStringList());

    TrialBalanceWindow* balance = OpenTrialBalance(*w);
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(Nameless(balance), QStringList());
    QAccessibleInterface* grid = Iface(balance->Grid);
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("合計残高試算表 2014年05月"));
    // The 合計 band is read as the last row.
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_EQ(table->rowCount(), balance->Grid->Cell.usedRows() + 1);
    QStringList band;
    for (int c = 0; c < table->columnCount(); ++c)
        band << balance->Grid->FooterCell[static_cast<size_t>(c) + 1].trimmed();
    QStringList read;
    for (int c = 0; c < table->columnCount(); ++c)
        read << table->cellAt(table->rowCount() - 1, c)->text(QAccessible::Name);
    EXPECT_EQ(read, band);
    balance->close();

    UsageWindow usage;
    usage.show();
    EXPECT_EQ(Nameless(&usage), QStringList());
}

// 編集 → コピー puts the marked rows (Shift+↓ marks more than one) with the
// heading row on the clipboard as tab-separated text, amounts as plain
// numbers: the same fields --csv prints for those rows. すべて選択 marks all.
TEST_F(AccessibilityTest, CopyPutsTheMarkedRowsOnTheClipboardAsTheirCsvFields) {
    auto w = open();
    clickButton(*w, 1, 1);
    const std::vector<QStringList> csv = CsvLines(booksCsv(QStringLiteral("現金"), 1));
    const auto tsv = [&csv](size_t first, size_t last) {
        QStringList lines{csv[0].join(QLatin1Char('\t'))};
        for (size_t r = first; r <= last; ++r)
            lines << csv[r].join(QLatin1Char('\t'));
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    };
    QAction* copy = Menu::Instance()->Entry(QStringLiteral("EditCopy"));
    QAction* all = Menu::Instance()->Entry(QStringLiteral("EditSelectAll"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_TRUE(copy->isEnabled());

    QApplication::clipboard()->setText(QStringLiteral("before"));
    copy->trigger(); // nothing marked: the clipboard keeps what it had
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    struct Case {
        const char* name;
        std::function<void()> mark;
        size_t first, last; // CSV lines (1 = the carried-forward row)
    };
    aList* list = w->MainList;
    const auto rowCentre = [list](qint64 row) {
        return QPoint(40, static_cast<int>(list->LineTop(row - list->TopIndex) + list->LinePitch() / 2));
    };
    const Case cases[] = {
        {"one row", [&] { QTest::mouseClick(list, Qt::LeftButton, {}, rowCentre(2)); }, 2, 2},
        {"Shift+Down twice",
         [&] {
             QTest::mouseClick(list, Qt::LeftButton, {}, rowCentre(2));
             QTest::keyClick(w->MainListScrollBar, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(w->MainListScrollBar, Qt::Key_Down, Qt::ShiftModifier);
         },
         2, 4},
        {"Shift+Up from the last",
         [&] {
             QTest::mouseClick(list, Qt::LeftButton, {}, rowCentre(4));
             QTest::keyClick(w->MainListScrollBar, Qt::Key_Up, Qt::ShiftModifier);
         },
         3, 4},
        {"Shift+click",
         [&] {
             QTest::mouseClick(list, Qt::LeftButton, {}, rowCentre(3));
             QTest::mouseClick(list, Qt::LeftButton, Qt::ShiftModifier, rowCentre(1));
         },
         1, 3},
        {"a plain move drops the range",
         [&] {
             QTest::mouseClick(list, Qt::LeftButton, {}, rowCentre(1));
             QTest::keyClick(w->MainListScrollBar, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(w->MainListScrollBar, Qt::Key_Down);
         },
         3, 3},
        {"select all", [&] { all->trigger(); }, 1, csv.size() - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.mark();
        copy->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), tsv(c.first, c.last));
        for (qint64 row = 1; row <= list->Cell.usedRows(); ++row)
            EXPECT_EQ(list->IsRowMarked(row),
                      row >= static_cast<qint64>(c.first) && row <= static_cast<qint64>(c.last))
                << row;
    }

    // A view's list copies with Ctrl+C where it has the keyboard.
    TrialBalanceWindow* balance = OpenTrialBalance(*w);
    ASSERT_NE(balance, nullptr);
    QApplication::setActiveWindow(
        balance); // where the user works now: the ledger's Ctrl+C is not this window's
    balance->Grid->setFocus();
    QTest::keyClick(balance->Grid, Qt::Key_Down);
    QTest::keyClick(balance->Grid, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 2) << QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied[1].split(QLatin1Char('\t')).value(0), balance->Grid->Cell.at(1, 1).trimmed());
    EXPECT_FALSE(copied[1].contains(QLatin1Char(',')));
    QTest::keyClick(balance->Grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(balance->Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\n')), balance->Grid->Cell.usedRows() + 1);
    balance->close();
}
