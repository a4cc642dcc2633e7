#pragma once
// A date field that takes a typed date whole. Typed over the whole field,
// "2025-06-07" is 2025-06-07: the text typed stands over the field until
// Return, 検索 or leaving the field, and is then read as one date. A text
// that is no date of the field's range is refused where it stands: it stays
// there in red, the date is left as it was, and Refused says so. The arrows,
// the calendar and typing into one part of the date work as in any date field.

#include <QDateEdit>

#include <optional>

class QLineEdit;

class TypedDateEdit : public QDateEdit {
    Q_OBJECT

  public:
    explicit TypedDateEdit(const QDate& date, QWidget* parent = nullptr);
    ~TypedDateEdit() override;

    // A typed month ("2025-06") is its last day rather than its first (the end of a period).
    void setMonthEnd(bool end) { m_monthEnd = end; }
    // The date a typed text stands for: 2025-06-07, 2025/6/7, 2025.6.7,
    // 2025年6月7日, 20250607 or 2025-06 (the month), in full-width digits too;
    // nothing when it is no date of the field's range.
    std::optional<QDate> ReadTyped(const QString& text) const;

    // Takes the text being typed: true when nothing is typed or it is a date
    // (now the field's); false when it is refused.
    bool CommitTyped();
    // The text typed and not yet taken (a refused one included); empty when none.
    QString TypedText() const;
    bool IsRefused() const { return m_refused; }
    // The field that holds the typed text over the date; hidden while nothing is typed.
    QLineEdit* TypingField() const { return m_typed; }

  signals:
    void Refused(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab leaves the field, typed text or not: the year, month and day are
    // no stops of their own. What was typed is taken (or refused) first.
    bool focusNextPrevChild(bool next) override;
    // Reached by Tab, the whole date is selected, ready to be typed over.
    void focusInEvent(QFocusEvent* event) override;

  private:
    void BeginTyping(QKeyEvent* first);
    void EndTyping();
    void SetRefused(bool refused);
    QLineEdit* m_typed = nullptr;
    bool m_monthEnd = false;
    bool m_refused = false;
    bool m_committing = false;
};
