/*
 * Opens a separate window listing one slip's lines from a parsed month in a read-only table, with
 * the asked-for line selected and the slip's debit and credit sums beneath. A null month or a slip
 * number outside the file gives nullptr and no window. The dialog deletes itself when closed and
 * is sized from its columns and line count.
 */
#include "SlipLinesDialog.h"

#include "FunctionM.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

QWidget* ShowSlipLines(QWidget* parent, const std::shared_ptr<const ledger::ParsedMonth>& month,
                       ledger::SlipRef at) {
    if (!month)
        return nullptr;
    const ledger::SlipFile& file = month->slips();
    // Slip numbers in at count from 1, so slip n is file.slips[n − 1].
    if (at.slip < 1 || at.slip > static_cast<int>(file.slips.size()))
        return nullptr;
    const ledger::SlipRecord& slip = file.slips[static_cast<size_t>(at.slip - 1)];
    const QString monthText = month->monthText();

    auto* dialog = new QDialog(parent, Qt::Window);
    dialog->setObjectName(QStringLiteral("SlipLinesDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("振替伝票 %1-%2 No.%3")
                               .arg(ledger::MonthYear(monthText), ledger::MonthMonth(monthText))
                               .arg(slip.number));
    auto* layout = new QVBoxLayout(dialog);

    const QStringList headers = {
        QStringLiteral("行"),       QStringLiteral("日付"),     QStringLiteral("借方金額"),
        QStringLiteral("借方科目"), QStringLiteral("摘要"),     QStringLiteral("摘要2"),
        QStringLiteral("貸方科目"), QStringLiteral("貸方金額"), QStringLiteral("部門")};
    auto* table = new QTableWidget(slip.lineCount, headers.size(), dialog);
    table->setObjectName(QStringLiteral("SlipLines"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    const auto lines = file.linesOf(slip);
    for (int r = 0; r < slip.lineCount; ++r) {
        const ledger::SlipLineRecord& l = lines[static_cast<size_t>(r)];
        // An amount field with no text gives an empty cell rather than a formatted zero.
        auto amount = [](ledger::BookText text, double value) {
            return text.empty() ? QString() : FunctionM::FormatAmount(value);
        };
        const QString cells[] = {QString::number(l.number),           ledger::DecodeText(l.date),
                                 amount(l.debitAmount, l.debitValue), ledger::DecodeText(l.debitAccount),
                                 ledger::DecodeText(l.description),   ledger::DecodeText(l.text2),
                                 ledger::DecodeText(l.creditAccount), amount(l.creditAmount, l.creditValue),
                                 ledger::DecodeText(l.division)};
        for (int c = 0; c < headers.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 0, 2 and 7 are 行, 借方金額 and 貸方金額, the figures, so they align right.
            if (c == 0 || c == 2 || c == 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
    // at.line counts from 1; a line outside the slip leaves nothing selected.
    if (at.line >= 1 && at.line <= slip.lineCount)
        table->selectRow(at.line - 1);
    layout->addWidget(table);

    // Why the slip ended, when it is not a balanced slip.
    QString end;
    // Slips with any other end get no note.
    if (slip.end == ledger::SlipEnd::EndOfFile)
        end = QStringLiteral("　（貸借が一致しないままファイルが終わっています）");
    else if (slip.end == ledger::SlipEnd::LineLimit)
        end = QStringLiteral("　（貸借が一致しないまま %1 行で切れています）").arg(ledger::kSlipLineLimit);
    auto* sums = new QLabel(
        QStringLiteral("借方合計 %1　貸方合計 %2%3")
            .arg(FunctionM::FormatAmount(slip.debitSum), FunctionM::FormatAmount(slip.creditSum), end),
        dialog);
    sums->setObjectName(QStringLiteral("SlipSums"));
    layout->addWidget(sums);

    // 24 pixels beyond the columns' widths for the window's edges; e.g. 5 lines give a height of
    // 120 + 150 = 270, while 16 or more hit the 600 cap, and width stops at 1100.
    int width = 24;
    for (int c = 0; c < headers.size(); ++c)
        width += table->columnWidth(c);
    dialog->resize(std::min(width, 1100), std::min(120 + 30 * slip.lineCount, 600));
    dialog->show();
    return dialog;
}
