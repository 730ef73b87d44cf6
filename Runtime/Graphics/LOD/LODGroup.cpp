/*
 * Keeps a group's renderers, their scene nodes and the group's entry in the LOD manager in step.
 * Create obtains the manager index and then registers the renderers under it; Cleanup undoes both
 * in reverse. A change of levels or of the enabled flag goes through SyncLODGroupManager, which
 * tears everything down and builds it again, while a transform message only updates the existing
 * entry. The list of cached renderers records what was registered, so Cleanup works even after the
 * levels have been replaced.
 */
#include "Runtime/Graphics/LOD/LODGroup.h"

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{

// The cast relies on InitializeClass registering this handler under the LODGroup class ID with an
// integer parameter, which is the change mask.
void LODGroupTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<LODGroup*>(receiver)->OnTransformChanged(data.GetInt());
}

// Gives a renderer's scene node its group index and level mask and resets lodDataSet. A renderer
// outside the scene has no node and is skipped; GetLODGroupIndexAndMask works out the same two
// values without one.
void WriteLODFields(Renderer& renderer, uint16_t index, uint32_t mask)
{
    if (!renderer.IsInScene())
        return;
    SceneNode& node = Ludra::GetScene().GetRendererNode(renderer.GetSceneHandle());
    node.lodDataSet = 0;
    node.lodGroupIndex = index;
    node.lodMask = mask;
}
}  // namespace

LODGroup::LODGroup(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), m_CachedRenderers(kMemRenderer)
{
}

LODGroup::~LODGroup()
{
    // The registered renderers still name this group as theirs, so they must let go of it before
    // its memory is freed.
    Cleanup();
}

void LODGroup::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Drops what was registered before the load; it goes by the cached list, not by the levels
    // just read. For an inactive group the index is then -1, and the sync below does nothing.
    Cleanup();
    if (IsActive())
        Create();
    SyncLODGroupManager();
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_LODs.size() > kMaximumLODLevels)
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::Reset()
{
    Super::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_LODs.clear();
}

void LODGroup::SmartReset()
{
    Super::SmartReset();
    // Appends three levels without renderers, so it counts on the list being empty, as Reset
    // leaves it.
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD& lod = m_LODs.emplace_back();
        lod.screenRelativeHeight = height;
    }
}

void LODGroup::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Sets the index back to -1, after which SetLODs and SetEnabled merely store their values
    // until the group is created again.
    Cleanup();
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

// Takes the largest axis scale without its sign, so a mirrored object still has a positive size: a
// scale of (-3, 1, 2) gives 3.
float LODGroup::GetWorldSpaceScale() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponentTransform() : nullptr;
    if (transform == nullptr)
        return 1.0f;
    const Vector3f scale = transform->GetWorldScaleLossy();
    return std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
}

// Expects that nothing is registered, because it overwrites the index. A disabled group, or one
// without a manager, gets index 0 but still claims its renderers.
void LODGroup::Create()
{
    LODGroupManager* manager = GetLODGroupManagerPtr();
    if (m_Enabled && manager != nullptr)
        m_LODGroupManagerIndex = manager->AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSpaceSize());
    else
        m_LODGroupManagerIndex = 0;
    RegisterCachedRenderers();
}

void LODGroup::Cleanup()
{
    if (m_LODGroupManagerIndex == -1)
        return;
    // Renderers are released before the entry goes, so no node is left with the index of a removed
    // entry.
    ClearCachedRenderers();
    if (m_LODGroupManagerIndex != 0 && GetLODGroupManagerPtr() != nullptr)
        GetLODGroupManager().RemoveLODGroup(m_LODGroupManagerIndex);
    m_LODGroupManagerIndex = -1;
}

void LODGroup::SyncLODGroupManager()
{
    if (m_LODGroupManagerIndex == -1)
        return;
    Cleanup();
    Create();
}

// Keeps at most kMaximumLODLevels of the given levels. The count must not be negative, and lods
// must not point into the group's own list, which assign overwrites.
void LODGroup::SetLODs(const LOD* lods, int count)
{
    m_LODs.assign(lods, lods + std::min(count, kMaximumLODLevels));
    SyncLODGroupManager();
}

void LODGroup::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SyncLODGroupManager();
}

void LODGroup::RegisterCachedRenderers()
{
    const uint16_t index = static_cast<uint16_t>(m_LODGroupManagerIndex);
    for (size_t level = 0; level < m_LODs.size(); ++level)
    {
        // Level n owns bit n. A renderer listed in levels 0 and 2 is written with mask 1 on the
        // first visit and has 4 added on the second, giving 5, yet it is cached once.
        const uint32_t bit = 1u << level;
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = entry.renderer;
            if (renderer == nullptr)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                WriteLODFields(*renderer, index, bit);
                m_CachedRenderers.push_back(renderer);
            }
            else if (owner == this)
            {
                if (renderer->IsInScene())
                    Ludra::GetScene().GetRendererNode(renderer->GetSceneHandle()).lodMask |= bit;
            }
            else
                WarningStringObject(std::string("Renderer '") + renderer->GetName() +
                                        "' is registered with more than one LODGroup ('" + GetName() + "' and '" +
                                        owner->GetName() + "').",
                                    GetInstanceID());
        }
    }
}

// Reads raw pointers, so a renderer that goes away earlier has to be taken out through
// RemoveFromCachedRenderers first.
void LODGroup::ClearCachedRenderers()
{
    for (Renderer* renderer : m_CachedRenderers)
    {
        renderer->SetLODGroup(nullptr);
        WriteLODFields(*renderer, 0, 0);
    }
    m_CachedRenderers.clear();
}

void LODGroup::RemoveFromCachedRenderers(Renderer& renderer)
{
    for (uint32_t i = 0; i < m_CachedRenderers.size(); ++i)
    {
        if (m_CachedRenderers[i] == &renderer)
        {
            // Fills the gap with the last entry, so order is not kept: taking A from A, B, C
            // leaves C, B. The renderer's own group pointer and node are not changed here.
            m_CachedRenderers[i] = m_CachedRenderers.back();
            m_CachedRenderers.pop_back();
            return;
        }
    }
}

void LODGroup::GetLODGroupIndexAndMask(const Renderer& renderer, uint16_t& index, uint32_t& mask) const
{
    index = static_cast<uint16_t>(m_LODGroupManagerIndex < 0 ? 0 : m_LODGroupManagerIndex);
    mask = 0;
    for (size_t level = 0; level < m_LODs.size(); ++level)
    {
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            // Compares instance IDs, so the listed renderers need not be resolved to objects.
            if (entry.renderer.GetInstanceID() == renderer.GetInstanceID())
                mask |= 1u << level;
        }
    }
}

// Rewrites only the index in the nodes; the level masks stay valid because the levels have not
// changed.
void LODGroup::NotifyLODGroupManagerIndexChange(int index)
{
    m_LODGroupManagerIndex = index;
    for (Renderer* renderer : m_CachedRenderers)
    {
        if (!renderer->IsInScene())
            continue;
        SceneNode& node = Ludra::GetScene().GetRendererNode(renderer->GetSceneHandle());
        node.lodDataSet = 0;
        node.lodGroupIndex = static_cast<uint16_t>(index);
    }
}

void LODGroup::OnTransformChanged(int changeMask)
{
    if (m_LODGroupManagerIndex <= 0 || GetLODGroupManagerPtr() == nullptr)
        return;
    // A new scale changes the world size as well as the reference point; any other change can only
    // move the point.
    if ((changeMask & kScaleChanged) != 0)
        GetLODGroupManager().UpdateLODGroupParameters(m_LODGroupManagerIndex, *this, GetWorldReferencePoint(),
                                                      GetWorldSpaceSize());
    else
        GetLODGroupManager().UpdateLODGroupPosition(m_LODGroupManagerIndex, GetWorldReferencePoint());
}

void LODGroup::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &LODGroupTransformChanged, kMessageParameterInt);
}

void RegisterClass_LODGroup()
{
    RegisterInitializeClassCallback(ClassID_LODGroup, &LODGroup::RegisterClass, &LODGroup::InitializeClass, nullptr,
                                    nullptr);
}

void GetLODGroupAABB(MinMaxAABB& out, const LODGroup& group)
{
    out = MinMaxAABB();
    const Transform* groupTransform = group.QueryComponent<Transform>();
    const Matrix4x4f toGroup = groupTransform != nullptr ? groupTransform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    for (int level = 0; level < group.GetLODCount(); ++level)
    {
        for (const LODGroup::LODRenderer& entry : group.GetLOD(level).renderers)
        {
            Renderer* renderer = entry.renderer;
            if (renderer == nullptr || renderer->GetGameObjectPtr() == nullptr)
                continue;
            AABB local;
            CalculateLocalAABB(renderer->GetGameObject(), local);
            const Transform* drawn = renderer->GetTransform();
            // Each box goes from the renderer's space to the world and then into the group's
            // space. A renderer without a transform has its box taken as already in world space.
            Matrix4x4f matrix = toGroup;
            if (drawn != nullptr)
                matrix *= drawn->GetLocalToWorldMatrix();
            AABB moved;
            TransformAABB(local, matrix, moved);
            out.Encapsulate(moved.GetMin());
            out.Encapsulate(moved.GetMax());
        }
    }
}
