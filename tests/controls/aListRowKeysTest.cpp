// The list of rows from the keyboard: ↑ and ↓ move the marked row within the
// used rows and scroll it into view, Return and Enter choose it, and the
// host's scroll bar can stand for the list in the Tab round.

#include "aList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A ledger-like list of `rows` rows with its scroll bar standing for it.
struct RowList {
    QWidget host;
    aList* list = new aList(&host);
    QScrollBar* bar = new QScrollBar(Qt::Vertical, &host);

    explicit RowList(int rows) {
        host.resize(1114, 600);
        list->setGeometry(20, 58, 1058, 378);
        list->setFocusPolicy(Qt::NoFocus);
        list->TextSize = 18;
        list->ColumnCount = 2;
        list->ColumnWidths(QStringLiteral("5,12"));
        list->EditMode = 1;
        for (int r = 1; r <= rows; ++r)
            list->Cell(r, 1) = QString::number(r);
        list->Cell.setUsedRows(rows);
        bar->setGeometry(1078, 58, 16, 378);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setRange(1, std::max(1, rows - 14));
        QObject::connect(bar, &QScrollBar::valueChanged, list, [this](int v) { list->TopIndex = v; });
        list->ScrollBar = bar;
        list->TakeRowKeysFrom(bar);
        list->grab(); // the metrics of a first paint
    }
};

} // namespace

TEST(aListRowKeys, ArrowsMoveTheMarkWithinTheRowsAndScrollItIntoView) {
    struct Case {
        const char* name;
        int rows;
        qint64 marked, top; // before
        Qt::Key key;
        qint64 markedAfter, topAfter;
        bool taken; // the key was the list's (else the scroll bar's)
    };
    const Case cases[] = {
        {"nothing marked: Down marks the first line shown", 40, 0, 7, Qt::Key_Down, 7, 7, true},
        {"nothing marked: Up too", 40, 0, 7, Qt::Key_Up, 7, 7, true},
        {"down one", 40, 3, 1, Qt::Key_Down, 4, 1, true},
        {"down past the last line shown scrolls by one", 40, 15, 1, Qt::Key_Down, 16, 2, true},
        {"at the last row Down stays", 40, 40, 26, Qt::Key_Down, 40, 26, true},
        {"up past the first line shown scrolls to it", 40, 10, 10, Qt::Key_Up, 9, 9, true},
        {"at the first row Up stays", 40, 1, 1, Qt::Key_Up, 1, 1, true},
        {"a mark out of sight comes into view", 40, 30, 1, Qt::Key_Up, 29, 15, true},
        {"an empty list leaves the key to the scroll bar", 0, 0, 1, Qt::Key_Down, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowList f(c.rows);
        f.bar->setValue(static_cast<int>(c.top));
        f.list->TopIndex = c.top;
        f.list->ClickPosY = c.marked;
        const int barBefore = f.bar->value();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        const bool taken = f.list->eventFilter(f.bar, &press);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(f.list->ClickPosY, c.markedAfter);
        if (c.taken) {
            EXPECT_EQ(f.list->TopIndex, c.topAfter);
            EXPECT_EQ(f.bar->value(), c.topAfter);
        } else {
            EXPECT_EQ(f.bar->value(), barBefore);
        }
    }
}

TEST(aListRowKeys, ReturnAndEnterChooseTheMarkedRowOnly) {
    RowList f(20);
    QSignalSpy chosen(f.list, &aList::RowChosen);
    f.host.show();
    f.bar->setFocus();
    QTest::keyClick(f.bar, Qt::Key_Return); // nothing marked: nothing chosen
    EXPECT_EQ(chosen.count(), 0);
    QTest::keyClick(f.bar, Qt::Key_Down);
    QTest::keyClick(f.bar, Qt::Key_Down);
    QTest::keyClick(f.bar, Qt::Key_Return);
    QTest::keyClick(f.bar, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toLongLong(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toLongLong(), 2);
    // PageDown is still the scroll bar's.
    QTest::keyClick(f.bar, Qt::Key_PageDown);
    EXPECT_GT(f.bar->value(), 1);
    EXPECT_EQ(f.list->ClickPosY, 2);
    // A press on the list hands the keyboard to its stand-in.
    QWidget other(&f.host);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    ASSERT_EQ(f.host.focusWidget(), &other);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 23 + 23 * 2 + 5),
                      f.list->mapToGlobal(QPointF(30, 74)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.list, &press);
    EXPECT_EQ(f.host.focusWidget(), f.bar);
    EXPECT_EQ(f.list->ClickPosY, f.list->TopIndex + 2); // the third line shown
}
