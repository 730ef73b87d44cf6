/*
 * Turns the stored tree prototypes into prepared records for drawing and keeps the placed
 * instances valid. RefreshPrototypes destroys the earlier material copies and runs Prototype::Set
 * on each entry; Set takes the mesh or the LOD group path, has SetMaterial copy the materials of a
 * mesh tree, and derives the sizes from the bounds. A prefab that fails still leaves a default
 * record in its slot, so one TreeInstance index fits both m_TreePrototypes and m_Prototypes. The
 * records hold raw material pointers and have no destructor, so MainThreadCleanup must run before
 * they are dropped.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"

// One field list serves reading, writing and pointer remapping, so the order and the names here
// are the stored format; changing either changes how existing data is read.
template <class TransferFunction>
void TreeInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(rotation, "rotation");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}
// The template body is visible only in this source file, so each transfer type used elsewhere
// needs its instantiation here; a missing one shows up as a link error.
template void TreeInstance::Transfer(StreamedBinaryWrite<false>&);
template void TreeInstance::Transfer(StreamedBinaryRead<false>&);
template void TreeInstance::Transfer(RemapPPtrTransfer&);
template void TreeInstance::Transfer(ProxyTransfer&);
template void TreeInstance::Transfer(StreamedBinaryRead<true>&);
template void TreeInstance::Transfer(SafeBinaryRead&);

template <class TransferFunction>
void TreePrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}
template void TreePrototype::Transfer(StreamedBinaryWrite<false>&);
template void TreePrototype::Transfer(StreamedBinaryRead<false>&);
template void TreePrototype::Transfer(RemapPPtrTransfer&);
template void TreePrototype::Transfer(ProxyTransfer&);
template void TreePrototype::Transfer(StreamedBinaryRead<true>&);
template void TreePrototype::Transfer(SafeBinaryRead&);

namespace
{
constexpr int kTreeHideFlags = Object::kHideFlagsHideAndDontSave;

std::string PrefabName(Ludra::GameObject& prefab)
{
    return prefab.GetName();
}

void WarnPrefab(const char* before, Ludra::GameObject& prefab, const char* after)
{
    WarningStringObject(std::string(before) + PrefabName(prefab) + after, prefab.GetInstanceID());
}

// The slots keep their count but become null, so a cleanup followed by RefreshPrototypes, which
// cleans up again, does not meet a pointer to a destroyed material.
void DestroyMaterials(std::vector<Ludra::Material*>& materials)
{
    for (Ludra::Material*& material : materials)
    {
        DestroySingleObject(material);
        material = nullptr;
    }
}

// The bounds of every renderer the group's levels list, around the group's
// own position (the tree's pivot); the box stays empty without one.
MinMaxAABB LODGroupBounds(LODGroup& group)
{
    MinMaxAABB box;
    const Transform* transform = group.QueryComponent<Transform>();
    const Vector3f pivot = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    for (int l = 0; l < group.GetLODCount(); ++l)
        for (const LODGroup::LODRenderer& entry : group.GetLOD(l).renderers)
            if (Renderer* renderer = entry.renderer)
            {
                const AABB& world = renderer->GetWorldAABB();
                // Only the pivot's position is taken off; the prefab's rotation and scale stay in
                // the box. A renderer reaching from x = 4 to 6 with the pivot at 5 adds -1 to 1.
                box.Encapsulate(world.GetMin() - pivot);
                box.Encapsulate(world.GetMax() - pivot);
            }
    return box;
}
}  // namespace

// Stops at the first problem, so a prefab with several missing materials logs one line.
bool CheckMaterialsNotNull(const Renderer& renderer, Ludra::GameObject& prefab)
{
    if (renderer.GetMaterialCount() == 0)
    {
        WarnPrefab("The tree ", prefab, " couldn't be instanced because it has no material.");
        return false;
    }
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        const Ludra::Material* material = renderer.GetMaterial(i);
        if (material == nullptr)
        {
            WarnPrefab("The tree ", prefab, " couldn't be instanced because one of the materials is missing.");
            return false;
        }
    }
    return true;
}

// A false return can leave fields and material copies behind: a flat mesh, for example, is turned
// down only after its materials were copied. The caller has to clean up and reset the record.
bool TreeDatabase::Prototype::Set(const PPtr<Ludra::GameObject>& source, float bend, TerrainData& data)
{
    kind = kTreePrototypeNone;
    Ludra::GameObject* go = source;
    if (go == nullptr)
    {
        ErrorStringObject("A tree couldn't be loaded because the prefab is missing.", data.GetInstanceID());
        return false;
    }
    if (!go->IsPersistent())
    {
        ErrorStringObject("Tree '" + PrefabName(*go) + "' couldn't be selected because it is not an asset.",
                          data.GetInstanceID());
        return false;
    }
    prefab = source;
    MeshFilter* filter = go->QueryComponent<MeshFilter>();
    Renderer* renderer = go->QueryComponent<Renderer>();
    LODGroup* group = go->QueryComponent<LODGroup>();
    Mesh* sharedMesh = filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
    // The mesh path wins when both apply: a prefab with a mesh, a renderer and a LODGroup becomes
    // a mesh tree and its levels are not looked at.
    if (sharedMesh != nullptr && renderer != nullptr)
    {
        if (!CheckMaterialsNotNull(*renderer, *go))
            return false;
        kind = kTreePrototypeMesh;
        mesh = sharedMesh;
        const size_t count = size_t(renderer->GetMaterialCount());
        // The four lists get the same length, so index i means the same material in each;
        // SetMaterial also takes its upper bound from drawMaterials.
        halfOverCutoff.assign(count, 1.0f);
        drawMaterials.assign(count, nullptr);
        originalColors.assign(count, ColorRGBAf(1, 1, 1, 1));
        imposterMaterials.assign(count, nullptr);
        // A false result from SetMaterial only warns. The tree stays usable, with an imposter copy
        // that keeps the tree's own shader.
        for (size_t i = 0; i < count; ++i)
            if (!SetMaterial(int(i), renderer->GetMaterial(int(i))))
                WarnPrefab("The tree ", *go,
                           " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not "
                           "work correctly.");
        // This is the mesh's local box, so the prefab's own transform has no part in the sizes
        // below.
        bounds = sharedMesh->GetLocalAABB();
    }
    else if (group != nullptr)
    {
        BillboardRenderer* billboard = nullptr;
        const int lods = group->GetLODCount();
        // One unsuitable renderer in any level turns down the whole tree. With three levels a
        // billboard passes only at l == 2. Having no billboard at all is allowed and leaves the
        // pointer null.
        for (int l = 0; l < lods; ++l)
            for (const LODGroup::LODRenderer& entry : group->GetLOD(l).renderers)
            {
                Renderer* member = entry.renderer;
                if (auto* meshRenderer = dynamic_pptr_cast<MeshRenderer*>(member))
                {
                    if (!CheckMaterialsNotNull(*meshRenderer, *go))
                        return false;
                }
                else if (auto* billboardRenderer = dynamic_pptr_cast<BillboardRenderer*>(member))
                {
                    billboard = billboardRenderer;
                    if (l != lods - 1)
                    {
                        WarnPrefab("The tree ", *go,
                                   " couldn't be instanced because billboard can only appear as the last LOD.");
                        return false;
                    }
                }
                else
                {
                    WarnPrefab("The tree ", *go,
                               " couldn't be instanced because one of its LODs contains renderer of type other than "
                               "MeshRenderer and BillboardRenderer.");
                    return false;
                }
            }
        // Reached only once each listed renderer has passed. This path makes no material copies,
        // so the material lists stay empty for a LOD tree.
        kind = kTreePrototypeLODGroup;
        lodGroup = group;
        billboardRenderer = billboard;
        bounds = AABB(LODGroupBounds(*group));
    }
    // A box of no height (or a group whose levels bound nothing) would
    // divide by zero in the imposter layout and reach culling as nothing.
    if (kind == kTreePrototypeNone || !(bounds.GetExtent().y > 0.0f) || !std::isfinite(bounds.GetExtent().y))
    {
        // A NaN height ends up here too, because the negated comparison is true for it.
        WarnPrefab("The tree ", *go, " couldn't be instanced because the prefab contains no valid mesh renderer.");
        kind = kTreePrototypeNone;
        return false;
    }
    const Vector3f c = bounds.GetCenter();
    const Vector3f e = bounds.GetExtent();
    // The height spans the whole box, while visibleHeight is how far its top stands above the
    // pivot. With centre y 1 and extent 2 they are 4 and 3, as the lowest part lies below the
    // pivot.
    height = 2.0f * e.y;
    visibleHeight = c.y + e.y;
    // The reach is measured from the pivot and not from the box's centre, so an off-centre tree
    // counts its longer side. Centre x 1 with extent 1 reaches 2, centre z 0 with extent 3 reaches
    // 3; the larger gives 1.9 * 3 = 5.7.
    width = 1.9f * std::max(std::max(std::fabs(c.x - e.x), std::fabs(c.x + e.x)),
                            std::max(std::fabs(c.z - e.z), std::fabs(c.z + e.z)));
    aspectRatio = width / height;
    // Bounds read from outside bytes may be infinite or NaN; the layout
    // and the billboards need a finite size.
    if (!std::isfinite(width) || !std::isfinite(aspectRatio) || !std::isfinite(visibleHeight))
    {
        WarnPrefab("The tree ", *go, " couldn't be instanced because the prefab contains no valid mesh renderer.");
        // The kind was already set to mesh or LOD group above, so it has to be taken back for
        // readers that test only the kind.
        kind = kTreePrototypeNone;
        return false;
    }
    bendFactor = bend;
    return true;
}

bool TreeDatabase::Prototype::SetMaterial(int index, Ludra::Material* source)
{
    // True here means that there is nothing to warn about, not that copies were made.
    if (index < 0 || size_t(index) >= drawMaterials.size() || source == nullptr)
        return true;
    const Vendra::FastPropertyName color("_Color"), cutoff("_Cutoff");
    originalColors[size_t(index)] = source->HasProperty(color) ? source->GetColor(color) : ColorRGBAf(1, 1, 1, 1);
    halfOverCutoff[size_t(index)] = 1.0f;
    // A cutoff of 0.5 gives 1 and 0.25 gives 2; a material without the property keeps the 1 set
    // above.
    if (source->HasProperty(cutoff))
        halfOverCutoff[size_t(index)] = 0.5f / source->GetFloat(cutoff);
    // The slot is the owning pointer, so the old copy has to be destroyed before the slot is
    // overwritten.
    DestroySingleObject(drawMaterials[size_t(index)]);
    drawMaterials[size_t(index)] = Ludra::Material::CreateMaterial(*source, kTreeHideFlags);
    DestroySingleObject(imposterMaterials[size_t(index)]);
    Ludra::Material* imposter = Ludra::Material::CreateMaterial(*source, kTreeHideFlags);
    imposterMaterials[size_t(index)] = imposter;
    Shader* shader = imposter->GetShader();
    Shader* billboard = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    // The imposter copy is already in its slot at this point, so it is still released by the
    // cleanup.
    if (billboard == nullptr)
        return false;
    imposter->SetShader(billboard);
    imposter->SetColor(color, originalColors[size_t(index)]);
    imposter->SetFloat(Vendra::FastPropertyName("_HalfOverCutoff"), halfOverCutoff[size_t(index)]);
    imposter->SetMatrix(Vendra::FastPropertyName("_TerrainEngineBendTree"), Matrix4x4f::identity);
    return true;
}

// Scales first, then turns, then moves. widthScale serves both x and z, so the footprint keeps its
// proportions. A mesh tree keeps the identity rotation and ignores instance.rotation.
void TreeDatabase::Prototype::GetTreeInstanceMatrix(Matrix4x4f& out, const Vector3f& worldPosition,
                                                    const TreeInstance& instance) const
{
    Quaternionf rotation = Quaternionf::identity();
    if (kind == kTreePrototypeLODGroup)
        rotation = AxisAngleToQuaternion(Vector3f(0, 1, 0), instance.rotation);
    out.SetTRS(worldPosition, rotation, Vector3f(instance.widthScale, instance.heightScale, instance.widthScale));
}

// Releases only the material copies. The kind and the sizes stay, so until the next refresh a mesh
// record still reads as usable while its material pointers are null.
void TreeDatabase::Prototype::MainThreadCleanup()
{
    DestroyMaterials(imposterMaterials);
    DestroyMaterials(drawMaterials);
}

bool TreeDatabase::HasUsablePrototype() const
{
    for (const Prototype& prototype : m_Prototypes)
        if (prototype.kind != kTreePrototypeNone)
            return true;
    return false;
}

void TreeDatabase::RefreshPrototypes()
{
    // The copies of the last preparation go first: nothing else owns them,
    // and every renderer drawing with them is flushed below.
    MainThreadCleanup();
    // Clearing before resizing gives each slot a default record; resizing alone would keep old
    // fields, such as the lodGroup of a slot that now holds a mesh tree.
    m_Prototypes.clear();
    m_Prototypes.resize(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
    {
        Prototype& prototype = m_Prototypes[i];
        if (!prototype.Set(m_TreePrototypes[i].prefab, m_TreePrototypes[i].bendFactor, *m_Owner))
        {
            // The copies made before the failure are destroyed first, since assigning the default
            // record drops the only pointers to them.
            prototype.MainThreadCleanup();
            prototype = Prototype();
        }
    }
    // Comes last, so that a terrain reacting to the message finds the new records complete.
    m_Owner->NotifyUsers(TerrainData::kTerrainChangedFlushEverything);
}

// Compacts the list in place and in one pass: kept is the next slot to fill and never passes i, so
// the remaining trees keep their order. With three prototypes and the indices 0, 5, 2, the third
// tree moves into slot 1 and the list shrinks to two.
void TreeDatabase::ValidateTrees()
{
    // Counts the stored prototypes, not the prepared ones, so a tree whose prefab could not be
    // prepared is kept.
    const int prototypes = int(m_TreePrototypes.size());
    // A set, so a bad index shared by many trees is logged once, in ascending order.
    std::set<int32_t> invalid;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        TreeInstance& tree = m_Instances[i];
        for (int axis = 0; axis < 3; ++axis)
        {
            float& v = tree.position[axis];
            // A NaN passes every comparison; it would reach layout and culling.
            v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
        }
        if (tree.index < 0 || tree.index >= prototypes)
        {
            invalid.insert(tree.index);
            continue;
        }
        if (kept != i)
            m_Instances[kept] = tree;
        ++kept;
    }
    m_Instances.resize(kept);
    for (int32_t index : invalid)
        ErrorStringObject("Tree removed: invalid prototype " + std::to_string(index), m_Owner->GetInstanceID());
}

// The records stay in the list; RefreshPrototypes is what builds them and their copies anew.
void TreeDatabase::MainThreadCleanup()
{
    for (Prototype& prototype : m_Prototypes)
        prototype.MainThreadCleanup();
}
