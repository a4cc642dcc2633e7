#pragma once
// The saved page setup: the text kept in Grobal::gPrintSettings and, byte for
// byte, in the file "設定/元帳プリンター設定" of the data folder.
//
// Text form (UTF-8, one "key=value" per line, LF, CRLF or CR; unknown keys
// ignored):
//   version=1
//   printer=<printer name, may be empty>
//   paper=<QPageSize::key(), e.g. A4, B4 (JIS B4)> | custom <W>x<H> (mm)
//   orientation=portrait | landscape
//   margins=<left>;<top>;<right>;<bottom> (mm)
// An empty text, or one of another version, holds no setup: the printer keeps
// the platform's default page (the PDF output of the command line uses A4
// portrait without margins then). A setup that no sheet can be printed with
// (negative margins, a paper under 50 mm or over 2 m on a side) is refused as
// a whole: no setup, and a message saying why.
//
//
// The dialog that changes the setup (the menu command "用紙設定...") is
// ui/FilePageSetup.h; nothing here shows a window.

#include <QPageLayout>
#include <QString>

class QPrinter;

namespace PrintSettings {

inline constexpr int kVersion = 1;

struct PageSetup {
    QString printerName;
    QPageLayout layout;
    bool valid = false; // false: the text held no usable setup of this version
    QString problem;    // why a setup of this version was refused; empty otherwise
};

// The paper sizes a setup may name, in millimetres per side.
inline constexpr double kSmallestPaperMm = 50;
inline constexpr double kLargestPaperMm = 2000;
// A settings file larger than this is not read (the text is a few lines).
inline constexpr qint64 kLargestFileBytes = 64 * 1024;

// The default page: A4 portrait, margins 0 mm.
QPageLayout DefaultPageLayout();

QString ToText(const PageSetup& setup);
// Anything unreadable falls back to the default page. A pure function of the
// text: any text at all gives a layout with a non-empty paint rectangle.
PageSetup FromText(const QString& text);

// Puts the setup on a printer: page layout always; the printer name only for
// a native printer that is installed.
void ApplyToPrinter(QPrinter& printer, const QString& text);
// The setup a printer holds now, in the text form.
QString FromPrinter(const QPrinter& printer);

// "<basicPath>設定/元帳プリンター設定".
QString SettingsFilePath(const QString& basicPath);
// Reads the whole file into settings; false (settings untouched) when it does
// not exist or cannot be opened. An empty file gives an empty text. Only a
// regular file of at most kLargestFileBytes is read (a pipe or a device is
// never opened); otherwise problem tells why it was not. problem also tells
// when the text read holds a refused setup (the text is kept; printing ignores
// it). problem is left empty when all is well.
bool Load(const QString& basicPath, QString& settings, QString* problem = nullptr);
// Makes the settings folder and replaces the file with the text, atomically.
bool Save(const QString& basicPath, const QString& settings);

} // namespace PrintSettings
