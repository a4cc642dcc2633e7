#pragma once
// What each fuzz target does with one input. Shared by the libFuzzer targets
// (built with clang) and the test that replays the kept corpus in the normal
// suite, so a crash once found stays tested without clang.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The bytes as a chart of accounts: parsed and placed on the 9 x 15 buttons.
void Chart(const uint8_t* data, size_t size);
// The bytes as a carried-forward file: every record's carried-forward row.
void CarriedForward(const uint8_t* data, size_t size);
// First byte: the division index (0-4); second byte: where the rest splits
// into the month's slip file and its carried-forward file. Parses the month
// and builds ledgers and figures for the accounts the slips name.
void Slips(const uint8_t* data, size_t size);
// The same month, and one ledger of it: the account picked by the first
// byte's upper bits among 現金, no name and the first accounts the slips name.
// What the fuzzer runs (many inputs a second); Slips replays the kept corpus.
void SlipsOneLedger(const uint8_t* data, size_t size);

} // namespace fuzz
