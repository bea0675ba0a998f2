#pragma once

// The four-byte single-precision float of older BASIC files (Hy-Tek record
// files keep their times in it): bytes 0 and 1 and the low 7 bits of byte 2
// hold the mantissa, bit 7 of byte 2 the sign, byte 3 the biased exponent
// (0: the value 0).
//
// Decodes such a field, in seconds, into 1/10000 s, every step in single
// precision, rounded half away from zero. Returns 1 when decoded; -1 when a
// pointer is missing or the seconds do not lie strictly within
// +-214748.359375 (so the result fits 32 bits), and then leaves *result alone.
int DecodeMBFSingle(const unsigned char* bytes, int* result);
