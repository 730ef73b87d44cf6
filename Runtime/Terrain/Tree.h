// The tree component (class 193) of a tree prefab or a scene tree: names
// the SpeedTree wind asset and, whenever one of its object's renderers is
// about to draw, fills that renderer's properties with wind: SpeedTree wind
// when the material asks for it (all renderers of one LOD tree sharing the
// first one's wind), else the plain wind force of the wind zones.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Terrain/SpeedTreeWindManager.h"

class SpeedTreeWindAsset;
class Renderer;
namespace Ludra
{
class Material;
}

class Tree final : public Ludra::Component
{
public:
    static constexpr int32_t kClassID = ClassID_Tree;
    using Super = Ludra::Component;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<Tree> kTransferRedirects;

    Tree(MemLabelId label, ObjectCreationMode mode);
    ~Tree() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // The game object's "supports OnWillRenderObject" bit.
    uint32_t CalculateSupportedMessages() override { return 16; }
    void WillDestroyComponent() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<SpeedTreeWindAsset> GetSpeedTreeWindAsset() const { return m_SpeedTreeWindAsset; }
    void SetSpeedTreeWindAsset(PPtr<SpeedTreeWindAsset> asset) { m_SpeedTreeWindAsset = asset; }

    void OnWillRenderObject();
    // True when the renderer's block turns SpeedTree wind on.
    bool ComputeSpeedTreeWindProperties(SpeedTreeWindAsset& asset);
    float GetWindTime() const { return m_WindTime; }
    const LightweightSTWindInstance& GetWindInstance() const { return m_WindInstance; }

private:
    Tree* FindLeader(Renderer& renderer);

    PPtr<SpeedTreeWindAsset> m_SpeedTreeWindAsset;
    float m_WindTime = -1.0f;
    LightweightSTWindInstance m_WindInstance;
};

void RegisterClass_Tree();
// A material's stored "_WindQuality" when it has one; SpeedTree wind is
// on only for a value other than 0.
bool MaterialWantsSpeedTreeWind(const Ludra::Material* material);
