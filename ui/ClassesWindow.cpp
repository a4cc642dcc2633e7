/*
 * Lists every account of the chart with its class and where that class comes from, and lets the
 * user confirm, import and export classes kept for the data folder. Each change follows one path:
 * it reads the saved confirmed classes afresh, changes them, and hands them to Save. Save writes
 * them, calls Fill to reclassify and redraw the table, then emits ClassesChanged. Fill keeps one
 * combo box per row across redraws, so each row's signal is connected only once. The file dialogs
 * and the error box go through replaceable hooks that the constructor sets.
 */
#include "ClassesWindow.h"

#include "Canvas.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kWidth = 720, kHeight = 760;

// Gives the text for the state column. A proposal whose side disagrees with the account gets the
// 要確認 wording. Unclassified, and any origin the switch does not name, falls through to 未分類.
QString originText(const ledger::ClassifiedAccount& a) {
    switch (a.origin) {
    case ledger::ClassOrigin::Confirmed:
        return QStringLiteral("確定");
    case ledger::ClassOrigin::Proposed:
        return a.sideMismatch ? QStringLiteral("提案（要確認: 貸借の向きが違います）")
                              : QStringLiteral("提案");
    case ledger::ClassOrigin::Unclassified:
        break;
    }
    return QStringLiteral("未分類");
}

} // namespace

// Every position comes from kWidth and kHeight. The table is 760 - 84 - 70 = 606 high, which
// leaves the button row at y = 706. The three right-hand buttons sit at x = 300, 436 and 572, each
// 128 wide, with 8 px between them and 20 px at the right edge.
ClassesWindow::ClassesWindow(const QString& basicPath, QWidget* parent)
    : ViewWindow(QStringLiteral("ClassesWindow"), QStringLiteral("科目区分"), QSize(kWidth, kHeight), parent),
      m_basicPath(basicPath), m_chart(basicPath) {
    AddLabel(QStringLiteral("Title"), QStringLiteral("科目区分"), {20, 14, 200, 34}, 24);
    Summary = AddLabel(QStringLiteral("Summary"), {}, {20, 52, kWidth - 40, 26}, 14);
    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("ClassesTable"));
    Table->setGeometry(20, 84, kWidth - 40, kHeight - 84 - 70);
    Table->setColumnCount(3);
    Table->setHorizontalHeaderLabels(
        {QStringLiteral("科目"), QStringLiteral("区分"), QStringLiteral("状態")});
    Table->verticalHeader()->setVisible(false);
    Table->setColumnWidth(0, 200);
    Table->setColumnWidth(1, 220);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setFont(ResolveFont(QStringLiteral("System"), 15, false));

    const int y = kHeight - 54;
    ConfirmAllButton = AddButton(QStringLiteral("ConfirmAllButton"), QStringLiteral("提案をすべて確定(&A)"),
                                 {20, y, 170, 36});
    ImportButton = AddButton(QStringLiteral("ImportButton"), QStringLiteral("読み込み(&I)..."),
                             {kWidth - 3 * 128 - 36, y, 128, 36});
    ExportButton = AddButton(QStringLiteral("ExportButton"), QStringLiteral("書き出し(&E)..."),
                             {kWidth - 2 * 128 - 28, y, 128, 36});
    CloseButton = AddButton(QStringLiteral("CloseButton"), QStringLiteral("閉じる(&C)"),
                            {kWidth - 128 - 20, y, 128, 36});
    connect(ConfirmAllButton, &QPushButton::clicked, this, &ClassesWindow::ConfirmAll);
    connect(ImportButton, &QPushButton::clicked, this, &ClassesWindow::ImportButton_Pressed);
    connect(ExportButton, &QPushButton::clicked, this, &ClassesWindow::ExportButton_Pressed);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    // The hooks are set after the widgets so tests can replace them on the finished window. Fill
    // must run last because it needs Table and Summary.
    chooseImportFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("科目区分の読み込み"), QString(),
                                            QStringLiteral("CSV (*.csv);;すべてのファイル (*)"));
    };
    chooseExportFile = [this](const QString& suggested) { return AskCsvTarget(this, suggested); };
    reportError = [this](const QString& message) { ShowProblem(this, message); };
    Fill();
}

// Rebuilds m_classes from the chart and the saved confirmed classes on every call. It then
// rewrites columns 0 and 2 with new items, which the table takes over in place of the old ones.
void ClassesWindow::Fill() {
    m_classes = ledger::Classify(m_chart.Accounts(), ledger::SavedClasses(m_basicPath));
    Table->setRowCount(static_cast<int>(m_classes.accounts.size()));
    int confirmed = 0;
    for (int r = 0; r < static_cast<int>(m_classes.accounts.size()); ++r) {
        const ledger::ClassifiedAccount& a = m_classes.accounts[static_cast<size_t>(r)];
        // A bool adds 0 or 1, so this counts the confirmed rows. The other two counts in the
        // summary come from the classification itself.
        confirmed += a.origin == ledger::ClassOrigin::Confirmed;
        Table->setItem(r, 0, new QTableWidgetItem(a.account.name));
        // A row that already has a combo from an earlier Fill keeps it. Only new rows get one,
        // which avoids connecting the same row twice.
        auto* choice = qobject_cast<QComboBox*>(Table->cellWidget(r, 1));
        if (!choice) {
            choice = new QComboBox(Table);
            for (const ledger::AccountClass c : ledger::AllClasses())
                choice->addItem(ledger::ClassName(c), static_cast<int>(c));
            Table->setCellWidget(r, 1, choice);
            // The lambda captures the row index, not the account. It looks up the name in
            // m_classes when the user makes a choice, so it always uses the latest classification.
            connect(choice, &QComboBox::activated, this, [this, choice, r] {
                Confirm(m_classes.accounts[static_cast<size_t>(r)].account.name,
                        static_cast<ledger::AccountClass>(choice->currentData().toInt()));
            });
        }
        // The class's enum value is used as the combo index. QComboBox emits activated only on a
        // user's choice, so setting it here does not call Confirm.
        choice->setCurrentIndex(static_cast<int>(a.cls));
        auto* state = new QTableWidgetItem(originText(a));
        // Confirmed rows keep the default colour. Unclassified rows and side mismatches get the
        // alarm colour, and plain proposals are grey.
        if (a.origin != ledger::ClassOrigin::Confirmed)
            state->setForeground(a.origin == ledger::ClassOrigin::Unclassified || a.sideMismatch
                                     ? AlarmColor()
                                     : QColor(89, 89, 89));
        Table->setItem(r, 2, state);
    }
    Summary->setText(QStringLiteral("確定 %1 科目、提案 %2 科目、未分類 %3 科目")
                         .arg(confirmed)
                         .arg(m_classes.proposed().size())
                         .arg(m_classes.unclassified().size()));
}

// Fill runs before the signal so that listeners reading InForce already see the new classes.
void ClassesWindow::Save(const ledger::ConfirmedClasses& confirmed) {
    ledger::SaveClasses(m_basicPath, confirmed);
    Fill();
    emit ClassesChanged();
}

void ClassesWindow::Confirm(const QString& account, ledger::AccountClass cls) {
    // Starts from the saved confirmed classes rather than m_classes, so proposals are never stored
    // by accident. Choosing Unclassified removes the entry, and the next Classify then decides the
    // account's class as if it had never been confirmed.
    ledger::ConfirmedClasses confirmed = ledger::SavedClasses(m_basicPath);
    if (cls == ledger::AccountClass::Unclassified)
        confirmed.remove(account);
    else
        confirmed.insert(account, cls);
    Save(confirmed);
}

void ClassesWindow::ConfirmAll() {
    // Confirms every row whose origin is Proposed, including those flagged with a side mismatch.
    // Confirmed rows stay as saved.
    ledger::ConfirmedClasses confirmed = ledger::SavedClasses(m_basicPath);
    for (const ledger::ClassifiedAccount& a : m_classes.accounts)
        if (a.origin == ledger::ClassOrigin::Proposed)
            confirmed.insert(a.account.name, a.cls);
    Save(confirmed);
}

bool ClassesWindow::Import(const QString& path) {
    const ledger::ClassesFile file = ledger::ReadClassesFile(path);
    // A file that cannot be read is reported and returns false before anything is saved.
    if (!file.error.isEmpty()) {
        if (reportError)
            reportError(
                QStringLiteral("科目区分を読み込めませんでした。何も変えていません。\n%1").arg(file.error));
        return false;
    }
    // The file's classes over those kept; accounts it does not name stay as they were.
    ledger::ConfirmedClasses confirmed = ledger::SavedClasses(m_basicPath);
    // insert replaces the class of a name that is already saved, so the file wins for every
    // account it names.
    for (auto it = file.classes.begin(); it != file.classes.end(); ++it)
        confirmed.insert(it.key(), it.value());
    Save(confirmed);
    return true;
}

void ClassesWindow::ImportButton_Pressed() {
    // A cancelled dialog or a missing hook gives an empty path and does nothing. Import's result
    // is not needed here because it reports its own errors.
    const QString path = chooseImportFile ? chooseImportFile() : QString();
    if (!path.isEmpty())
        Import(path);
}

void ClassesWindow::ExportButton_Pressed() {
    if (!chooseExportFile)
        return;
    // Exports the classification as shown in the table, m_classes, not what is saved on disk.
    const std::optional<CsvTarget> target = chooseExportFile(QStringLiteral("科目区分.csv"));
    if (target)
        SaveCsv(ledger::ClassesCsv(m_classes), *target, m_basicPath, reportError);
}

ClassesWindow* OpenClassesWindow(QWidget* parent, const QString& basicPath) {
    // Earlier windows are direct children of parent. They are deleted on close, so only the new
    // window remains.
    for (ClassesWindow* old : parent->findChildren<ClassesWindow*>(QString(), Qt::FindDirectChildrenOnly))
        old->close();
    auto* view = new ClassesWindow(basicPath, parent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->PlaceOver(parent);
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}
