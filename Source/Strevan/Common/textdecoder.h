#pragma once
// Byte texts to UTF-16LE units, chosen by the byte-order mark:
// - FF FE: the units are copied; FE FF: the bytes of each unit are swapped;
// - EF BB BF: UTF-8, decoded (U+FFFD for every byte of an invalid or cut sequence,
//   surrogate pairs above U+FFFF); EF BB followed by any other byte: nothing at all;
// - anything else: every byte, the first two included, becomes the unit of its value.
// A missing second byte counts as 0; the mark is never written; an odd last byte of a
// UTF-16 text forms no unit and is dropped.
#include "Strevan/Common/iiostream.h"

class MemoryStream;

// Reads the source from its position to its end, in chunks of 4096 bytes until a read
// comes back short, and writes the units to the destination.
void DecodeTextStream(IIOStream& source, IIOStream& destination);
// The same into memory; callers take the stream's size / 2 as the number of units.
void DecodeTextToMemory(IIOStream& source, MemoryStream& destination);
