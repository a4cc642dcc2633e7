/*
 * Shows the journal (仕訳帳) for a run of months in a report window. The constructor lays out the
 * month boxes, buttons, grid and labels, then shows the given month on its own. ShowPeriod reads
 * the lines through ledger::ReadJournal and keeps them in m_lines, with the period in m_first and
 * m_last; the other methods rely on that state. ReloadBooks re-reads that stored period, and
 * OpenSlip turns a grid row back into a parsed month and a slip using m_lines. OpenJournalWindow
 * is the entry point: it makes a window that deletes itself when closed.
 */
#include "JournalWindow.h"

#include "Journal.h"
#include "SlipWindow.h"
#include "ViewList.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The Note and Hint labels sit 10 pixels under the grid's bottom edge, at y = 62 + 560 + 10 = 632.
constexpr int kGridLeft = 20, kGridTop = 62, kGridWidth = 1130, kGridHeight = 560;

QDateEdit* monthEdit(QWidget* parent, const QString& name, const ledger::Month& month,
                     const QRect& geometry) {
    auto* edit = new QDateEdit(QDate(month.year, month.month, 1), parent);
    edit->setObjectName(name);
    // The months any ledger may be asked for.
    edit->setDateRange(QDate(ledger::Month::kFirstYear, 1, 1), QDate(ledger::Month::kLastYear, 12, 1));
    // The box holds a whole month. Its day is always 1, and monthOf reads back only the year and
    // month.
    edit->setDisplayFormat(QStringLiteral("yyyy年MM月"));
    edit->setGeometry(geometry);
    return edit;
}

ledger::Month monthOf(const QDateEdit* edit) {
    return {edit->date().year(), edit->date().month()};
}

} // namespace

JournalWindow::JournalWindow(const QString& basicPath, const QString& monthText, QWidget* parent)
    : ReportWindow(QStringLiteral("JournalWindow"), ledger::JournalTitle(), QSize(1190, 690), parent),
      m_basicPath(basicPath) {
    SetBooksFolder(basicPath);
    // When the text yields no month, today's month is used for both ends of the period.
    const ledger::Month month = ledger::Month::FromLabel(monthText).value_or(
        ledger::Month{QDate::currentDate().year(), QDate::currentDate().month()});
    AddLabel(QStringLiteral("Title"), ledger::JournalTitle(), {20, 16, 140, 34}, 24);
    FromMonth = monthEdit(this, QStringLiteral("FromMonth"), month, {170, 18, 140, 30});
    AddLabel(QStringLiteral("Until"), QStringLiteral("〜"), {316, 18, 24, 30}, 18);
    ToMonth = monthEdit(this, QStringLiteral("ToMonth"), month, {342, 18, 140, 30});
    ShowButton = AddButton(QStringLiteral("ShowButton"), QStringLiteral("表示(&V)"), {494, 16, 100, 36});
    AddCsvButton({746, 16, 128, 36});
    AddPrintButton({884, 16, 128, 36});
    OfferPageOptions();
    AddCloseButton({1022, 16, 128, 36});
    AddGrid(QStringLiteral("JournalList"), {kGridLeft, kGridTop, kGridWidth, kGridHeight},
            ReportTotals::InBand);
    JournalList = Grid;
    Note = AddLabel(QStringLiteral("Note"), {}, {20, kGridTop + kGridHeight + 10, 700, 24}, 16, Qt::AlignLeft,
                    AlarmColor());
    AddLabel(QStringLiteral("Hint"), QStringLiteral("行をダブルクリックすると振替伝票を表示します"),
             {744, kGridTop + kGridHeight + 10, 406, 24}, 14, Qt::AlignRight, QColor(89, 89, 89));

    connect(ShowButton, &QPushButton::clicked, this,
            [this] { ShowPeriod(monthOf(FromMonth), monthOf(ToMonth)); });
    connect(this, &ReportWindow::SourceChosen, this,
            [this](const ledger::ReportSource&, qint64 row) { OpenSlip(row); });
    ShowPeriod(month, month);
}

bool JournalWindow::ShowPeriod(const ledger::Month& first, const ledger::Month& last) {
    // A reversed period is refused before anything is read, so m_lines, m_first and m_last still
    // describe the report on show.
    if (first > last) {
        Note->setText(QStringLiteral("始めの月が終わりの月より後になっています"));
        return false;
    }
    // The wait cursor is restored after ShowReport; no return lies between the two calls, so set
    // and restore stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ledger::SearchOptions options;
    options.keepMonths = true; // a line's slip opens from its parsed month
    m_lines = ledger::ReadJournal(m_basicPath, first, last, options);
    m_first = first;
    m_last = last;
    // The boxes are set to the period actually read. ReloadBooks depends on this: it saves the
    // boxes before this point and restores them afterwards.
    FromMonth->setDate(QDate(first.year, first.month, 1));
    ToMonth->setDate(QDate(last.year, last.month, 1));
    ShowReport(ledger::JournalReport(m_lines, first, last));
    QApplication::restoreOverrideCursor();
    QStringList problems;
    for (const QString& file : m_lines.unreadableFiles)
        problems << ledger::UnreadableFileMessage(file);
    // The messages for unreadable files are joined by an ideographic space. An empty list clears
    // any earlier refusal text.
    Note->setText(problems.join(QStringLiteral("　")));
    FollowBooks(m_basicPath,
                ledger::SearchMonthTexts(QDate(first.year, first.month, 1), QDate(last.year, last.month, 1)));
    return true;
}

void JournalWindow::ReloadBooks() {
    const GridPlace place = Place();
    // ShowPeriod overwrites both boxes with the period it reads. Months chosen but not yet shown
    // are saved here and put back afterwards, so a reload does not lose them.
    const QDate from = FromMonth->date(), to = ToMonth->date(); // months chosen, not yet shown
    ShowPeriod(m_first, m_last);
    FromMonth->setDate(from);
    ToMonth->setDate(to);
    RestorePlace(place);
}

void JournalWindow::keyPressEvent(QKeyEvent* event) {
    // Return in a month field shows the months, as 表示 does.
    const QWidget* focus = QApplication::focusWidget();
    // Focus usually sits in the QDateEdit's inner line edit rather than the box itself, so
    // ancestry is checked as well as identity.
    const bool inMonths = focus && (FromMonth->isAncestorOf(focus) || ToMonth->isAncestorOf(focus) ||
                                    focus == FromMonth || focus == ToMonth);
    if (inMonths && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        ShowButton->click();
        // Clicking the button reuses the same path as 表示, including the refusal of a reversed
        // period.
        return event->accept();
    }
    ReportWindow::keyPressEvent(event);
}

QWidget* JournalWindow::OpenSlip(qint64 row) {
    const ledger::ReportRow* r = RowOfGrid(row);
    if (!r || !r->source.leadsToSlip())
        return nullptr;
    // monthTexts and months are parallel lists. A row whose month text is not found gives -1, and
    // an index past the end of months is refused too.
    const qsizetype month = m_lines.monthTexts.indexOf(r->source.monthText);
    if (month < 0 || static_cast<size_t>(month) >= m_lines.months.size())
        return nullptr;
    return ShowSlipWindow(this, m_lines.months[static_cast<size_t>(month)], r->source.slip, r->source.line);
}

QString JournalWindow::SuggestedCsvName() const {
    // The name comes from the period last shown, not from the boxes. For April 2014 to March 2015
    // it follows the pattern given in the header.
    return QStringLiteral("%1_%2_%3.csv").arg(ledger::JournalTitle(), m_first.argument(), m_last.argument());
}

JournalWindow* OpenJournalWindow(QWidget* parent, const QString& basicPath, const QString& monthText) {
    auto* window = new JournalWindow(basicPath, monthText, parent);
    // The window deletes itself when closed, so the returned pointer must not be kept past that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->PlaceOver(parent);
    window->show();
    return window;
}
