#pragma once
// CSV保存... of every window: the save dialog with one filter per encoding,
// and the text written in the chosen encoding, the file replaced whole.

#include "CsvEncoding.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The file and its encoding.
struct CsvTarget {
    QString path;
    ledger::CsvEncoding encoding = ledger::CsvEncoding::Utf8Bom;
};

// The save dialog over parent, offering suggestedName; nothing when cancelled.
std::optional<CsvTarget> AskCsvTarget(QWidget* parent, const QString& suggestedName);

// Writes the CSV text into the target. A character the encoding has no form
// for, or a file that cannot be written, is told to reportError in the
// program's words and nothing (or the old file) is left. False then.
bool SaveCsv(const QString& text, const CsvTarget& target,
             const std::function<void(const QString&)>& reportError);
