#include "MacJapanese.h"

#include "tables/EncodingTables.h"

#include <QList>

namespace macjapanese {

namespace {
using namespace encodingtables;

void appendCodePoint(QString& out, int cp) {
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out += QChar(QChar::ReplacementCharacter);
    } else if (cp > 0xFFFF) {
        const char32_t c = static_cast<char32_t>(cp);
        out += QString::fromUcs4(&c, 1);
    } else {
        out += QChar(static_cast<char16_t>(cp));
    }
}
constexpr int kUserDefinedFirst = 0xE000;
constexpr int kUserDefinedCount = (0xFC - 0xF0 + 1) * 188;

bool isTrailByte(unsigned char t) {
    return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
}
int userDefinedIndex(unsigned char lead, unsigned char trail) {
    return (lead - 0xF0) * 188 + (trail - 0x40 - (trail >= 0x80 ? 1 : 0));
}
} // namespace

QString Decode(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    QString out;
    out.reserve(size);
    while (p < end) {
        const unsigned char b = *p;
        // POCO calls the control bytes invalid; the books may hold them.
        if (b < 0x20 || b == 0x7F) {
            out += QChar(b);
            ++p;
            continue;
        }
        // 0xF040-0xFCFC: the user-defined characters (外字), which have no
        // standard form: they take the Private Use Area, U+E000 on, as the
        // platforms' own Shift JIS tables do, and stay one character.
        if (b >= 0xF0 && b <= 0xFC && end - p >= 2 && isTrailByte(p[1])) {
            out += QChar(static_cast<char16_t>(kUserDefinedFirst + userDefinedIndex(b, p[1])));
            p += 2;
            continue;
        }
        const int m = kMacJapaneseSingle[b];
        if (m >= 0) {
            appendCodePoint(out, m);
            ++p;
        } else if (m == -1) {
            out += QChar(QChar::ReplacementCharacter);
            ++p;
        } else {
            // A lead byte (the tables hold no longer sequences).
            if (end - p < 2) {
                out += QChar(QChar::ReplacementCharacter);
                break;
            }
            const int row = kMacJapaneseLeadRow[b];
            const int cp = row < 0 ? -1 : kMacJapanesePairs[row * 256 + p[1]];
            if (cp < 0) {
                // Not a valid pair: give up only the lead byte, resynchronise on the next.
                out += QChar(QChar::ReplacementCharacter);
                ++p;
            } else {
                appendCodePoint(out, cp);
                p += 2;
            }
        }
    }
    return out;
}

QByteArray Encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    const QList<uint> ucs4 = text.toUcs4();
    for (uint cp : ucs4) {
        if (cp < 0x20 || cp == 0x7F) {
            out += static_cast<char>(cp);
            continue;
        }
        if (cp >= kUserDefinedFirst && cp < static_cast<uint>(kUserDefinedFirst + kUserDefinedCount)) {
            const int index = static_cast<int>(cp) - kUserDefinedFirst;
            const int t = index % 188;
            out += static_cast<char>(0xF0 + index / 188);
            out += static_cast<char>(t + 0x40 + (t >= 0x3F ? 1 : 0));
            continue;
        }
        const unsigned form = cp <= 0xFFFF ? kMacJapaneseForm[cp] : 0;
        if (form == 0) {
            out += '?';
        } else if (form < 0x100) {
            out += static_cast<char>(form);
        } else {
            out += static_cast<char>(form >> 8);
            out += static_cast<char>(form & 0xFF);
        }
    }
    return out;
}

} // namespace macjapanese
