// A renderer that draws one sprite with a tint, straight from the sprite's
// arrays into the device's dynamic buffer, alone or batched.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Math/Color.h"

class Sprite;
struct BatchInstanceData;

class SpriteRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID_SpriteRenderer;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<SpriteRenderer>("SpriteRenderer", false); }
    // Once graphics have started, the default material comes from the
    // built-in resources; with an animation module, clips may swap the sprite.
    static void InitializeClass();
    static void CleanupClass();

    // Batches hold at most this many indices.
    static constexpr uint32_t kMaxBatchIndices = 2048;

    SpriteRenderer(MemLabelId label, ObjectCreationMode mode);

    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void SmartReset() override;

    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    bool AllowsBatching() const override { return true; }
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    // batchData is a RenderMultipleMeshData.
    void RenderMultiple(const void* batchData, const ChannelAssigns& channels) override;
    static void RenderBatch(const BatchInstanceData* instances, uint32_t count, uint32_t indexCount,
                            uint32_t vertexCount, const ChannelAssigns& channels);

    void SetSprite(PPtr<Sprite> sprite);
    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetGeometrySize(uint32_t& indexCount, uint32_t& vertexCount) const;
    // The tint as it reaches the vertices: linear in a linear colour space.
    ColorRGBAf GetDrawColor() const;

    // The material new sprite renderers start with.
    static constexpr const char* kDefaultSpriteMaterialName = "Sprites-Default.mat";
    static void LoadDefaultSpriteMaterial();
    static void SetDefaultSpriteMaterial(Material* material);
    static PPtr<Material> GetDefaultSpriteMaterial();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<SpriteRenderer> kTransferRedirects;

private:
    void SetupMaterialProperties();

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 1);
};

void RegisterClass_SpriteRenderer();
