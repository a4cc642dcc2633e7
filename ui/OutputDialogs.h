#pragma once
// What the windows' 印刷... and CSV保存... share: the print dialog, the save
// dialog with one filter per encoding, the CSV text written in the chosen
// encoding (the file replaced whole), and a problem told in a box.

#include "CsvEncoding.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QHBoxLayout;
class QPrinter;
class QPushButton;
class QWidget;

// The file and its encoding.
struct CsvTarget {
    QString path;
    ledger::CsvEncoding encoding = ledger::CsvEncoding::Utf8Bom;
};

// The save dialog over parent, offering suggestedName; nothing when cancelled.
std::optional<CsvTarget> AskCsvTarget(QWidget* parent, const QString& suggestedName);

// Writes the CSV text into the target. A character the encoding has no form
// for, a target in the books of the data folder basicPath (never
// overwritten), or a file that cannot be written (and why) is told to
// reportError in the program's words, and nothing (or the old file) is left.
// False then.
bool SaveCsv(const QString& text, const CsvTarget& target, const QString& basicPath,
             const std::function<void(const QString&)>& reportError);

// The print dialog over parent; true when the user chose to print.
bool AskPrinter(QWidget* parent, QPrinter& printer);

// A problem told in a warning box titled as the parent window.
void ShowProblem(QWidget* parent, const QString& message);
// What was done (a file written) told in a box titled as the parent window.
void ShowDone(QWidget* parent, const QString& message);
// The word said after a print that went to a PDF file ("PDF を書き出しました:
// /path/a.pdf"); empty when the printer is a printer.
QString PdfWrittenMessage(const QPrinter& printer);

// The row under a writing dialog's form: キャンセル (rejecting the dialog) and
// 書き出す (the default button), right-aligned.
QHBoxLayout* WriteButtonsRow(QDialog* dialog, QPushButton*& write, QPushButton*& cancel);
