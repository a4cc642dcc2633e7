#pragma once
// What the command-line modes share: UTF-8 text on standard output, and a
// refusal (a Japanese message on standard error, status 2).

#include <QString>

#include <cstdio>

inline void WriteOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

inline void WriteError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

inline int RefuseArguments(const QString& problem) {
    WriteError(problem);
    return 2;
}
