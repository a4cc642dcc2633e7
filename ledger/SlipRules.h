#pragma once
// How the ledger and the search read a slip: which account a line names, and
// the day of a slip. One rule each, so that a ledger line and a search hit of
// the same slip never disagree.

#include "BooksParser.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace ledger {

// An account name as the books hold it. Names are compared as bytes when the
// name survives the round trip through MacJapanese, otherwise as decoded text.
// The empty name is "no account" on a slip line and matches nothing.
class AccountMatcher {
  public:
    explicit AccountMatcher(const QString& name);
    bool matches(BookText trimmed) const {
        if (m_name.isEmpty() || trimmed.empty())
            return false;
        return m_byBytes ? trimmed == m_bytes : DecodeText(trimmed) == m_name;
    }
    // The bytes to look the name up by, when names compare as bytes.
    bool byBytes() const { return m_byBytes && !m_name.isEmpty(); }
    std::string_view bytes() const { return m_bytes; }

  private:
    QString m_name;
    std::string m_bytes;
    bool m_byBytes = true;
};

// The day of a date as the ledger reads it: its last two characters as a
// number (the text-to-number rule, towards zero); 0 when that is no day 1-31.
int DayOfDateText(QStringView date);
// The same for a slip's date as the books hold it, decoded only when its
// last two characters are not plain digits.
int SlipDay(BookText date);

} // namespace ledger
