// The search's 期間: a date typed over the whole field is taken whole, or
// refused where it stands (red, with a message), never quietly changed.

#include "BooksFixture.h"
#include "SearchWindow.h"
#include "ViewWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class SearchDatesTest : public BooksFixture {
  protected:
    void SetUp() override {
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")}});
        window = std::make_unique<SearchWindow>(basic(), QStringLiteral("2026年04月現在"));
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Selects the whole field and types over it, as a user does: each key to
    // the widget that has the keyboard (the typing once it has begun).
    static void typeOver(TypedDateEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        for (const QChar ch : text) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : field;
            if (ch.unicode() < 128)
                QTest::keyClick(focus, ch.toLatin1());
            else // a character the input method hands over
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    std::unique_ptr<SearchWindow> window;
};

TEST_F(SearchDatesTest, TypedDateIsTakenWholeOrRefusedVisibly) {
    struct Case {
        const char* typed;
        bool toField;   // typed as the period's end
        QDate expected; // invalid: refused
    };
    const QDate refused;
    const Case cases[] = {
        {"2025-06-07", false, QDate(2025, 6, 7)},
        {"2027-03-31", true, QDate(2027, 3, 31)},
        {"2025/6/7", false, QDate(2025, 6, 7)},
        {"20250607", false, QDate(2025, 6, 7)},
        {"２０２５－０６－０７", false, QDate(2025, 6, 7)}, // full-width, from the input method
        {"2025年6月7日", false, QDate(2025, 6, 7)},
        {"2025-06", false, QDate(2025, 6, 1)}, // a month: its first day as the start,
        {"2026-06", true, QDate(2026, 6, 30)}, // its last as the end
        {"2025-02-30", false, refused},
        {"1919-12-31", false, refused}, // before the first month of any ledger
        {"2026-6", true, QDate(2026, 6, 30)},
        {"abc", true, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        TypedDateEdit* field = c.toField ? window->ToDate : window->FromDate;
        const QDate before = field->date();
        const QString typed = QString::fromUtf8(c.typed);
        typeOver(field, typed);
        const bool searched = window->StartSearch();
        if (c.expected.isValid()) {
            EXPECT_TRUE(searched);
            EXPECT_EQ(field->date(), c.expected);
            EXPECT_FALSE(field->IsRefused());
            EXPECT_FALSE(field->TypingField()->isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isSearching(); }, 5000));
        } else {
            EXPECT_FALSE(searched);
            EXPECT_EQ(field->date(), before);
            EXPECT_TRUE(field->IsRefused());
            // The typed text stays where it was typed, in red, and the message names it.
            ASSERT_TRUE(field->TypingField()->isVisible());
            EXPECT_EQ(field->TypingField()->text(), typed);
            EXPECT_EQ(field->TypingField()->palette().color(QPalette::Text), AlarmColor());
            EXPECT_TRUE(window->Message->text().contains(typed)) << window->Message->text().toStdString();
        }
    }
}

// Leaving the field takes the typed date; a date picked afterwards replaces a refused text.
TEST_F(SearchDatesTest, LeavingTheFieldTakesTheDate) {
    typeOver(window->FromDate, QStringLiteral("2025-06-07"));
    window->TextField->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->FromDate->date(), QDate(2025, 6, 7));

    typeOver(window->ToDate, QStringLiteral("2026-13-01"));
    window->TextField->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(window->ToDate->IsRefused());
    EXPECT_TRUE(window->Message->text().contains(QStringLiteral("2026-13-01")));
    window->ToDate->setDate(QDate(2026, 12, 31)); // as the calendar or the arrows set it
    EXPECT_FALSE(window->ToDate->IsRefused());
    EXPECT_FALSE(window->ToDate->TypingField()->isVisible());
    EXPECT_TRUE(window->StartSearch());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isSearching(); }, 5000));
}
