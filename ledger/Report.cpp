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

const ReportRow* Report::firstOf(RowKind kind) const {
    for (const ReportRow& row : rows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

QString CsvHeader(const Report& report) {
    QStringList header;
    for (const ReportColumn& c : report.columns)
        if (c.inCsv)
            header << CsvField(c.csvHeading());
    return header.join(QLatin1Char(',')) + QLatin1Char('\n');
}

void WriteCsv(const Report& report, const std::function<void(const QString&)>& line) {
    line(CsvHeader(report));
    WriteCsvRows(report, line);
}

void WriteCsvRows(const Report& report, const std::function<void(const QString&)>& line) {
    QStringList fields;
    for (const ReportRow& row : report.rows) {
        fields.clear();
        for (size_t j = 0; j < report.columns.size(); ++j) {
            if (!report.columns[j].inCsv)
                continue;
            const ReportCell* cell = j < row.cells.size() ? &row.cells[j] : nullptr;
            if (!cell)
                fields << QString();
            else if (!cell->csv.isEmpty())
                fields << cell->csv;
            else if (cell->value)
                fields << QString::number(*cell->value);
            else
                fields << CsvField(cell->text);
        }
        line(fields.join(QLatin1Char(',')) + QLatin1Char('\n'));
    }
}

QString ReportCsv(const Report& report) {
    QString out;
    WriteCsv(report, [&out](const QString& l) { out += l; });
    return out;
}

} // namespace ledger
