/*
 * Turns a triangle list into a single strip through the tristripper builder, and expands strips
 * back into lists. Expansion slides a window of three indices along the strip and drops those with
 * a repeated index. CountTrianglesInStrip and both expansion loops must drop the same windows,
 * because the count decides how much room the output has.
 */
#include "Runtime/Mesh/Stripify.h"

#include "Platform/Native/Tristripper/TriStripper.h"

namespace
{
bool IsDegenerate(uint32_t a, uint32_t b, uint32_t c)
{
    return a == b || b == c || a == c;
}

template <typename T>
void AppendTriangles(const uint16_t* strip, int32_t count, std::vector<T>& out)
{
    // Counting first gives the exact size to add, so the loop fills the new space without gaps
    // behind what out already holds.
    const int32_t triangles = CountTrianglesInStrip(strip, count);
    size_t at = out.size();
    out.resize(at + size_t(triangles) * 3);
    for (int32_t j = 0; j + 2 < count; ++j)
    {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (IsDegenerate(a, b, c))
            continue;
        // Parity follows the position in the strip: dropped windows still advance j and so affect
        // the winding of later triangles.
        out[at++] = (j & 1) == 0 ? a : b;
        out[at++] = (j & 1) == 0 ? b : a;
        out[at++] = c;
    }
}
}  // namespace

bool Stripify(const uint32_t* indices, int32_t indexCount, std::vector<uint16_t>& strip)
{
    strip.clear();
    if (indexCount <= 0)
        return false;
    std::vector<std::vector<uint32_t>> strips;
    if (!tristripper::BuildStrips(indices, size_t(indexCount), strips) || strips.size() != 1)
        return false;
    // Indices narrow to 16 bits here, so the input's must be below 65536.
    strip.assign(strips[0].begin(), strips[0].end());
    return true;
}

int32_t CountTrianglesInStrip(const uint16_t* strip, int32_t count)
{
    int32_t triangles = 0;
    for (int32_t j = 0; j + 2 < count; ++j)
        if (!IsDegenerate(strip[j], strip[j + 1], strip[j + 2]))
            ++triangles;
    return triangles;
}

void Destripify(const uint16_t* strip, int32_t count, std::vector<uint16_t>& triangles)
{
    AppendTriangles(strip, count, triangles);
}

void Destripify(const uint16_t* strip, int32_t count, std::vector<uint32_t>& triangles)
{
    AppendTriangles(strip, count, triangles);
}

int32_t Destripify(const uint16_t* strip, int32_t count, uint16_t* out)
{
    int32_t at = 0;
    for (int32_t j = 0; j + 2 < count; ++j)
    {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (IsDegenerate(a, b, c))
            continue;
        out[at++] = (j & 1) == 0 ? a : b;
        out[at++] = (j & 1) == 0 ? b : a;
        out[at++] = c;
    }
    return at;
}
