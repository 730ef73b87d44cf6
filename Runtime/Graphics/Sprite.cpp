/*
 * Reads a sprite's geometry, validates it and derives its UVs, and answers queries for bounds, UV
 * rectangles, padding and outlines. Transfer takes the arrays from the stream or from the file's
 * resource image and marks the UVs dirty. AwakeFromLoad has to follow a read, because it drops
 * unusable geometry and computes the UVs from the texture's size. A flag and a fence track use by
 * the render thread, and cleanup waits on them.
 */
#include "Runtime/Graphics/Sprite.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

void SpriteRenderData::CalculateUVs(bool force)
{
    if (!uvsDirty && !force)
        return;
    const Texture2D* tex = texture;
    // Without a texture there is no size to divide by. The UVs stay dirty, so a later call can
    // still compute them.
    if (tex == nullptr)
        return;
    const float w = static_cast<float>(tex->GetGLWidth());
    const float h = static_cast<float>(tex->GetGLHeight());
    for (SpriteRenderVertex& v : vertices)
    {
        // uvTransform holds scale and offset in texels, x and y for u, z and w for v. With scale
        // 100, offset 32 and a 128 wide texture, a position of 0.5 gives (50 + 32) / 128 =
        // 0.640625.
        v.uv.x = (uvTransform.x * v.pos.x + uvTransform.y) / w;
        v.uv.y = (uvTransform.z * v.pos.y + uvTransform.w) / h;
    }
    uvsDirty = false;
}

bool SpriteRenderData::IsGeometryValid() const
{
    // Empty lists pass: zero indices are zero triangles. With 4 vertices the highest index
    // accepted is 3.
    if (indices.size() % 3 != 0)
        return false;
    for (uint16_t index : indices)
    {
        if (index >= vertices.size())
            return false;
    }
    return true;
}

void Sprite::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The exchange clears the flag, so one refused read warns once. The arrays are empty by then
    // and pass the check below without a second warning.
    if (std::exchange(m_RD.resourceImageRangeRefused, false))
        WarningStringObject(std::string("Sprite '") + GetName() +
                                "' names geometry outside its file's resource image; its geometry is dropped",
                            GetInstanceID());
    // Geometry from a file is drawn straight from these arrays: a list that
    // points past the vertices or is not whole triangles is dropped.
    if (!m_RD.IsGeometryValid())
    {
        WarningStringObject(std::string("Sprite '") + GetName() +
                                "' has indices outside its vertices or a count that is not a multiple of 3; its "
                                "geometry is dropped",
                            GetInstanceID());
        m_RD.vertices.clear();
        m_RD.indices.clear();
    }
    m_RD.CalculateUVs(false);
}

void Sprite::MainThreadCleanup()
{
    // Must come first: the render thread may still be using this sprite while its users are told
    // and the base class cleans up.
    WaitOnRenderThreadUse();
    m_IntermediateUsers.NotifyAndClear(kImNotifyAssetDeleted);
    Super::MainThreadCleanup();
}

void Sprite::WaitOnRenderThreadUse()
{
    if (!m_InUseByRenderThread)
        return;
    GetGfxDevice().WaitOnCPUFence(m_RenderThreadFence);
    // Cleared after the wait, so further calls return without touching the device.
    m_InUseByRenderThread = false;
}

void Sprite::ReloadAll()
{
    std::vector<Object*> sprites;
    Object::FindObjectsOfType(ClassID_Sprite, &sprites);
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->m_RD.uvsDirty = true;
}

AABB Sprite::GetBounds(const Vector2f& e) const
{
    const float p = m_PixelsToUnits;
    const float w = m_Rect.width / p;
    const float h = m_Rect.height / p;
    const float ox = m_Offset.x / p;
    const float oy = m_Offset.y / p;
    MinMaxAABB box;
    // The box is centred on e minus the offset, in units. A 100x50 rectangle at 100 pixels per
    // unit with offset (10, 0) and e at the origin spans -0.6 to 0.4 in x and -0.25 to 0.25 in y.
    // The fixed z range keeps it from being flat.
    box.Encapsulate(Vector3f(e.x - w / 2 - ox, e.y - h / 2 - oy, -0.1f));
    box.Encapsulate(Vector3f(e.x + w / 2 - ox, e.y + h / 2 - oy, 0.1f));
    return AABB(box);
}

Vector4f Sprite::GetOuterUVs() const
{
    const Texture2D* tex = m_RD.texture;
    if (tex == nullptr)
        return Vector4f(0, 0, 1, 1);
    const float iw = 1.0f / static_cast<float>(tex->GetGLWidth());
    const float ih = 1.0f / static_cast<float>(tex->GetGLHeight());
    const Rectf& r = m_RD.textureRect;
    // Left, bottom, right, top. A 64x64 rectangle at (32, 0) in a 128x128 texture gives 0.25, 0,
    // 0.75, 0.5.
    return Vector4f(r.x * iw, r.y * ih, (r.x + r.width) * iw, (r.y + r.height) * ih);
}

Vector4f Sprite::GetInnerUVs() const
{
    const Texture2D* tex = m_RD.texture;
    if (tex == nullptr)
        return Vector4f(0, 0, 1, 1);
    const float iw = 1.0f / static_cast<float>(tex->GetGLWidth());
    const float ih = 1.0f / static_cast<float>(tex->GetGLHeight());
    // textureRect may cover only part of m_Rect, so its offset is taken back to find where the
    // full rectangle starts. The border is measured from there: with textureRect.x 40, offset 8,
    // width 64 and 4 pixels of border on both sides, the inner part runs from texel 36 to 92.
    const float sx = m_RD.textureRect.x - m_RD.textureRectOffset.x;
    const float sy = m_RD.textureRect.y - m_RD.textureRectOffset.y;
    return Vector4f((sx + m_Border.x) * iw, (sy + m_Border.y) * ih, (sx + m_Rect.width - m_Border.z) * iw,
                    (sy + m_Rect.height - m_Border.w) * ih);
}

void Sprite::GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection,
                             std::vector<dynamic_array<Vector2f>>& outlines, int extrude)
{
    // A negative extrude stands for the sprite's own m_Extrude; zero is a real value and is passed
    // on.
    const uint32_t extrusion = extrude < 0 ? m_Extrude : uint32_t(extrude);
    GenerateSpriteOutline(m_RD.texture, m_PixelsToUnits, m_Rect, m_Offset, detail, alphaTolerance, holeDetection,
                          extrusion, 1, &outlines, nullptr, nullptr, nullptr, nullptr);
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& t = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    // The space m_Rect has around textureRect: left, bottom, right, top. A width of 64 with offset
    // 8 and a textureRect width of 50 leaves 6 on the right.
    return Vector4f(o.x, o.y, m_Rect.width - o.x - t.width, m_Rect.height - o.y - t.height);
}

template <class TransferFunction>
void SpriteRenderVertex::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(pos, "pos", 0x200000);
    // Version 1 stored the UV too; awaking computes it again from uvTransform.
    if (transfer.IsOldVersion(1))
        transfer.Transfer(uv, "uv");
}
template void SpriteRenderVertex::Transfer(SafeBinaryRead&);

namespace
{
// Lets SpriteRenderData::Transfer compile the resource-image branch for the streamed readers
// alone, in both byte orders.
template <class T>
struct IsStreamedRead : std::false_type
{
};
template <bool kSwap>
struct IsStreamedRead<StreamedBinaryRead<kSwap>> : std::true_type
{
};

// One array of the resource image: its count and byte offset in the stream,
// its elements (whole records, in the file's byte order) in the image.
template <class Reader, class Element>
bool ReadResourceImageArray(Reader& transfer, std::vector<Element>& out)
{
    int32_t count = 0;
    int32_t offset = 0;
    transfer.TransferBasicData(count);
    transfer.TransferBasicData(offset);
    // Cleared before the checks, so a refused or empty array leaves no old elements behind.
    out.clear();
    if (count < 0 || offset < 0)
        return false;
    if (count == 0)
        return true;
    const size_t size = size_t(count) * sizeof(Element);
    const uint8_t* data = transfer.GetCachedReader().FetchResourceImageData(size_t(offset), size);
    if (data == nullptr)
        return false;
    // Sized only once the image has yielded the range, so a bad count from the file allocates
    // nothing here.
    out.resize(size_t(count));
    std::memcpy(out.data(), data, size);
    return true;
}

template <class Reader>
void ReadSpriteArraysFromResourceImage(Reader& transfer, SpriteRenderData& rd)
{
    const bool vertices = ReadResourceImageArray(transfer, rd.vertices);
    // Read even if the vertices were refused: each array's count and offset must be consumed for
    // the stream to stay in step with the fields after them.
    const bool indices = ReadResourceImageArray(transfer, rd.indices);
    // Reset ahead of the failure return, so both outcomes leave no image selected for the rest of
    // the read.
    transfer.GetCachedReader().SetActiveResourceImage(-1);
    if (!vertices || !indices)
    {
        // One array is of no use without the other, so both are dropped. The flag carries the
        // failure to AwakeFromLoad, which reports it.
        rd.vertices.clear();
        rd.indices.clear();
        rd.resourceImageRangeRefused = true;
        return;
    }
    // The elements were copied as raw bytes, past the reader's own conversion, so each field is
    // swapped here by its own width.
    if constexpr (Reader::kSwapsStream)
    {
        for (SpriteRenderVertex& v : rd.vertices)
        {
            SwapEndianBytes(v.pos.x);
            SwapEndianBytes(v.pos.y);
            SwapEndianBytes(v.pos.z);
            SwapEndianBytes(v.uv.x);
            SwapEndianBytes(v.uv.y);
        }
        for (uint16_t& index : rd.indices)
            SwapEndianBytes(index);
    }
}
}  // namespace

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    // The streamed reader, told the arrays lie in the file's resource image,
    // finds their counts and offsets in the stream instead.
    bool fromImage = false;
    if constexpr (IsStreamedRead<TransferFunction>::value)
    {
        fromImage = transfer.GetCachedReader().HasActiveResourceImage();
        if (fromImage)
            ReadSpriteArraysFromResourceImage(transfer, *this);
    }
    if (!fromImage)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(indices, "indices");
    }
    // Indices are two bytes each, so three of them end at 6 bytes and need padding before the
    // rectangle.
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform");
    // Both the texture and uvTransform may have changed, so UVs from before the read no longer
    // hold.
    if constexpr (TransferFunction::kIsReading)
        uvsDirty = true;
}

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Stream order again: moving a line changes the layout that files are read and written with.
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
}
const ObjectTransferRedirects<Sprite> Sprite::kTransferRedirects;

void RegisterClass_Sprite()
{
    RegisterInitializeClassCallback(ClassID_Sprite, &Sprite::RegisterClass, nullptr, nullptr, nullptr);
}
