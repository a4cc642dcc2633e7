#pragma once
// MacJapanese (the Mac OS variant of Shift JIS) <-> Unicode. The books are
// kept in MacJapanese; inside the program every text is a QString.

#include <QByteArray>
#include <QString>

namespace macjapanese {

// Bytes that are not valid MacJapanese become U+FFFD; control bytes
// (tab, CR, LF, ...) pass through unchanged. Never throws.
QString Decode(const char* data, qsizetype size);
inline QString Decode(const QByteArray& bytes) {
    return Decode(bytes.constData(), bytes.size());
}

// Characters without a MacJapanese form become "?".
QByteArray Encode(const QString& text);

} // namespace macjapanese
