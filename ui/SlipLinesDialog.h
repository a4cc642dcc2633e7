#pragma once
// A slip's lines in a plain list, opened from a search hit. It stands in for
// the slip window until that one is available; callers go through
// ShowSlipLines only, so it can be swapped in one place.

#include "BooksMonth.h"
#include "Ledger.h"

#include <memory>

class QWidget;

// Opens a window listing every line the file holds of slip `at.slip` of the
// month, with line `at.line` selected. Returns the window (it deletes itself
// when closed), or nullptr when the month has no such slip.
QWidget* ShowSlipLines(QWidget* parent, const std::shared_ptr<const ledger::ParsedMonth>& month,
                       ledger::SlipRef at);
