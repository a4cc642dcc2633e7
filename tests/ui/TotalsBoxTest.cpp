// The totals boxes of the ledger window (当月合計, 累計) show every digit of
// an amount wider than the box, narrowed to the box as the grid's amount
// cells are, never cut.

#include "AmountCells.h"
#include "Canvas.h"
#include "LedgerWindowFixture.h"

#include <QPainter>

namespace {

struct AmountCase {
    const char* text;
    bool narrowed;
};

} // namespace

// The amount is drawn once, whole, inside the box: right-aligned when it fits,
// from the box's left edge to its right edge when it does not.
TEST(PaintAmountTest, WholeAndInsideTheBox) {
    const QRectF box(100, 10, 60, 22); // 12 half-width characters of 5 units
    for (const AmountCase& c : {AmountCase{"1,234", false}, AmountCase{"234,567,890", false},
                                AmountCase{"12,345,868,201", true}, AmountCase{"-1,234,567,890,123", true}}) {
        SCOPED_TRACE(c.text);
        RecordingCanvas g(400, 100);
        PaintAmount(g, box, QString::fromLatin1(c.text));
        const QVector<RecordingCanvas::Op> texts = g.texts();
        ASSERT_EQ(texts.size(), 1);
        const RecordingCanvas::Op& op = texts.front();
        EXPECT_EQ(op.text, QString::fromLatin1(c.text));
        EXPECT_EQ(op.scaleX < 1, c.narrowed);
        const double right = c.narrowed ? op.x2 : op.x1 + g.textWidth(op.text);
        EXPECT_DOUBLE_EQ(right, box.right());
        EXPECT_GE(op.x1, box.left());
        if (c.narrowed) {
            EXPECT_DOUBLE_EQ(op.x1, box.left());
        }
    }
}

class TotalsBoxTest : public LedgerWindowFixture {
  protected:
    // The columns of the box that hold ink, left to right.
    static QVector<int> ink(const QImage& image) {
        QVector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) {
                    columns << x;
                    break;
                }
        return columns;
    }
    // The box as shown, and its amount painted whole into the same box.
    static std::pair<QVector<int>, QVector<int>> shownAndWhole(QLabel& box) {
        const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QImage whole(shown.size(), QImage::Format_ARGB32);
        whole.fill(Qt::white);
        {
            QPainter painter(&whole);
            painter.setFont(box.font());
            painter.setPen(Qt::black);
            QPainterCanvas g(painter, whole.width(), whole.height());
            PaintAmount(g, QRectF(box.contentsRect()), box.text());
        }
        return {ink(shown), ink(whole)};
    }
};

// June 2014: one slip of 12,345,868,201 on 現金 and a carried-forward balance
// that takes 累計 past a hundred billion: both wider than their boxes at the
// window's full size.
TEST_F(TotalsBoxTest, TotalsWiderThanTheirBoxesShowWhole) {
    books::WriteCarriedForward(
        basic(), "2014", "06",
        {{QStringLiteral("現金"), QStringLiteral("99000000000"), QStringLiteral("0")}});
    books::WriteSlips(basic(), "2014", "06",
                      {{QStringLiteral("2014/06/02"),
                        QStringLiteral("12345868201"),
                        QStringLiteral("現金"),
                        QStringLiteral("増資"),
                        {},
                        QStringLiteral("売上"),
                        QStringLiteral("12345868201")}});
    auto w = open();
    w->SetDateFieldText(QStringLiteral("2014年06月現在"));
    clickButton(*w, 1, 1);
    ASSERT_EQ(w->KariTotal->text(), QStringLiteral("12,345,868,201"));
    ASSERT_EQ(w->AllKariTotal->text(), QStringLiteral("111,345,868,201"));
    for (QLabel* label : {w->KariTotal, w->AllKariTotal}) {
        SCOPED_TRACE(label->objectName().toStdString());
        auto* box = qobject_cast<AmountLabel*>(label);
        ASSERT_NE(box, nullptr);
        const auto [shown, whole] = shownAndWhole(*box);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown, whole);
        // The first digit begins inside the box, the last ends inside it.
        EXPECT_GE(shown.front(), box->contentsRect().left());
        EXPECT_LE(shown.back(), box->contentsRect().right());
    }
    // The widest is narrowed at any size of the window.
    EXPECT_TRUE(qobject_cast<AmountLabel*>(w->AllKariTotal)->Narrowed());

    // Amounts that fit are shown as before.
    w->SetDateFieldText(QStringLiteral("2014年05月現在"));
    clickButton(*w, 1, 1);
    EXPECT_FALSE(qobject_cast<AmountLabel*>(w->AllKariTotal)->Narrowed());
}
