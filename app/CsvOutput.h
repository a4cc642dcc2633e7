#pragma once
// CSV on standard output in the encoding --encoding names.

#include <QString>

// Writes the whole text to standard output: UTF-8 without a byte-order mark
// when encodingName is empty. Returns 0, or 2 after a message on standard
// error (nothing written) when the name is unknown or CP932 cannot hold a
// character of the text.
int WriteCsvToStdout(const QString& text, const QString& encodingName);

// The message for an --encoding value that is not one of the three.
QString UnknownEncodingMessage(const QString& encodingName);
