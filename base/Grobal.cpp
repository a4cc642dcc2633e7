/*
 * Defines the program-wide strings and builds the version text from kVersionText.
 */
#include "Grobal.h"

namespace Grobal {

QString gVersionString;
QString gPrintSettings;

QString VersionString() {
    return QStringLiteral("総勘定元帳 ") + QLatin1String(kVersionText);
}

} // namespace Grobal
