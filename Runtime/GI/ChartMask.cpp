/*
 * Creates, loads and frees the chart identifiers that keep dilation inside one chart. The mask
 * owns its aligned buffer, and Release gives back both, so a mask must come from Create and must
 * not be touched after Release.
 */
#include "Runtime/GI/ChartMask.h"

#include <new>

#include "Platform/Native/Enlighten/Enlighten.h"

namespace
{
// A mask of more texels than a 4096 × 4096 atlas is refused unread.
constexpr int64_t kMaxTexels = int64_t(4096) * 4096;
}

ChartMask* ChartMask::Create(int32_t width, int32_t height)
{
    auto* mask = new (std::nothrow) ChartMask();
    if (mask == nullptr)
        return nullptr;
    mask->width = width;
    mask->height = height;
    // The product is taken in 64 bits so that large sides cannot wrap. Only the product is
    // limited: 8192 × 2048 still passes. Otherwise data stays null while width and height keep the
    // requested values.
    if (width > 0 && height > 0 && int64_t(width) * height <= kMaxTexels)
    {
        mask->data = static_cast<uint32_t*>(Geo::AlignedMalloc(size_t(width) * height * 4, 16, "ChartMask"));
        if (mask->data == nullptr)
        {
            delete mask;
            return nullptr;
        }
    }
    return mask;
}

void ChartMask::Release()
{
    Geo::AlignedFree(data);
    delete this;
}

bool ChartMask::Load(Geo::IGeoStream& stream)
{
    int32_t w = 0, h = 0;
    if (stream.Read(&w, 4, 1) != 1 || stream.Read(&h, 4, 1) != 1 || w < 0 || h < 0)
        return false;
    const int64_t count = int64_t(w) * h;
    if (count == 0)
        return true;
    if (count > kMaxTexels || !Geo::StreamHolds(stream, uint64_t(count), 4))
        return false;
    auto* fresh = static_cast<uint32_t*>(Geo::AlignedMalloc(size_t(count) * 4, 16, "ChartMask"));
    if (fresh == nullptr)
        return false;
    // Texels go into a fresh buffer first, so a short read leaves the old mask whole.
    if (stream.Read(fresh, 4, size_t(count)) != size_t(count))
    {
        Geo::AlignedFree(fresh);
        return false;
    }
    Geo::AlignedFree(data);
    data = fresh;
    width = w;
    height = h;
    return true;
}
