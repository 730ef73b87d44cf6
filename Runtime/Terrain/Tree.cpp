/*
 * Gives a tree's renderer its wind just before it is drawn, by writing values into the renderer's
 * property block. Without a wind asset, the wind force at the renderer's bounds goes in as one
 * vector. With one, the trees of a LOD group share a simulation: a leader found by FindLeader
 * holds the wind state and its time stamp, the first member drawn at a new time advances it, and
 * the others take their values from the leader's block.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Runtime/Wind/WindManager.h"

namespace
{
void OnWillRenderObjectMessage(Object* receiver, int, MessageData&)
{
    // The cast is unchecked and relies on InitializeClass registering this handler for the Tree
    // class id.
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}

template <class T>
T* ExactComponent(const Ludra::GameObject& go)
{
    return static_cast<T*>(go.QueryComponentExactTypeImplementation(T::kClassID));
}

// A renderer without a Tree beside it doesn't match, so its bounds stay out of the shared box.
bool SameWindAsset(Renderer& renderer, const PPtr<SpeedTreeWindAsset>& asset)
{
    const Tree* tree = ExactComponent<Tree>(renderer.GetGameObject());
    return tree != nullptr && tree->GetSpeedTreeWindAsset() == asset;
}
}  // namespace

bool MaterialWantsSpeedTreeWind(const Ludra::Material* material)
{
    if (material == nullptr)
        return false;
    // The const_cast is there to call the accessor; the map is only read. A material that lacks
    // the property counts as wanting no wind.
    const auto& floats = const_cast<Ludra::Material*>(material)->GetSavedProperties().m_Floats;
    const auto it = floats.find(Vendra::FastPropertyName("_WindQuality"));
    return it != floats.end() && it->second != 0.0f;
}

void Tree::RegisterClass()
{
    RegisterObjectClass<Tree>("Tree", false);
}

void Tree::InitializeClass()
{
    GameObject::RegisterMessageHandler(ClassID_Tree, kOnWillRenderObject, &OnWillRenderObjectMessage, 0);
}

void RegisterClass_Tree()
{
    RegisterInitializeClassCallback(ClassID_Tree, &Tree::RegisterClass, &Tree::InitializeClass, nullptr, nullptr);
}

const ObjectTransferRedirects<Tree> Tree::kTransferRedirects;

Tree::Tree(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

Tree::~Tree() = default;

template <class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The wind state and its time stamp aren't written here; they are runtime values.
    transfer.Transfer(m_SpeedTreeWindAsset, "m_SpeedTreeWindAsset");
}

void Tree::WillDestroyComponent()
{
    Super::WillDestroyComponent();
    // Takes back what OnWillRenderObject left on the renderer. Otherwise the mesh would keep its
    // last wind values and could stay out of batching after the tree is gone.
    if (MeshRenderer* renderer = ExactComponent<MeshRenderer>(GetGameObject()))
    {
        renderer->ClearPropertyBlock();
        renderer->SetBatchingDisabled(false);
    }
}

void Tree::OnWillRenderObject()
{
    Renderer* renderer = GetGameObject().QueryComponent<Renderer>();
    if (renderer == nullptr)
        return;
    bool on = false;
    if (SpeedTreeWindAsset* asset = m_SpeedTreeWindAsset)
        on = ComputeSpeedTreeWindProperties(*asset);
    else
    {
        Vector4f wind = WindManager::GetInstance().ComputeWindForce(renderer->GetWorldAABB());
        MaterialPropertyBlock& block = renderer->GetPropertyBlockRememberToUpdateHash();
        // Cleared even when there is no wind, so the vector of an earlier frame doesn't linger.
        block.Clear();
        if (wind != Vector4f(0, 0, 0, 0))
        {
            // The tree shaders bend in the tree's own frame.
            if (const Transform* transform = GetGameObject().QueryComponentTransform())
            {
                // Only the direction is converted; w passes through unchanged.
                const Vector3f local = transform->InverseTransformDirection(Vector3f(wind.x, wind.y, wind.z));
                wind = Vector4f(local.x, local.y, local.z, wind.w);
            }
            block.AddPropertyVector(Vendra::FastPropertyName("_Wind"), wind);
        }
        block.ComputeHash();
    }
    // In the branch without an asset the flag is still false, so batching is switched back on.
    if (auto* meshRenderer = dynamic_pptr_cast<MeshRenderer*>(renderer))
        meshRenderer->SetBatchingDisabled(on);
}

// Searches from LOD 0 upwards and returns the first tree on a mesh renderer with the same asset.
// The order is the same for each member, so a LOD 0 mesh, a LOD 1 mesh and a billboard with one
// asset all settle on the LOD 0 tree. The result is never null: with no group or no match, the
// tree leads itself.
Tree* Tree::FindLeader(Renderer& renderer)
{
    LODGroup* group = renderer.GetLODGroup();
    if (group == nullptr)
        return this;
    for (int l = 0; l < group->GetLODCount(); ++l)
        for (const LODGroup::LODRenderer& entry : group->GetLOD(l).renderers)
        {
            Renderer* member = entry.renderer;
            if (member == nullptr || member->GetClassIDVirtualInternal() != ClassID_MeshRenderer)
                continue;
            Tree* tree = ExactComponent<Tree>(member->GetGameObject());
            if (tree != nullptr && tree->m_SpeedTreeWindAsset == m_SpeedTreeWindAsset)
                return tree;
        }
    return this;
}

bool Tree::ComputeSpeedTreeWindProperties(SpeedTreeWindAsset& asset)
{
    Renderer* renderer = GetGameObject().QueryComponent<Renderer>();
    if (renderer == nullptr)
        return false;
    Ludra::Material* material = renderer->GetMaterialCount() > 0 ? renderer->GetMaterial(0) : nullptr;
    if (!MaterialWantsSpeedTreeWind(material))
    {
        // Forgets the last tick, so that a material which wants wind again later doesn't match an
        // old time stamp.
        m_WindTime = -1.0f;
        renderer->ClearPropertyBlock();
        return false;
    }
    Tree* leader = FindLeader(*renderer);
    Renderer* leaderRenderer = leader->GetGameObject().QueryComponent<Renderer>();
    if (leaderRenderer == nullptr)
        leaderRenderer = renderer;
    MaterialPropertyBlock& shared = leaderRenderer->GetPropertyBlockRememberToUpdateHash();
    const bool billboard = dynamic_pptr_cast<BillboardRenderer*>(renderer) != nullptr;
    const TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    // Exact comparison works because the stamp is a copy of this same value. Without the check,
    // each member drawn in a frame would advance the shared simulation again.
    if (now != leader->m_WindTime)
    {
        AABB bounds = renderer->GetWorldAABB();
        if (LODGroup* group = renderer->GetLODGroup())
        {
            // Every renderer of the tree that shares the wind: one box, grown
            // from the origin as the wind's simulation keys expect.
            MinMaxAABB box(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
            for (int l = 0; l < group->GetLODCount(); ++l)
                for (const LODGroup::LODRenderer& entry : group->GetLOD(l).renderers)
                    if (Renderer* member = entry.renderer; member != nullptr && SameWindAsset(*member, m_SpeedTreeWindAsset))
                    {
                        const AABB& world = member->GetWorldAABB();
                        box.Encapsulate(world.GetMin());
                        box.Encapsulate(world.GetMax());
                    }
            // Since the box starts at the origin, members spanning x from 100 to 104 give a box
            // from 0 to 104.
            bounds = AABB(box);
        }
        const SpeedTreeWindManager::WindData* data =
            SpeedTreeWindManager::GetInstance().TickWind(leader->m_WindInstance, bounds, asset);
        // The billboard argument is true only for a billboard that leads itself, because it has no
        // group or no mesh tree there shares its asset.
        SpeedTreeWindManager::FillWindProperties(shared, false, leader == this && billboard, data,
                                                 leader->m_WindInstance);
        shared.ComputeHash();
        leader->m_WindTime = now;
    }
    if (leader != this)
    {
        // A billboard keeps its own block and takes just the global wind values, while a mesh
        // renderer receives the leader's whole block.
        if (billboard)
        {
            MaterialPropertyBlock& own = renderer->GetPropertyBlockRememberToUpdateHash();
            SpeedTreeWindManager::FillGlobalWindOnlyPropertiesFrom(own, shared);
            own.ComputeHash();
        }
        else if (renderer->GetClassIDVirtualInternal() == ClassID_MeshRenderer)
            renderer->SetPropertyBlock(shared);
    }
    // Done outside the time check, so a billboard also gets the clock when another member did the
    // tick.
    if (auto* billboardRenderer = dynamic_pptr_cast<BillboardRenderer*>(renderer))
        billboardRenderer->SetWindValue(leader->m_WindInstance.clocks[0]);
    // The size test guards the read of the first float. The caller disables batching when this is
    // true.
    return shared.GetBufferSize() > 0 && shared.GetBuffer()[0] == 1.0f;
}
