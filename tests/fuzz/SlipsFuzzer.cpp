// libFuzzer target: arbitrary bytes through fuzz::Slips (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Slips(data, size);
    return 0;
}
