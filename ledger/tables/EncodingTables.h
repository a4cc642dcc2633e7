#pragma once
// MacJapanese and CP932 as tables, made at build time from POCO's encodings
// (MakeEncodingTables.cpp).

namespace encodingtables {

// What a MacJapanese byte is alone: its code point (>= 0), -1 invalid, or
// -2 the lead byte of a pair.
extern const int kMacJapaneseSingle[256];
// The row of kMacJapanesePairs of a lead byte, -1 for none.
extern const short kMacJapaneseLeadRow[256];
extern const int kMacJapaneseLeadRows;
// A pair's code point by [row * 256 + trail byte]; negative: not a valid pair.
extern const int kMacJapanesePairs[];
// A BMP character's bytes: one byte as itself, a pair as lead * 256 + trail,
// 0 when it has none. No character outside the BMP has a form.
extern const unsigned short kMacJapaneseForm[0x10000];
extern const unsigned short kCp932Form[0x10000];

} // namespace encodingtables
