// libFuzzer target: arbitrary bytes through fuzz::Chart (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Chart(data, size);
    return 0;
}
