#include "Runtime/GI/ChartMask.h"

#include <new>
#include <vector>

#include "Platform/Enlighten/Enlighten.h"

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
    if (stream.Read(&w, 4, 1) != 1 || stream.Read(&h, 4, 1) != 1)
        return false;
    if (int64_t(w) * h <= 0)
        return true;
    if (w < 0 || h < 0 || int64_t(w) * h > kMaxTexels)
        return false;
    // Read in rows, so a size past the bytes costs no more than what arrived.
    std::vector<uint32_t> texels;
    for (int32_t y = 0; y < h; ++y)
    {
        texels.resize(size_t(y + 1) * w);
        if (stream.Read(texels.data() + size_t(y) * w, 4, size_t(w)) != size_t(w))
            return false;
    }
    auto* fresh = static_cast<uint32_t*>(Geo::AlignedMalloc(texels.size() * 4, 16, "ChartMask"));
    if (fresh == nullptr)
        return false;
    for (size_t i = 0; i < texels.size(); ++i)
        fresh[i] = texels[i];
    Geo::AlignedFree(data);
    data = fresh;
    width = w;
    height = h;
    return true;
}
