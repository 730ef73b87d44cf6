// Conversions between triangle lists and triangle strips.
#pragma once

#include <cstdint>
#include <vector>

// One strip over every face of a triangle list; false when the count is 0
// or the builder yields anything but exactly one strip (out is then empty).
bool Stripify(const uint32_t* indices, int32_t indexCount, std::vector<uint16_t>& strip);

// Appends the strip's triangles: each window (s[j], s[j+1], s[j+2]) of three
// different indices, as it stands for even j and with its first two swapped
// for odd j, which keeps every triangle's winding.
void Destripify(const uint16_t* strip, int32_t count, std::vector<uint16_t>& triangles);
void Destripify(const uint16_t* strip, int32_t count, std::vector<uint32_t>& triangles);
// Writes the triangles at out (room for 3 x CountTrianglesInStrip); returns
// the indices written.
int32_t Destripify(const uint16_t* strip, int32_t count, uint16_t* out);

int32_t CountTrianglesInStrip(const uint16_t* strip, int32_t count);
