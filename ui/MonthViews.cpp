#include "MonthViews.h"

#include "BooksCheckWindow.h"
#include "Grobal.h"
#include "Menu.h"
#include "Mototyou.h"
#include "SlipWindow.h"
#include "TrialBalanceWindow.h"
#include "aList.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Opens the slip of a double-clicked ledger line; the event goes on to the
// grid, whose own handling marks the row as a click does.
class LedgerLineDoubleClick : public QObject {
  public:
    explicit LedgerLineDoubleClick(Mototyou& window)
        : QObject(&window), m_window(window), m_list(window.MainList) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The grid is compared by its own pointer: while the window is being
        // destroyed its children still send events, and the window is no
        // longer a Mototyou then.
        if (watched == m_list && event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // In the grid's layout pixels: a shrunk window shows its rows shrunk.
            const int y = m_window.MainList->ToLayout(mouse->position()).toPoint().y();
            if (mouse->button() == Qt::LeftButton && y > m_window.MainList->headerheight)
                OpenSlipOfRow(m_window, m_window.MainList->RowAt(y));
        }
        return false;
    }

  private:
    Mototyou& m_window;
    QObject* m_list;
};

// The wait cursor while a view reads and builds the month.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

template <typename W> W* replaceChildWindow(Mototyou& window, W* made) {
    for (W* old : window.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly))
        if (old != made)
            old->close();
    made->setAttribute(Qt::WA_DeleteOnClose);
    made->PlaceOver(&window);
    made->show();
    made->raise();
    made->activateWindow();
    return made;
}

} // namespace

void InstallMonthViews(Mototyou& window) {
    Menu* menu = Menu::Instance();
    if (QAction* a = menu->Entry(QStringLiteral("TrialBalance"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &window, [&window] { OpenTrialBalance(window); });
    }
    if (QAction* a = menu->Entry(QStringLiteral("BooksCheck"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &window, [&window] { OpenBooksCheck(window); });
    }
    window.MainList->installEventFilter(new LedgerLineDoubleClick(window));
    // Return on the marked line opens its slip, as a double-click does.
    QObject::connect(window.MainList, &aList::RowChosen, &window,
                     [&window](qint64 row) { OpenSlipOfRow(window, row); });
}

TrialBalanceWindow* OpenTrialBalance(Mototyou& window) {
    const BusyCursor busy; // every account's ledger of a long month takes a moment
    auto* view = new TrialBalanceWindow(window.CurrentMonth(), window.session().chart(), &window);
    const QString monthText = view->MonthText();
    QObject::connect(view, &TrialBalanceWindow::AccountChosen, &window,
                     [&window, monthText](const ledger::ChartAccount& account) {
                         ShowAccountLedger(window, monthText, account.name);
                     });
    return replaceChildWindow(window, view);
}

BooksCheckWindow* OpenBooksCheck(Mototyou& window) {
    const BusyCursor busy;
    const ledger::LedgerSession& session = window.session();
    return replaceChildWindow(window,
                              new BooksCheckWindow(session.dataFolder(), session.monthText(), &window));
}

bool ShowAccountLedger(Mototyou& window, const QString& monthText, const QString& accountName) {
    if (!window.session().chart().Find(accountName))
        return false;
    // The trial balance is of its own month, whatever the window shows now.
    if (window.session().monthText() != monthText)
        window.SetDateFieldText(monthText);
    window.ShowAccountNamed(accountName);
    window.raise();
    window.activateWindow();
    return true;
}

SlipWindow* OpenSlipOfRow(Mototyou& window, qint64 row) {
    const std::vector<ledger::SlipRef>& sources = window.RowSources();
    if (row < 2 || row > window.MainList->Cell.usedRows() || static_cast<size_t>(row) >= sources.size())
        return nullptr;
    const ledger::SlipRef ref = sources[static_cast<size_t>(row)];
    if (ref.slip < 1)
        return nullptr;
    return ShowSlipWindow(&window, window.CurrentMonth(), ref.slip, ref.line);
}
