// libFuzzer harness: arbitrary bytes as the saved page-setup text. The parse
// must neither crash nor keep a setup that no sheet can be printed with or
// that does not read back from its own text.
#include "PageSetupInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString broken = PageSetupBrokenPromise(text);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "%s\n", broken.toUtf8().constData());
        std::abort();
    }
    return 0;
}
