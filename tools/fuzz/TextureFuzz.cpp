// Feeds arbitrary bytes to the texture classes' and the sprite's stored
// forms, and alpha masks to the sprite outline generator.
//   byte 0: bits 0-1 the class (Texture2D, Cubemap, Texture3D, SparseTexture),
//           bit 2 the byte-swapping reader, bit 3 a sprite instead (which
//           then also awakes, dropping geometry outside its vertices),
//           bit 4 the outline generator instead:
//             bytes 1, 2 width and height (1 to 32), byte 3 bit 0 holes,
//             bit 1 the cost-driven mode, bits 2-3 the extrusion, byte 4 the
//             detail (255: automatic), the rest the pixels' alpha
//   the rest: the stored form
// After a read the texture is written back, so every accepted size is used.
// The readers make a store only for a stored block that covers it, and the
// block's length is bounded by the input, so no input allocates much more
// than its own size.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Geometry/SpriteMesh/SpriteMeshGenerator.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/SparseTexture.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzObjects.h"

#include <vector>

namespace
{
// A sprite also awakes as a load does before it is written back.
template <class T, bool kSwap>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    if constexpr (std::is_same_v<T, Sprite>)
        fuzz::ReadAndWrite<T, kSwap>(data, size, [](T& sprite) { sprite.AwakeFromLoad(kDidLoadFromDisk); });
    else
        fuzz::ReadAndWrite<T, kSwap>(data, size);
}

void Outline(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    const int w = data[0] % 32 + 1;
    const int h = data[1] % 32 + 1;
    const bool holes = (data[2] & 1) != 0;
    const int mode = (data[2] & 2) != 0 ? 1 : 0;
    const uint32_t extrude = (data[2] >> 2) & 3;
    const float detail = data[3] == 255 ? -1.0f : float(data[3]) / 254.0f;
    std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i].a = 4 + i < size ? data[4 + i] : 0;
    SpriteMeshGenerator generator;
    generator.MakeShape(pixels.data(), w, h, detail, 127, holes, extrude, 1.0f, mode);
    for (int i = 0; i < generator.GetPathCount(); ++i)
        generator.GetOptimizedPath(i);
    Rectf bounds;
    generator.FindBounds(bounds);
}

template <bool kSwap>
void Dispatch(int kind, const uint8_t* data, size_t size)
{
    switch (kind)
    {
        case 0: ReadAndWrite<Texture2D, kSwap>(data, size); break;
        case 1: ReadAndWrite<Cubemap, kSwap>(data, size); break;
        case 2: ReadAndWrite<Texture3D, kSwap>(data, size); break;
        case 3: ReadAndWrite<SparseTexture, kSwap>(data, size); break;
        default: ReadAndWrite<Sprite, kSwap>(data, size); break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterGraphicsClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 16)
    {
        Outline(data + 1, size - 1);
        return 0;
    }
    const int kind = (data[0] & 8) != 0 ? 4 : data[0] & 3;
    if (data[0] & 4)
        Dispatch<true>(kind, data + 1, size - 1);
    else
        Dispatch<false>(kind, data + 1, size - 1);
    return 0;
}
