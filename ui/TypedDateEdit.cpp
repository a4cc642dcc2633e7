#include "TypedDateEdit.h"

#include "Search.h"
#include "ViewWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

TypedDateEdit::TypedDateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    // A date picked with the arrows or the calendar takes the place of what was typed.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_committing)
            EndTyping();
    });
}

std::optional<QDate> TypedDateEdit::ReadTyped(const QString& text) const {
    // Full-width digits and signs from the input method read as ASCII.
    QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression compact(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{4})(\\d{2})(\\d{2})")));
    static const QRegularExpression parts(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*(?:[-/.月]\\s*(?:(\\d{1,2})\\s*日?)?)?")));
    QRegularExpressionMatch m = compact.match(t);
    if (!m.hasMatch())
        m = parts.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // The search's own reading of a date, so that the window and --from/--to agree.
    QString iso =
        QStringLiteral("%1-%2").arg(m.captured(1)).arg(m.captured(2).toInt(), 2, 10, QLatin1Char('0'));
    if (!m.captured(3).isEmpty())
        iso += QStringLiteral("-%1").arg(m.captured(3).toInt(), 2, 10, QLatin1Char('0'));
    const std::optional<QDate> date = ledger::ParseSearchDate(iso, m_monthEnd);
    if (!date || *date < minimumDate() || *date > maximumDate())
        return std::nullopt;
    return date;
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
    if (m_typed && m_typed->isVisible()) {
        // A key the typing field leaves (Return, the arrows) comes up to this
        // field as its parent: it goes on to the window, never back down.
        if (m_typed->hasFocus())
            return event->ignore();
        // The text being typed holds the keys: they go to it directly, so that
        // one it does not take is not handed up to this field again.
        m_typed->setFocus();
        static_cast<QObject*>(m_typed)->event(event);
        return;
    }
    const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    // Typed over the whole field: a new date, read whole when it is done.
    if (printable && !lineEdit()->text().isEmpty() && lineEdit()->selectedText() == lineEdit()->text())
        return BeginTyping(event);
    QDateEdit::keyPressEvent(event);
}

bool TypedDateEdit::focusNextPrevChild(bool next) {
    if (m_typed && m_typed->hasFocus()) {
        CommitTyped();
        // The next field is the one after this field, not after the typing field.
        if (m_typed->hasFocus())
            setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    return QWidget::focusNextPrevChild(next);
}

void TypedDateEdit::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        selectAll();
}

// The typing field loses the focus as the window closes: that is no date
// being entered, and nothing of this field is left to take it.
TypedDateEdit::~TypedDateEdit() {
    if (m_typed)
        m_typed->disconnect(this);
}

void TypedDateEdit::BeginTyping(QKeyEvent* first) {
    if (!m_typed) {
        m_typed = new QLineEdit(this);
        m_typed->setObjectName(QStringLiteral("TypedDate"));
        m_typed->setFrame(false);
        m_typed->setFocusPolicy(Qt::ClickFocus); // Tab stops at the date field, never at its typing
        connect(m_typed, &QLineEdit::returnPressed, this, &TypedDateEdit::CommitTyped);
        connect(m_typed, &QLineEdit::editingFinished, this, [this] {
            if (m_typed->isVisible() && !m_committing)
                CommitTyped();
        });
        connect(m_typed, &QLineEdit::textEdited, this, [this] { SetRefused(false); });
    }
    m_typed->setGeometry(lineEdit()->geometry());
    m_typed->setFont(lineEdit()->font());
    m_typed->setAlignment(lineEdit()->alignment());
    m_typed->clear();
    SetRefused(false);
    m_typed->show();
    m_typed->setFocus();
    static_cast<QObject*>(m_typed)->event(first);
}

bool TypedDateEdit::CommitTyped() {
    if (!m_typed || !m_typed->isVisible() || m_committing)
        return !m_refused;
    const QString text = m_typed->text();
    if (text.trimmed().isEmpty()) {
        EndTyping(); // nothing typed: the date stays
        return true;
    }
    const std::optional<QDate> date = ReadTyped(text);
    if (!date) {
        SetRefused(true);
        emit Refused(text);
        return false;
    }
    m_committing = true;
    setDate(*date);
    m_committing = false;
    EndTyping();
    return true;
}

QString TypedDateEdit::TypedText() const {
    return m_typed && m_typed->isVisible() ? m_typed->text() : QString();
}

void TypedDateEdit::EndTyping() {
    SetRefused(false);
    if (!m_typed || !m_typed->isVisible())
        return;
    const bool hadFocus = m_typed->hasFocus();
    m_committing = true; // hiding it ends its editing: nothing more to take
    m_typed->hide();
    m_committing = false;
    if (hadFocus)
        setFocus();
}

void TypedDateEdit::SetRefused(bool refused) {
    m_refused = refused;
    if (!m_typed)
        return;
    QPalette pal = m_typed->palette();
    pal.setColor(QPalette::Text, refused ? AlarmColor() : palette().color(QPalette::Text));
    m_typed->setPalette(pal);
}
