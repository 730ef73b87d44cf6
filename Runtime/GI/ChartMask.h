// Which chart (connected island of the atlas) each albedo texel belongs
// to: width × height 32-bit identifiers, row after row; no data at size 0.
#pragma once

#include <cstdint>

namespace Geo
{
class IGeoStream;
}

struct ChartMask
{
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* data = nullptr;

    // Null when memory is refused; data only for a positive size.
    static ChartMask* Create(int32_t width, int32_t height);
    void Release();
    // Width and height, then their texels; a size of 0 loads without data
    // and keeps what was there.
    bool Load(Geo::IGeoStream& stream);
};
