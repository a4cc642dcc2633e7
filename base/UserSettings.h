#pragma once
// The user's own settings (~/.config/mototyou/mototyou.conf): the data folder
// last chosen, the company kept for each data folder, the print dialog's page
// options. The file is read only when it is a regular file of a sane size: a
// pipe there would hang every run that prints, and a huge one would cost
// seconds and memory. Such a file is left as it is, neither read nor
// written, and the defaults are used.

#include <QString>

#include <memory>

class QSettings;

namespace UserSettings {

// The largest settings file read (a few data folders' companies take a few KB).
inline constexpr qint64 kLargestFile = 1 << 20;

// The file the settings are kept in.
QString FilePath();
// The settings, or nullptr when the file there cannot be used (Problem() says why).
std::unique_ptr<QSettings> Open();
// Why the settings file is not used, in the program's words; empty when it is
// usable (or not there yet).
QString Problem();

} // namespace UserSettings
