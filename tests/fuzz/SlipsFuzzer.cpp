// libFuzzer target: arbitrary bytes through fuzz::SlipsOneLedger (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SlipsOneLedger(data, size);
    return 0;
}
