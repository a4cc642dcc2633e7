/*
 * Builds three month reports as Report values: the trial balance, the findings of a books check,
 * and one transfer slip. Each report gets its column list from the small column helpers, then one
 * row per source item, then (except findings) a marked 合計 row and its alarm texts. Every row's
 * source carries the month text, and the slip and line where known, so a row can lead back to what
 * it shows. The alarm functions stand alone for callers that need only the words, and
 * TrialBalanceReport stores both of them.
 */
#include "MonthReports.h"

#include "BooksMonth.h"
#include "MonthText.h"

namespace ledger {

namespace {

// The three helpers differ only in kind and alignment (text left, amount and number right); the
// trailing flag is true for all three.
ReportColumn text(const QString& heading, int gridWidth, int printWidth) {
    return {heading, ColumnKind::Text, gridWidth, printWidth, ColumnAlign::Left, true};
}
ReportColumn amount(const QString& heading, int gridWidth, int printWidth) {
    return {heading, ColumnKind::Amount, gridWidth, printWidth, ColumnAlign::Right, true};
}
ReportColumn number(const QString& heading, int gridWidth, int printWidth) {
    return {heading, ColumnKind::Number, gridWidth, printWidth, ColumnAlign::Right, true};
}

// The caption of a 合計 row, spread over the width of four characters on
// screen and paper as the ledger's totals are.
ReportCell totalCaption() {
    return ReportCell::Caption(QStringLiteral("合計"), QStringLiteral("合　　計"));
}

// A slip or line number; a finding without one leaves the cell empty.
std::optional<qint64> numberIfAny(int n) {
    // Zero or a negative number counts as none: numberIfAny(0) leaves the cell empty, while
    // numberIfAny(12) gives 12.
    return n > 0 ? std::optional<qint64>(n) : std::nullopt;
}

// A figure in whole yen, or unrounded where the finding keeps it so
// ("1.5" on screen, paper and in CSV).
ReportCell exactCell(std::optional<qint64> yen, const std::optional<Amount>& exact) {
    // The rounded yen stays unless the exact amount fits and has a nonzero fraction. For 1.5 the
    // screen text and the CSV text are both replaced, the CSV one formatted with the flag false.
    ReportCell cell = ReportCell::Value(yen);
    if (exact && exact->fits && exact->fraction != 0) {
        cell.text = FormatAmount(*exact);
        cell.csv = FormatAmount(*exact, false);
    }
    return cell;
}

} // namespace

QString TrialBalanceTitle() {
    return QStringLiteral("合計残高試算表");
}

// Each pair is checked on its own, so one, both or neither phrase appears, sharing a single
// suffix. With both differing the result is "借方合計と貸方合計、借方残高合計と貸方残高合計が一致しません".
QString TrialBalanceAlarm(const TrialBalance& tb) {
    QStringList parts;
    if (tb.total.debit != tb.total.credit)
        parts << QStringLiteral("借方合計と貸方合計");
    if (tb.total.debitBalance != tb.total.creditBalance)
        parts << QStringLiteral("借方残高合計と貸方残高合計");
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("、")) + QStringLiteral("が一致しません");
}

// The count of one-sided slips is added only when it is above zero. The parts are joined with 。,
// so the result is empty when nothing is unbooked and the sums fit.
QString TrialBalanceSumsAlarm(const TrialBalance& tb) {
    QStringList parts;
    if (tb.hasUnbooked())
        parts << QStringLiteral("科目のない金額があります（借方 %1 / 貸方 %2%3）")
                     .arg(FormatYen(tb.unbookedDebit), FormatYen(tb.unbookedCredit),
                          tb.slipsInNoLedger > 0
                              ? QStringLiteral("、片側に科目のない伝票 %1 枚を含む").arg(tb.slipsInNoLedger)
                              : QString());
    if (!tb.fits)
        parts << SumsBeyondRangeText();
    return parts.join(QStringLiteral("。"));
}

Report TrialBalanceReport(const TrialBalance& tb, const QString& monthText) {
    Report r;
    r.title = TrialBalanceTitle();
    r.monthText = monthText;
    r.pageWarning = UnreadableBooksWarning(tb.unreadableFiles);
    // The paper's amount columns are 11 units, the width the page engine
    // right-aligns against; the grid's are the ledger window's 13.
    r.columns = {text(QStringLiteral("科　目"), 14, 14),     amount(QStringLiteral("前月繰越"), 13, 11),
                 amount(QStringLiteral("借　方"), 13, 11),   amount(QStringLiteral("貸　方"), 13, 11),
                 amount(QStringLiteral("残　高"), 13, 11),   amount(QStringLiteral("借方残高"), 13, 11),
                 amount(QStringLiteral("貸方残高"), 13, 11), amount(QStringLiteral("累計借方"), 13, 11),
                 amount(QStringLiteral("累計貸方"), 13, 11)};
    // One extra slot is reserved for the 合計 row; the optional 科目なし金額 row may still make the vector
    // grow.
    r.rows.reserve(tb.lines.size() + 1);
    for (const TrialBalanceLine& l : tb.lines) {
        ReportRow row;
        // The account row records its month and account, so that it leads to that account's ledger
        // for the month.
        row.source.monthText = monthText;
        row.source.account = l.account.name;
        row.cells = {ReportCell::Text(l.account.name),     ReportCell::Value(l.carried),
                     ReportCell::Value(l.debit),           ReportCell::Value(l.credit),
                     ReportCell::Value(l.balance),         ReportCell::Value(l.debitBalance),
                     ReportCell::Value(l.creditBalance),   ReportCell::Value(l.cumulativeDebit),
                     ReportCell::Value(l.cumulativeCredit)};
        r.rows.push_back(std::move(row));
    }
    // 前月繰越 and 残高 have no sum; the pairs that must agree are marked when they do not.
    const TrialBalanceLine& t = tb.total;
    // Each flag marks both cells of its pair, so a mismatch shows on the debit and the credit side
    // alike.
    const bool sumsDiffer = t.debit != t.credit;
    const bool balancesDiffer = t.debitBalance != t.creditBalance;
    ReportRow total;
    total.kind = RowKind::Total;
    // The two nullopt cells leave 前月繰越 and 残高 empty. The cumulative sums are passed without a mark
    // flag.
    total.cells = {totalCaption(),
                   ReportCell::Value(std::nullopt),
                   ReportCell::Value(t.debit, sumsDiffer),
                   ReportCell::Value(t.credit, sumsDiffer),
                   ReportCell::Value(std::nullopt),
                   ReportCell::Value(t.debitBalance, balancesDiffer),
                   ReportCell::Value(t.creditBalance, balancesDiffer),
                   ReportCell::Value(t.cumulativeDebit),
                   ReportCell::Value(t.cumulativeCredit)};
    r.rows.push_back(std::move(total));
    if (tb.hasUnbooked()) {
        ReportRow unbooked;
        unbooked.kind = RowKind::Total;
        // csvOnly keeps this row off screen and paper, where TrialBalanceSumsAlarm says the same
        // in words.
        unbooked.csvOnly = true;
        unbooked.cells = {ReportCell::Text(QStringLiteral("科目なし金額")), ReportCell::Value(std::nullopt),
                          ReportCell::Value(tb.unbookedDebit), ReportCell::Value(tb.unbookedCredit)};
        // Only four cells are given; resize pads the rest with empty values, so the row matches
        // the nine columns.
        unbooked.cells.resize(r.columns.size(), ReportCell::Value(std::nullopt));
        r.rows.push_back(std::move(unbooked));
    }
    // Both texts are stored even when one or both are empty.
    r.alarms = {TrialBalanceAlarm(tb), TrialBalanceSumsAlarm(tb)};
    return r;
}

Report FindingsReport(const std::vector<Finding>& findings, const QString& monthText) {
    Report r;
    r.title = QStringLiteral("帳簿チェック");
    r.monthText = monthText;
    // Zero grid and print widths keep 年月 off the window and the page, while CSV still gets the
    // finding's own month.
    ReportColumn month = text(QStringLiteral("年月"), 0, 0); // each window and page is of one month
    r.columns = {text(QStringLiteral("種　類"), 10, 10),   month,
                 number(QStringLiteral("伝票"), 5, 5),     number(QStringLiteral("行"), 4, 4),
                 text(QStringLiteral("科　目"), 14, 14),   amount(QStringLiteral("借　方"), 13, 11),
                 amount(QStringLiteral("貸　方"), 13, 11), text(QStringLiteral("内　　容"), 38, 38)};
    r.rows.reserve(findings.size());
    for (const Finding& f : findings) {
        ReportRow row;
        // A finding that names its own month ("2014-03") leads to that month's label
        // ("2014年03月現在"). MonthTextOfArgument gives an empty text when Month::Parse refuses the
        // month.
        row.source.monthText = f.month.isEmpty() ? monthText : MonthTextOfArgument(f.month);
        row.source.slip = f.slip;
        // A line counts only together with a slip: a finding with a line but no slip leads to no
        // line.
        row.source.line = f.slip > 0 ? f.line : 0;
        row.cells = {ReportCell::Text(FindingKindName(f.kind)),
                     ReportCell::Text(f.month),
                     ReportCell::Value(numberIfAny(f.slip)),
                     ReportCell::Value(numberIfAny(f.line)),
                     ReportCell::Text(f.account),
                     exactCell(f.debit, f.debitExact),
                     exactCell(f.credit, f.creditExact),
                     ReportCell::Text(f.detail)};
        r.rows.push_back(std::move(row));
    }
    return r;
}

// Any end other than EndOfFile or LineLimit reads as 貸借一致; SlipReport calls this only for those
// two.
QString SlipEndText(const SlipSheet& sheet) {
    switch (sheet.end) {
    case SlipEnd::EndOfFile:
        return QStringLiteral("貸借不一致（ファイル末尾まで合いません）");
    case SlipEnd::LineLimit:
        return QStringLiteral("貸借不一致（%1行で打ち切り）").arg(kSlipLineLimit);
    default:
        return QStringLiteral("貸借一致");
    }
}

Report SlipReport(const SlipSheet& sheet, const QString& monthText) {
    Report r;
    r.title = QStringLiteral("振替伝票");
    r.monthText = monthText;
    r.columns = {number(QStringLiteral("行"), 3, 3),         text(QStringLiteral("借方科目"), 12, 12),
                 amount(QStringLiteral("借方金額"), 12, 11), text(QStringLiteral("摘　　　要"), 28, 28),
                 text(QStringLiteral("摘要2"), 8, 8),        text(QStringLiteral("貸方科目"), 12, 12),
                 amount(QStringLiteral("貸方金額"), 12, 11), text(QStringLiteral("部門"), 4, 4)};
    r.rows.reserve(sheet.lines.size() + 1);
    for (const SlipSheetLine& l : sheet.lines) {
        ReportRow row;
        // Each line's row leads to its own line of this slip.
        row.source = {monthText, sheet.number, l.number, {}};
        row.cells = {ReportCell::Value(l.number),       ReportCell::Text(l.debitAccount),
                     ReportCell::Value(l.debitAmount),  ReportCell::Text(l.description),
                     ReportCell::Text(l.text2),         ReportCell::Text(l.creditAccount),
                     ReportCell::Value(l.creditAmount), ReportCell::Text(l.division)};
        r.rows.push_back(std::move(row));
    }
    // EndOfFile and LineLimit both count as unbalanced. That marks the two sums and sets
    // SlipEndText as the only alarm; a balanced slip sets no alarms.
    const bool unbalanced = sheet.end != SlipEnd::Balanced;
    ReportRow total;
    total.kind = RowKind::Total;
    total.source = {monthText, sheet.number, 0, {}};
    // The sums sit under 借方金額 and 貸方金額; every other cell is empty text.
    total.cells = {totalCaption(),
                   ReportCell::Text({}),
                   ReportCell::Value(sheet.debitSum, unbalanced),
                   ReportCell::Text({}),
                   ReportCell::Text({}),
                   ReportCell::Text({}),
                   ReportCell::Value(sheet.creditSum, unbalanced),
                   ReportCell::Text({})};
    r.rows.push_back(std::move(total));
    if (unbalanced)
        r.alarms = {SlipEndText(sheet)};
    return r;
}

} // namespace ledger
