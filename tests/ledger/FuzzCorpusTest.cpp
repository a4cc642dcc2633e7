// Every kept fuzz input, and every crash once found, through the same code as
// the fuzz targets: the suite keeps them fixed without clang.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, EveryKeptInputRunsThroughItsParser) {
    const struct {
        const char* folder;
        void (*run)(const uint8_t*, size_t);
    } targets[] = {{"chart", fuzz::Chart}, {"carried_forward", fuzz::CarriedForward}, {"slips", fuzz::Slips}};
    int inputs = 0;
    for (const auto& t : targets) {
        const QDir dir(QStringLiteral(MOTOTYOU_FUZZ_CORPUS) + QLatin1Char('/') + QLatin1String(t.folder));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray bytes = f.readAll();
            SCOPED_TRACE(name.toStdString());
            t.run(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 3);
}
