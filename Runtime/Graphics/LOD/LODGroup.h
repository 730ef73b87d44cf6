// A group of renderers in up to eight levels of detail; only the level that
// suits the group's size on screen is drawn at each camera.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"

class Renderer;

class LODGroup : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_LODGroup;
    using Super = Component;
    static void RegisterClass() { RegisterObjectClass<LODGroup>("LODGroup", false); }
    static void InitializeClass();

    struct LODRenderer
    {
        // May resolve to null; registration and the bounds calculation skip such entries.
        PPtr<Renderer> renderer;
        static const char* GetTypeString() { return "LODRenderer"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    struct LOD
    {
        // SmartReset fills these in falling order from the most detailed level: 0.6, 0.3, 0.1.
        float screenRelativeHeight = 0.0f;
        int32_t fadeMode = 0;  // 0 none, 1 across the band, 2 cross-fade over the transition width
        float fadeTransitionWidth = 0.0f;
        std::vector<LODRenderer> renderers;
        static const char* GetTypeString() { return "LOD"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    LODGroup(MemLabelId label, ObjectCreationMode mode);
    ~LODGroup() override;

    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void Deactivate(DeactivateOperation operation) override;

    void Create();
    void Cleanup();
    void SyncLODGroupManager();
    void RegisterCachedRenderers();
    void ClearCachedRenderers();
    // Only removes the renderer from the cached list, once; a renderer that is not in it is
    // ignored.
    void RemoveFromCachedRenderers(Renderer& renderer);
    // The index is 0 when the group has no manager entry, and the mask is 0 when no level lists
    // the renderer.
    void GetLODGroupIndexAndMask(const Renderer& renderer, uint16_t& index, uint32_t& mask) const;
    void NotifyLODGroupManagerIndexChange(int index);
    void OnTransformChanged(int changeMask);

    int GetLODCount() const { return static_cast<int>(m_LODs.size()); }
    // The index is not checked and must lie between 0 and GetLODCount() - 1.
    const LOD& GetLOD(int index) const { return m_LODs[index]; }
    // Replaces the levels; the group registers them again.
    void SetLODs(const LOD* lods, int count);
    float GetWorldSpaceScale() const;
    // A size of 2 on an object scaled by 3 gives 6.
    float GetWorldSpaceSize() const { return GetWorldSpaceScale() * m_Size; }
    float GetSize() const { return m_Size; }
    // Stores the value only. The manager gets the new size at the next SyncLODGroupManager or
    // scale change.
    void SetSize(float size) { m_Size = size; }
    // Also just stored; the next sync or transform change passes the moved point on.
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    int GetLODGroupManagerIndex() const { return m_LODGroupManagerIndex; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    int GetCachedRendererCount() const { return static_cast<int>(m_CachedRenderers.size()); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<LODGroup> kTransferRedirects;

private:
    Vector3f GetWorldReferencePoint() const;
    void ClearLODs();

    Vector3f m_LocalReferencePoint = Vector3f(0, 0, 0);
    float m_Size = 1.0f;
    std::vector<LOD> m_LODs;
    // -1 means not created, 0 created without a manager entry, and a positive value is the entry's
    // index. Cleanup and OnTransformChanged depend on telling these apart.
    int32_t m_LODGroupManagerIndex = -1;
    bool m_Enabled = true;
    // Renderers that this group has claimed, each held once and not owned. Cleanup releases
    // exactly these, whatever m_LODs holds by then.
    dynamic_array<Renderer*> m_CachedRenderers;
};

void RegisterClass_LODGroup();

// The box of all the group's level renderers, in the group's own space;
// starts from the empty box.
void GetLODGroupAABB(MinMaxAABB& out, const LODGroup& group);
