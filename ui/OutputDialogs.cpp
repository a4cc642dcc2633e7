/*
 * Gives the report windows their shared output steps: a save dialog whose filter list picks the
 * CSV encoding, writing the encoded CSV through OutputFile, the platform print dialog, and message
 * boxes for problems and finished work. AskCsvTarget yields a CsvTarget that SaveCsv then uses.
 * SaveCsv checks the encoding, then the target folder, then writes, and stops at the first
 * refusal, passing its text to reportError. WriteButtonsRow builds the cancel and write buttons
 * that a writing dialog places under its form.
 */
#include "OutputDialogs.h"

#include "OutputFile.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace {
// The filter texts and kCsvEncodings pair by index: the filter at position i saves in the encoding
// at position i, so both arrays must keep the same order and length.
const char* const kCsvFilters[] = {"CSV UTF-8 BOM付き (*.csv)", "CSV UTF-8 (*.csv)", "CSV CP932 (*.csv)"};
const ledger::CsvEncoding kCsvEncodings[] = {ledger::CsvEncoding::Utf8Bom, ledger::CsvEncoding::Utf8,
                                             ledger::CsvEncoding::Cp932};
} // namespace

std::optional<CsvTarget> AskCsvTarget(QWidget* parent, const QString& suggestedName) {
    QStringList filters;
    for (const char* f : kCsvFilters)
        filters << QString::fromUtf8(f);
    // Preselects the first filter; the dialog writes the user's choice back into chosenFilter.
    QString chosenFilter = filters.first();
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("CSV保存"), suggestedName,
                                                      filters.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    // indexOf gives -1 when the returned filter text matches none in the list, and max turns that
    // into 0, so the encoding falls back to the first entry instead of reading before the array.
    // For example, choosing "CSV CP932 (*.csv)" gives index 2 and so Cp932.
    const qsizetype i = std::max<qsizetype>(filters.indexOf(chosenFilter), 0);
    return CsvTarget{path, kCsvEncodings[i]};
}

bool SaveCsv(const QString& text, const CsvTarget& target, const QString& basicPath,
             const std::function<void(const QString&)>& reportError) {
    // Every refusal goes through here, so a missing reportError still yields false without any
    // call.
    const auto refuse = [&reportError](const QString& message) {
        if (reportError)
            reportError(message);
        return false;
    };
    // Encoding comes first, so a character the encoding cannot hold stops the save before any file
    // is touched; the message names only the file, not its folder.
    const ledger::EncodedCsv encoded = ledger::EncodeCsv(text, target.encoding);
    if (!encoded.ok())
        return refuse(ledger::CsvEncodingProblem(encoded, QFileInfo(target.path).fileName()));
    // The books check runs before opening, so a refused path is never opened for writing.
    if (const QString refusal = OutputFile::RefusalInBooks(target.path, basicPath); !refusal.isEmpty())
        return refuse(refusal);
    OutputFile file(target.path);
    // The short-circuit chain stops at the first failing step, and errorString then gives that
    // step's reason; commit is only reached after a full write.
    if (!file.open() || !file.write(encoded.bytes) || !file.commit())
        return refuse(
            QStringLiteral("「%1」を書き出せませんでした (%2)").arg(target.path, file.errorString()));
    return true;
}

bool AskPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ShowProblem(QWidget* parent, const QString& message) {
    // A null parent gives an empty title; exec blocks until OK is pressed.
    QMessageBox box(QMessageBox::Warning, parent ? parent->windowTitle() : QString(), message,
                    QMessageBox::Ok, parent);
    box.exec();
}

void ShowDone(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Information, parent ? parent->windowTitle() : QString(), message,
                    QMessageBox::Ok, parent);
    box.exec();
}

QString PdfWrittenMessage(const QPrinter& printer) {
    // A print with no page makes no file: nothing to say of it here.
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        !QFileInfo::exists(printer.outputFileName()))
        return {};
    // absoluteFilePath turns a relative output name into the full path shown to the user.
    return QStringLiteral("PDF を書き出しました: %1")
        .arg(QFileInfo(printer.outputFileName()).absoluteFilePath());
}

QHBoxLayout* WriteButtonsRow(QDialog* dialog, QPushButton*& write, QPushButton*& cancel) {
    write = new QPushButton(QStringLiteral("書き出す(&W)"), dialog);
    write->setObjectName(QStringLiteral("WriteButton"));
    write->setDefault(true);
    cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // Only cancel is wired here; the caller connects write itself, through the pointer handed back
    // by reference.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row is returned without a parent; the caller's layout takes it over when adding it.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(write);
    return row;
}
