// A sprite (class 213): a rectangle of a texture and the small 2D mesh that
// draws it, made only by loading.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mesh/IntermediateUsers.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class Texture2D;

// 20 bytes, as the device's sprite batching reads them; files store only pos.
struct SpriteRenderVertex
{
    Vector3f pos;
    Vector2f uv;
    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(SpriteRenderVertex) == 20);

struct SpriteRenderData
{
    PPtr<Texture2D> texture;
    std::vector<SpriteRenderVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect = Rectf(0, 0, 0, 0);
    Vector2f textureRectOffset = Vector2f(0, 0);
    uint32_t settingsRaw = 0;  // bit 0 packed, bit 1 rectangle packing
    Vector4f uvTransform = Vector4f(1, 0, 1, 0);
    bool uvsDirty = true;
    // Set by a read whose resource-image arrays lay outside the image (both
    // arrays are then empty); the sprite warns when it awakes.
    bool resourceImageRangeRefused = false;

    void CalculateUVs(bool force);
    // A triangle list that stays inside the vertex list; false when it does not.
    bool IsGeometryValid() const;
    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Sprite : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_Sprite;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<Sprite>("Sprite", false); }

    Sprite(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Waits until the device no longer reads the arrays of a batched draw and
    // tells the one-frame requests drawing the sprite that it went away.
    void MainThreadCleanup() override;
    IntermediateUsers& GetIntermediateUsers() { return m_IntermediateUsers; }

    // A batched draw reads the arrays on the device's side until `fence`.
    void RecordRenderThreadUse(uint32_t fence)
    {
        m_RenderThreadFence = fence;
        m_InUseByRenderThread = true;
    }
    bool IsInUseByRenderThread() const { return m_InUseByRenderThread; }
    uint32_t GetRenderThreadFence() const { return m_RenderThreadFence; }
    void WaitOnRenderThreadUse();
    // Texture sizes changed: every loaded sprite's UVs are stale.
    static void ReloadAll();

    const SpriteRenderData& GetRenderDataForPlayMode() const { return m_RD; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    AABB GetBounds(const Vector2f& extraOffset = Vector2f(0, 0)) const;
    Vector4f GetOuterUVs() const;
    Vector4f GetInnerUVs() const;
    Vector4f GetPadding() const;
    // Alpha outlines in sprite-local units; a negative extrusion takes the
    // sprite's own. The vector holds dynamic_arrays of Vector2f.
    void GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection,
                         std::vector<dynamic_array<Vector2f>>& outlines, int extrude);
    bool IsRectanglePacked() const { return (m_RD.settingsRaw & 3) != 1; }

    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<Sprite> kTransferRedirects;

private:
    IntermediateUsers m_IntermediateUsers;
    Rectf m_Rect = Rectf(0, 0, 0, 0);
    Vector2f m_Offset = Vector2f(0, 0);
    Vector4f m_Border = Vector4f(0, 0, 0, 0);
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    uint32_t m_RenderThreadFence = 0;
    bool m_InUseByRenderThread = false;
};

void RegisterClass_Sprite();
