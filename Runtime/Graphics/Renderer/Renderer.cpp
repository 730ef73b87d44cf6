/*
 * Keeps drawable components in step with the scene registry. A renderer that may have to enter the
 * scene links itself into one global list, and UpdateAllRenderersInternal drains that list so that
 * UpdateRenderer adds, refreshes or removes the node. Leaving need not wait for the walk: hiding,
 * deactivating and cleaning up drop the node at once. World matrix and boxes are cached behind two
 * dirty flags and rebuilt in UpdateTransformInfo, while setters report their change through
 * MarkRenderStateChanged.
 */
#include "Runtime/Graphics/Renderer/Renderer.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/RendererAnimationBinding.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

namespace
{
// Renderers whose UpdateRenderer must run before the next frame is drawn.
List<ListNode<Renderer>> gRendererUpdateList;

constexpr uint32_t kSupportsOnWillRenderObject = 16;

void RendererTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Renderer*>(receiver)->TransformChanged(data.GetInt());
}

void RendererLayerChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->LayerMaskChanged();
}

bool RendererLocalBounds(Component& component, AABB& localBox, Matrix4x4f& worldMatrix)
{
    Renderer& renderer = static_cast<Renderer&>(component);
    // The returned box is dropped: the call comes first so that the cached box and matrix read
    // below are current.
    renderer.GetWorldAABB();
    const TransformInfo& info = renderer.GetTransformInfo();
    localBox = info.localAABB;
    worldMatrix = info.worldMatrix;
    return true;
}
}  // namespace

Renderer::Renderer(uint8_t rendererType, MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(rendererType), m_Materials(label), m_SubsetIndices(label),
      m_RendererListNode(this)
{
    m_ReflectionProbeUsage = 1;
    m_LightProbeUsage = 1;
}

Renderer::~Renderer()
{
    MarkRenderStateChanged();
    ClearPropertyBlock();
}

void Renderer::MainThreadCleanup()
{
    MarkRenderStateChanged();
    // An entry left in the list would make the next walk call UpdateRenderer on a destroyed
    // object.
    m_RendererListNode.RemoveFromList();
    if (m_LODGroup != nullptr)
    {
        m_LODGroup->RemoveFromCachedRenderers(*this);
        m_LODGroup = nullptr;
    }
    // A renderer never outlives its node: one destroyed without a
    // deactivation leaves the scene here (a deferred removal skips it).
    // The scene may already be gone when objects outlive the class clean-up.
    if (m_SceneHandle != -1 && Ludra::GetScenePtr() != nullptr)
        Ludra::GetScene().RemoveRenderer(m_SceneHandle);
    // The scene is called directly above, not through RemoveFromScene, so an object being
    // destroyed sends no became-invisible event or message.
    m_SceneHandle = -1;
    Super::MainThreadCleanup();
}

void Renderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    MarkRenderStateChanged();
    Super::AwakeFromLoad(mode);
    // Passing the stored flag back leaves it as it is, but makes SetVisible compare wanted and
    // actual membership again.
    if ((mode & kDidLoadFromDisk) == 0)
        SetVisible(m_Visible);
    constexpr AwakeFromLoadMode kResolveSortingLayer =
        kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad;
    if ((mode & kResolveSortingLayer) != 0)
    {
        // m_SortingLayerID only identifies the layer; the value that sorts is looked up from it
        // and is 0 while there is no tag manager. In other modes the value found earlier stays.
        const TagManager* tags = GetTagManagerPtr();
        const int32_t value =
            tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(m_SortingLayerID)) : 0;
        m_SortingLayer = static_cast<int16_t>(value);
    }
    UpdateManagerState(IsActive());
    RecomputeSortingKey();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    HealSubsetIndices();
}

void Renderer::SmartReset()
{
    MarkRenderStateChanged();
    Super::SmartReset();
    // Leaves exactly one slot: extra ones are cut off, and a missing one is added with a null
    // material.
    SetMaterialCount(1);
}

void Renderer::SupportedMessagesDidChange(int32_t mask)
{
    MarkRenderStateChanged();
    if (m_SceneHandle != -1)
        Ludra::GetScene().GetRendererNode(m_SceneHandle).needsWillRenderCallback =
            (static_cast<uint32_t>(mask) & kSupportsOnWillRenderObject) != 0;
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    RemoveFromScene();
    m_RendererListNode.RemoveFromList();
}

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEvent(kBecameVisibleEvent);
    if (GameObject* go = GetGameObjectPtr())
    {
        MessageData data;
        go->SendMessageAny(kBecameVisible, data);
    }
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    if (GameObject* go = GetGameObjectPtr())
    {
        MessageData data;
        go->SendMessageAny(kBecameInvisible, data);
    }
    InvokeEvent(kBecameInvisibleEvent);
}

uint32_t Renderer::GetLayer() const
{
    const GameObject* go = GetGameObjectPtr();
    return go != nullptr ? go->GetLayer() : 0;
}

// Rebuilds the world matrix only when the transform is dirty and the local box only when the
// bounds are, then derives the world box on every call. The order matters, as TransformAABB reads
// what the two steps before it wrote.
void Renderer::UpdateTransformInfo()
{
    // The refresh of a change counted when the dirty flags were set (a move
    // in the scene's log, anything else by the version).
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        const Transform* transform = GetTransform();
        if (transform != nullptr)
            info.transformType = transform->CalculateTransformMatrix(info.worldMatrix);
        else
        {
            // A batched renderer without its root draws with the identity.
            info.worldMatrix = Matrix4x4f::identity;
            info.transformType = 0;
        }
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(info.localAABB, info.worldMatrix, info.worldAABB);
}

PPtr<Material> Renderer::GetMaterial(int index) const
{
    return m_Materials[index];
}

// An empty list stands for the identity, material i drawing subset i; a filled one needs an index
// below its size.
int Renderer::GetSubsetIndex(int index) const
{
    return m_SubsetIndices.empty() ? index : static_cast<int>(m_SubsetIndices[index]);
}

void Renderer::SetSubsetIndex(int index, int subsetIndex)
{
    MarkRenderStateChanged();
    // The first explicit index forces the identity to be written out, or the other slots would
    // have no value. With three materials, SetSubsetIndex(1, 5) on an empty list gives 0, 5, 2. A
    // filled list also makes GetTransform return the static-batch root.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (uint32_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = i;
    }
    if (index >= 0 && static_cast<uint32_t>(index) < m_SubsetIndices.size())
        m_SubsetIndices[index] = static_cast<uint32_t>(subsetIndex);
    BoundsChanged();
}

void Renderer::UpdateRenderer()
{
    if (ShouldBeInScene())
    {
        AddToScene();
        UpdateSceneHandle();
    }
    else
        RemoveFromScene();
}

void Renderer::AddToScene()
{
    if (m_SceneHandle == -1)
        m_SceneHandle = Ludra::GetScene().AddRenderer(*this);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    // Visibility is asked while the handle is still valid, and the callback runs after it is
    // cleared, so a listener already finds the renderer out of the scene.
    const bool wasVisible = IsVisibleInScene();
    Ludra::GetScene().RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        RendererBecameInvisible();
}

void Renderer::SetEnabled(bool enabled)
{
    MarkRenderStateChanged();
    m_Enabled = enabled;
    SetVisible(m_Visible);
}

void Renderer::SetVisible(bool visible)
{
    MarkRenderStateChanged();
    m_Visible = visible;
    // Entering is deferred to the walk, leaving happens here. A renderer shown and then hidden
    // before the walk has no node yet, so wanted and actual membership agree and the early return
    // leaves it linked; UpdateRenderer later finds that it should not be in the scene and adds
    // nothing.
    const bool should = ShouldBeInScene();
    if (should == IsInScene())
        return;
    if (should)
    {
        if (!m_RendererListNode.IsInList())
            gRendererUpdateList.push_front(m_RendererListNode);
        return;
    }
    RemoveFromScene();
    m_RendererListNode.RemoveFromList();
    InvokeEvent(kBecameInvisibleEvent);
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Visible && IsActive();
}

// An active renderer is linked even when it has a node, so the next walk refreshes that node; the
// IsInList test keeps it from being inserted twice.
void Renderer::UpdateManagerState(bool active)
{
    if (!active)
        m_RendererListNode.RemoveFromList();
    else if (!m_RendererListNode.IsInList())
        gRendererUpdateList.push_front(m_RendererListNode);
}

void Renderer::UpdateSceneHandle()
{
    MarkRenderStateChanged();
    if (m_SceneHandle == -1)
        return;
    Ludra::Scene& scene = Ludra::GetScene();
    scene.GetRendererAABB(m_SceneHandle) = GetWorldAABB();
    SceneNode& node = scene.GetRendererNode(m_SceneHandle);
    node.dirtyBounds = false;
    const GameObject* go = GetGameObjectPtr();
    node.needsWillRenderCallback = go != nullptr && (go->GetSupportedMessages() & kSupportsOnWillRenderObject) != 0;
    node.layer = GetLayer();
    UpdateLODGroup();
}

void Renderer::UpdateLODGroup()
{
    MarkRenderStateChanged();
    if (m_SceneHandle == -1)
        return;
    SceneNode& node = Ludra::GetScene().GetRendererNode(m_SceneHandle);
    // Cleared first so that a renderer taken out of its group does not keep the old index and
    // mask.
    node.lodDataSet = 0;
    node.lodGroupIndex = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetLODGroupIndexAndMask(*this, node.lodGroupIndex, node.lodMask);
}

void Renderer::BoundsChanged()
{
    MarkRenderStateChanged();
    m_BoundsDirty = true;
    if (m_SceneHandle != -1)
        Ludra::GetScene().SetDirtyAABB(m_SceneHandle);
}

void Renderer::TransformChanged(int)
{
    m_TransformDirty = true;
    m_BoundsDirty = true;
    // A move is counted in the scene's move log, not by the version.
    if (m_SceneHandle != -1)
        Ludra::GetScene().NoteMoved(m_SceneHandle);
    else
        MarkRenderStateChanged();
}

void Renderer::LayerMaskChanged()
{
    MarkRenderStateChanged();
    if (m_SceneHandle != -1)
        Ludra::GetScene().GetRendererNode(m_SceneHandle).layer = GetLayer();
}

// A non-empty subset list is what marks a renderer as batched here. It then uses the batch root,
// which may be null, instead of its own object's transform; UpdateTransformInfo turns null into
// the identity.
Transform* Renderer::GetTransform() const
{
    if (!m_SubsetIndices.empty())
        return m_StaticBatchRoot;
    const GameObject* go = GetGameObjectPtr();
    return go != nullptr ? go->QueryComponentTransform() : nullptr;
}

void Renderer::SetStaticBatchRoot(Transform* root)
{
    m_StaticBatchRoot = root;
    TransformChanged(0);
}

void Renderer::SetMaterial(PPtr<Material> material, int index)
{
    MarkRenderStateChanged();
    m_Materials[index] = material;
}

void Renderer::SetMaterialCount(int count)
{
    MarkRenderStateChanged();
    if (count < 0 || static_cast<uint32_t>(count) == m_Materials.size())
        return;
    m_Materials.resize_initialized(static_cast<uint32_t>(count), PPtr<Material>());
    HealSubsetIndices();
    BoundsChanged();
}

Material* Renderer::GetAndAssignInstantiatedMaterial(int index, bool allowInEditMode)
{
    Material* source = index < GetMaterialCount() ? static_cast<Material*>(m_Materials[index]) : nullptr;
    Material* copy = Material::GetInstantiatedMaterial(source, *this, allowInEditMode);
    if (copy != source)
    {
        MarkRenderStateChanged();
        // The instance may be meant for a slot that does not exist yet: with one material and
        // index 2 the list grows to three, slot 1 staying null.
        SetMaterialCount(std::max(GetMaterialCount(), index + 1));
        m_Materials[index] = copy;
    }
    return copy;
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    BoundsChanged();
}

// Cuts surplus entries, or fills new ones with the slot's own index: 4, 5 healed for four
// materials becomes 4, 5, 2, 3. An empty list is left alone, since the identity fits any count.
void Renderer::HealSubsetIndices()
{
    const uint32_t count = m_Materials.size();
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == count)
        return;
    const uint32_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(count);
    for (uint32_t i = old; i < count; ++i)
        m_SubsetIndices[i] = i;
    BoundsChanged();
}

// Creates the block on first use. Changing it leaves its hash stale, so callers finish with
// ComputeHash, as SetPropertyBlock does.
MaterialPropertyBlock& Renderer::GetPropertyBlockRememberToUpdateHash()
{
    // The caller is about to change the block.
    MarkRenderStateChanged();
    if (m_CustomProperties == nullptr)
        m_CustomProperties = NewWithLabel<MaterialPropertyBlock>(kMemRenderer);
    return *m_CustomProperties;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    MaterialPropertyBlock& own = GetPropertyBlockRememberToUpdateHash();
    // The caller may pass the renderer's own block back after editing it; then only the hash needs
    // renewing.
    if (&own != &block)
        own = block;
    own.ComputeHash();
}

void Renderer::ClearPropertyBlock()
{
    MarkRenderStateChanged();
    DeleteWithLabel(m_CustomProperties, kMemRenderer);
    m_CustomProperties = nullptr;
}

void Renderer::SetSortingLayerID(int32_t id)
{
    m_SortingLayerID = id;
    MarkRenderStateChanged();
}

void Renderer::SetLODGroup(LODGroup* group)
{
    m_LODGroup = group;
    MarkRenderStateChanged();
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    RecomputeSortingKey();
}

// Adding 32768 moves the signed range to 0..65535, so comparing keys as unsigned sorts by layer
// first and then by order, negatives included. Layer 1 with order -1 packs 0x8001 and 0x7FFF into
// 0x80017FFF, just below the 0x80018000 of order 0.
void Renderer::RecomputeSortingKey()
{
    MarkRenderStateChanged();
    const uint32_t layer = static_cast<uint16_t>(m_SortingLayer + 32768);
    const uint32_t order = static_cast<uint16_t>(m_SortingOrder + 32768);
    m_SortingKey = (layer << 16) | order;
}

void Renderer::SetLightmapIndexInt(int index, LightmapType type)
{
    MarkRenderStateChanged();
    SetLightmapIndexIntNoDirty(index, type);
}

void Renderer::UpdateAllRenderersInternal()
{
    // Renderers linked again during the walk go to the head, behind it.
    ListElement* const root = gRendererUpdateList.end().GetNode();
    for (ListElement* element = gRendererUpdateList.begin().GetNode(); element != root;)
    {
        // The successor is read before unlinking, and unlinking comes before the update, so that a
        // renderer can link itself again from within UpdateRenderer.
        ListElement* next = element->GetNext();
        Renderer* renderer = static_cast<ListNode<Renderer>*>(element)->GetData();
        element->RemoveFromList();
        renderer->UpdateRenderer();
        element = next;
    }
}

void Renderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(ClassID_Renderer, kTransformChanged, &RendererTransformChanged,
                                       kMessageParameterInt);
    GameObject::RegisterMessageHandler(ClassID_Renderer, kLayerChanged, &RendererLayerChanged, 0);
    SetRendererLocalBoundsFunction(&RendererLocalBounds);
    Ludra::CreateScene();
    InitializeRendererAnimationBindingInterface();
}

// Takes down the bindings, the bounds function and the scene in the reverse of the order
// InitializeClass set them up. Renderers that outlive this find no scene, which MainThreadCleanup
// tests for.
void Renderer::CleanupClass()
{
    CleanupRendererAnimationBindingInterface();
    SetRendererLocalBoundsFunction(nullptr);
    Ludra::DestroyScene();
}

void RegisterClass_Renderer()
{
    RegisterInitializeClassCallback(ClassID_Renderer, &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr,
                                    &Renderer::CleanupClass);
}

namespace
{
void RegisterRendererClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_Renderer();
    RegisterClass_MeshFilter();
    RegisterClass_MeshRenderer();
    RegisterClass_LODGroup();
    RegisterClass_SpriteRenderer();
    RegisterClass_SkinnedMeshRenderer();
}
}  // namespace

void RegisterRendererClasses()
{
    RegisterModuleClassRegistration(&RegisterRendererClassesWithContext);
}
