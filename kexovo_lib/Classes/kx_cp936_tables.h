// Code-page-936 (GBK) tables behind the text converters; generated data, see kx_cp936_tables.cpp.
#pragma once

#include <cstdint>

// Unicode value of each two-byte code. Lead byte L (0x81-0xFE), trail byte T:
// index (L - 0x81) * 190 + (T - 0x40) for T in 0x40-0x7E, (L - 0x81) * 190 + (T - 0x41)
// for T in 0x80-0xFE. Every entry is defined (unassigned codes sit in the private-use area).
extern const uint16_t __kx_cp936_decode[23940];

// Best-fit code for each Unicode value 0-0xFFFF: 0 = none, 0x01-0x80 and 0xFF are single
// bytes, anything else is a two-byte code with the lead byte in the high half.
extern const uint16_t __kx_cp936_encode[65536];
