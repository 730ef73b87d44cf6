// Halos: soft glowing discs around points in the world, always facing the
// camera. Halo components (and lights with a halo) keep an entry in the
// scene's halo manager, one of the render manager's camera renderables: every
// camera draws all entries in one strip from the dynamic buffer at queue key
// 3000, through "Hidden/Internal-Halo". HaloLayer is a component without
// behaviour.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
namespace Ludra
{
class Material;
}

class HaloManager final : public LevelGameManager, public Renderable
{
public:
    static constexpr int32_t kClassID = ClassID_HaloManager;
    using Super = LevelGameManager;
    static void RegisterClass();
    static const ObjectTransferRedirects<HaloManager> kTransferRedirects;
    // 21 vertices a halo stay within 65,520 vertices.
    static constexpr int kMaxHalos = 3120;
    static constexpr int kVerticesPerHalo = 21;

    struct Entry
    {
        Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
        ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
        float size = 1.0f;
        int32_t handle = 0;
        uint32_t layerBit = 1;
    };

    HaloManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // A new entry at the end; its handle is the last entry's + 1 (1 for the first).
    int32_t AddHalo();
    // Nothing for a handle no entry has.
    void UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerBit);
    void DeleteHalo(int32_t handle);
    const std::vector<Entry>& GetEntries() const { return m_Halos; }

    // Every entry for the current camera, in one draw.
    void RenderRenderable(const CullResults& results, Vendra::ShaderPassContext& context) override;

    // Writes the camera-space strip of the first entries (at most kMaxHalos)
    // for a camera with that view matrix and culling mask; the number of
    // halos written. The gamma-to-linear conversion applies when linear.
    static int WriteHaloVertices(const Entry* entries, int count, const Matrix4x4f& worldToCamera, uint32_t mask,
                                 bool linear, void* out);

private:
    std::vector<Entry> m_Halos;
};

HaloManager& GetHaloManager();
HaloManager* GetHaloManagerPtr();
// The halo material, made once from "Hidden/Internal-Halo"; null while the
// shader cannot be found.
Ludra::Material* LoadHaloMaterial();

class Halo final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Halo;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<Halo> kTransferRedirects;

    Halo(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Rewrites the entry when registered.
    void TransformChanged();

    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    int32_t GetHandle() const { return m_Handle; }

private:
    void WriteEntry();

    ColorRGBA32 m_Color;
    float m_Size = 0.0f;
    int32_t m_Handle = 0;
};

class HaloLayer final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_HaloLayer;
    using Super = Behaviour;
    static void RegisterClass();
    static const ObjectTransferRedirects<HaloLayer> kTransferRedirects;

    HaloLayer(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// The halo manager, the halo and the halo layer.
void RegisterClass_Halos();
