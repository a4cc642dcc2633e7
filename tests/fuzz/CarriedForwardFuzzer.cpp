// libFuzzer target: arbitrary bytes through fuzz::CarriedForward (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CarriedForward(data, size);
    return 0;
}
