// The ledger list ends at its last line: End and the wheel never scroll a
// short ledger into empty rows, and the marked line goes with the list it
// was marked in.

#include "LedgerWindowFixture.h"

#include <QScrollBar>
#include <QWheelEvent>

class ShortLedgerTest : public LedgerWindowFixture {
  protected:
    // 現金 with `lines` lines after the carried-forward row.
    void WriteLines(int lines) {
        QVector<books::SlipLine> slips;
        for (int i = 0; i < lines; ++i)
            slips.push_back(slip(1 + i % 28, QStringLiteral("現金"), QStringLiteral("売上"), 100 + i,
                                 QStringLiteral("行%1").arg(i)));
        books::WriteSlips(basic(), "2014", "05", slips);
    }
    static void Wheel(Mototyou& w, int notches) {
        for (int i = 0; i < notches; ++i) {
            QWheelEvent wheel(QPointF(50, 100), w.MainList->mapToGlobal(QPointF(50, 100)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.MainList, &wheel);
        }
        QApplication::processEvents();
    }
};

TEST_F(ShortLedgerTest, EndAndTheWheelStopAtTheLastLine) {
    struct Case {
        int lines; // ledger lines after the carried-forward row
    };
    for (const Case c : {Case{1}, Case{12}, Case{36}, Case{120}}) {
        SCOPED_TRACE(c.lines);
        WriteLines(c.lines);
        auto w = open();
        w->MainList->grab(); // measured at its size on the screen
        clickButton(*w, 1, 1);
        const int rows = w->MainList->Cell.usedRows();
        ASSERT_EQ(rows, c.lines + 1);
        const qint64 shown = w->MainList->RowCount; // lines drawn after the top one
        // Either way the last line is the lowest one drawn, or the whole
        // ledger stands from the top.
        const qint64 lastTop = std::max<qint64>(1, rows - shown);
        w->MainListScrollBar->setFocus();
        QTest::keyClick(w->MainListScrollBar, Qt::Key_End);
        EXPECT_EQ(w->MainList->TopIndex, lastTop);
        EXPECT_TRUE(w->MainList->Cell.at(static_cast<int>(w->MainList->TopIndex), 8).trimmed().size() > 0);
        QTest::keyClick(w->MainListScrollBar, Qt::Key_Home);
        EXPECT_EQ(w->MainList->TopIndex, 1);
        Wheel(*w, 60);
        EXPECT_EQ(w->MainList->TopIndex, lastTop);
        EXPECT_GE(w->MainList->TopIndex + shown, rows) << "the last line is in view";
    }
}

TEST_F(ShortLedgerTest, TheMarkGoesWhenTheListEmptiesAndStaysWhenTheBooksAreWrittenAgain) {
    WriteLines(5);
    auto w = open();
    const auto markThird = [&w] {
        ClickAccountButton(*w, 1, 1);
        w->MainList->ClickPosY = 3;
        return w->RowSources().at(3);
    };
    struct Case {
        const char* change;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"another account", [&w] { ClickAccountButton(*w, 1, 2); }},
        {"the same account again", [&w] { ClickAccountButton(*w, 1, 1); }},
        {"another month",
         [&w] {
             // What the month picker does with the month picked.
             w->SetDateFieldText(QStringLiteral("2014年06月現在"));
             w->MainListClear();
         }},
        {"another folder", [&w, this] { w->OpenDataFolder(basic(), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        w->SetDateFieldText(QStringLiteral("2014年05月現在"));
        markThird();
        c.act();
        EXPECT_EQ(w->MainList->ClickPosY, 0);
    }

    // The books written again with a line before it: the same line stays marked.
    w->SetDateFieldText(QStringLiteral("2014年05月現在"));
    const ledger::SlipRef marked = markThird();
    QVector<books::SlipLine> slips;
    for (int i = 0; i < 5; ++i)
        slips.push_back(slip(1 + i, QStringLiteral("現金"), QStringLiteral("売上"), 100 + i,
                             QStringLiteral("行%1").arg(i)));
    slips.push_back(slip(1, QStringLiteral("現金"), QStringLiteral("売上"), 9, QStringLiteral("追加")));
    books::WriteSlips(basic(), "2014", "05", slips);
    w->RefreshShownLedger();
    ASSERT_GE(w->MainList->ClickPosY, 1);
    EXPECT_EQ(w->RowSources().at(static_cast<size_t>(w->MainList->ClickPosY)), marked);
}
