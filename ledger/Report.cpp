/*
 * Answers a report's row queries and writes the report as CSV. WriteCsv sends the header line
 * built from the columns through the caller's callback, then one line for each row marked for CSV,
 * and ReportCsv gathers those lines into one string. CsvHeaderLine and CsvRowLine skip the same
 * columns, so the header fields and each row's fields line up.
 */
#include "Report.h"

#include "LedgerCsv.h"

namespace ledger {

QString ReportColumn::csvHeading() const {
    QString plain = heading;
    plain.remove(QChar(0x3000));
    return plain;
}

std::vector<const ReportRow*> Report::rowsOf(RowKind kind) const {
    std::vector<const ReportRow*> out;
    for (const ReportRow& row : rows)
        if (row.kind == kind)
            out.push_back(&row);
    return out;
}

QString UnreadableBooksWarning(const QStringList& files) {
    if (files.isEmpty())
        return {};
    return QStringLiteral("読めない帳簿のファイルがあり、その月は記帳なしとして扱いました: %1")
        .arg(files.join(QStringLiteral(", ")));
}

const ReportRow* Report::firstOf(RowKind kind) const {
    for (const ReportRow& row : rows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

QString CsvHeaderLine(const std::vector<ReportColumn>& columns) {
    QStringList header;
    for (const ReportColumn& c : columns)
        if (c.inCsv)
            header << CsvField(c.csvHeading());
    return header.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString CsvRowLine(const std::vector<ReportColumn>& columns, const ReportRow& row) {
    QString line;
    bool first = true;
    // j indexes the columns and the row's cells together, so a column left out of CSV still uses
    // up its cell.
    for (size_t j = 0; j < columns.size(); ++j) {
        if (!columns[j].inCsv)
            continue;
        // The separator is written before the cell check, so a row with fewer cells than columns
        // still gets an empty field for each remaining CSV column.
        if (!first)
            line += QLatin1Char(',');
        first = false;
        if (j >= row.cells.size())
            continue;
        const ReportCell& cell = row.cells[j];
        // The cell's own csv text comes first, then its value as plain digits, then its text
        // quoted through CsvField.
        if (!cell.csv.isEmpty())
            line += cell.csv;
        else if (cell.value)
            line += QString::number(*cell.value);
        else
            line += CsvField(cell.text);
    }
    line += QLatin1Char('\n');
    return line;
}

QString CsvHeader(const Report& report) {
    return CsvHeaderLine(report.columns);
}

void WriteCsvRows(const Report& report, const std::function<void(const QString&)>& line) {
    for (const ReportRow& row : report.rows)
        if (row.inCsv)
            line(CsvRowLine(report.columns, row));
}

void WriteCsv(const Report& report, const std::function<void(const QString&)>& line) {
    line(CsvHeader(report));
    WriteCsvRows(report, line);
}

QString ReportCsv(const Report& report) {
    QString out;
    WriteCsv(report, [&out](const QString& l) { out += l; });
    return out;
}

} // namespace ledger
