#pragma once
// The one mapping between 8-bit text and UTF-16 units: a unit up to 0xFF is the byte
// of the same value. No locale is ever involved.

// Writes count bytes; a unit above 0xFF becomes `replacement`. Returns how many units
// could not be mapped.
int UnitsToLatin1(const char16_t* source, int count, char* target, char replacement);

// Writes count units, each the value of its byte.
void Latin1ToUnits(const char* source, int count, char16_t* target);
