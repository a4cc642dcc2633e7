#include "MacJapanese.h"

#include <Poco/MacJapaneseEncoding.h>
#include <QList>

namespace macjapanese {

namespace {
const Poco::MacJapaneseEncoding& encoding() {
    static const Poco::MacJapaneseEncoding instance;
    return instance;
}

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
} // namespace

QString Decode(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    QString out;
    out.reserve(size);
    const Poco::TextEncoding::CharacterMap& map = encoding().characterMap();
    while (p < end) {
        const unsigned char b = *p;
        // POCO calls the control bytes invalid; the books may hold them.
        if (b < 0x20 || b == 0x7F) {
            out += QChar(b);
            ++p;
            continue;
        }
        const int m = map[b];
        if (m >= 0) {
            appendCodePoint(out, m);
            ++p;
        } else if (m == -1) {
            out += QChar(QChar::ReplacementCharacter);
            ++p;
        } else {
            const int need = -m;
            if (end - p < need) {
                out += QChar(QChar::ReplacementCharacter);
                break;
            }
            const int cp = encoding().queryConvert(p, need);
            if (cp < 0) {
                // Not a valid pair: give up only the lead byte, resynchronise on the next.
                out += QChar(QChar::ReplacementCharacter);
                ++p;
            } else {
                appendCodePoint(out, cp);
                p += need;
            }
        }
    }
    return out;
}

QByteArray Encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    const QList<uint> ucs4 = text.toUcs4();
    unsigned char buf[8];
    for (uint cp : ucs4) {
        if (cp < 0x20 || cp == 0x7F) {
            out += static_cast<char>(cp);
            continue;
        }
        const int n = encoding().convert(static_cast<int>(cp), buf, sizeof buf);
        if (n <= 0 || n > static_cast<int>(sizeof buf))
            out += '?';
        else
            out.append(reinterpret_cast<const char*>(buf), n);
    }
    return out;
}

} // namespace macjapanese
