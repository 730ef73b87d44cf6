/*
 * Builds the physics shapes of a terrain: one height-field shape, plus static actors holding
 * copies of the tree prefabs' colliders. Create is the hub: it cleans up, makes the shape through
 * the base class, enters the collider in the heightmap's list and, in a playing world, calls
 * CreateTrees. The tree shapes copy their flags, offsets and filter data from m_Shape, so that
 * shape has to exist first. Transform changes move the shape and the tree actors together, and the
 * message that the terrain data is going away ends in Cleanup.
 */
#include "Runtime/TerrainPhysics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// One usable collider of a tree prototype, relative to the prefab's root.
struct TreePrototypeCollider
{
    int32_t classID;
    // Borrowed from the prefab, not owned; the lists that hold it live only as long as one
    // CreateTrees call.
    Collider* collider;
    // Unscaled by the tree: CreateTrees multiplies the position in it by each tree's own scale.
    Matrix4x4f frame;
    int32_t layer;
};

void OnTerrainChangedMessage(Object* receiver, int, MessageData& data)
{
    // The handler is registered for ClassID_TerrainCollider alone, which is what makes this
    // downcast valid.
    static_cast<TerrainCollider*>(receiver)->OnTerrainChanged(data.GetInt());
}

PxTransform PoseAt(const Vector3f& position)
{
    PxTransform pose;
    pose.p = PxVec3{position.x, position.y, position.z};
    return pose;
}

bool IsFinitePosition(const Vector3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The prototypes' usable colliders, one list per prototype; false when none has any.
bool CollectPrototypeColliders(TreeDatabase& trees, std::vector<std::vector<TreePrototypeCollider>>& out)
{
    // One list per prototype even when it stays empty, so that a tree's index can address the
    // result directly.
    out.assign(trees.GetTreePrototypes().size(), {});
    bool any = false;
    for (size_t k = 0; k < out.size(); ++k)
    {
        Ludra::GameObject* prefab = trees.GetTreePrototypes()[k].prefab;
        if (prefab == nullptr || prefab->QueryComponentTransform() == nullptr)
            continue;
        dynamic_array<Ludra::Component*> colliders;
        GetComponentsInChildrenImpl(*prefab, ClassID_Collider, colliders);
        for (Ludra::Component* component : colliders)
        {
            auto* collider = static_cast<Collider*>(component);
            // Tested before the type, so a disabled or inactive collider of an unsupported type
            // gives no warning.
            if (!collider->GetEnabled() || !collider->GetGameObject().IsActiveIgnoreImplicitPrefab())
                continue;
            const int32_t classID = collider->GetClassID();
            if (classID != ClassID_BoxCollider && classID != ClassID_SphereCollider &&
                classID != ClassID_CapsuleCollider)
            {
                // Logged while prototypes are collected, so the number of trees planted does not
                // multiply the warning.
                WarningStringObject(std::string("TerrainCollider: ") + collider->GetClassName() +
                                        " is not supported on terrain at the moment.",
                                    prefab->GetInstanceID());
                continue;
            }
            TreePrototypeCollider entry{classID, collider, Matrix4x4f(), int32_t(collider->GetGameObject().GetLayer())};
            if (!collider->GetRelativePositionAndRotation(*prefab->QueryComponentTransform(), entry.frame))
                continue;
            out[k].push_back(entry);
            any = true;
        }
    }
    return any;
}

// The kit geometry of a recorded collider at a tree's scale.
const PxGeometry& TreeGeometry(const TreePrototypeCollider& entry, const Vector3f& scale, PxBoxGeometry& box,
                               PxSphereGeometry& sphere, PxCapsuleGeometry& capsule)
{
    // The result refers to one of the caller's three geometry objects, so these must outlive its
    // use. The y extent is halved because PhysX describes a capsule by its radius and half height.
    if (entry.classID == ClassID_CapsuleCollider)
    {
        const Vector2f extents = static_cast<CapsuleCollider*>(entry.collider)->GetGlobalExtents(scale);
        capsule = PxCapsuleGeometry(extents.x, extents.y * 0.5f);
        return capsule;
    }
    if (entry.classID == ClassID_SphereCollider)
    {
        sphere = PxSphereGeometry(static_cast<SphereCollider*>(entry.collider)->GetScaledRadius(scale));
        return sphere;
    }
    const Vector3f half = static_cast<BoxCollider*>(entry.collider)->GetGlobalExtents(scale);
    box = PxBoxGeometry(PxVec3{half.x, half.y, half.z});
    return box;
}

// Replaces the low 8 bits of word0 with the layer and keeps the other 24: 0x1203 with layer 8
// becomes 0x1208.
PxFilterData WithLayer(PxFilterData data, int32_t layer)
{
    data.word0 = (data.word0 & ~0xFFu) | (uint32_t(layer) & 0xFFu);
    return data;
}
}  // namespace

void TerrainCollider::RegisterClass()
{
    RegisterObjectClass<TerrainCollider>("TerrainCollider", false);
}

void TerrainCollider::InitializeClass()
{
    // Data saved under the older field name m_CreateTreeColliders is read into
    // m_EnableTreeColliders.
    RegisterAllowNameConversion("TerrainCollider", "m_CreateTreeColliders", "m_EnableTreeColliders");
    GameObject::RegisterMessageHandler(ClassID_TerrainCollider, kTerrainChanged, &OnTerrainChangedMessage,
                                       kMessageParameterInt);
}

void RegisterClass_TerrainCollider()
{
    RegisterInitializeClassCallback(ClassID_TerrainCollider, &TerrainCollider::RegisterClass,
                                    &TerrainCollider::InitializeClass, nullptr, nullptr);
}

TerrainCollider::TerrainCollider(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

TerrainCollider::~TerrainCollider()
{
    // The heightmap must not keep an entry for a destroyed collider. Cleanup makes the same call,
    // even before the first AddCollider, so removal has to accept a collider that is not listed.
    Heightmap::RemoveCollider(*this);
}

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    // Field names, order and the alignment before them form the serialized layout; a renamed field
    // needs a name conversion like the one in InitializeClass.
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_EnableTreeColliders, "m_EnableTreeColliders");
}
const ObjectTransferRedirects<TerrainCollider> TerrainCollider::kTransferRedirects;

void TerrainCollider::MainThreadCleanup()
{
    Heightmap::RemoveCollider(*this);
    Super::MainThreadCleanup();
}

void TerrainCollider::SetIsTrigger(bool)
{
    WarningStringObject("TerrainColliders can no longer act as triggers since Ludra 5.0", GetInstanceID());
}

TerrainData* TerrainCollider::GetTerrainData() const
{
    return m_TerrainData;
}

void TerrainCollider::SetTerrainData(TerrainData* terrainData)
{
    // Setting the same data again rebuilds nothing. This also covers null on a new collider, whose
    // reference starts out null.
    if (PPtr<TerrainData>(terrainData) == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    Create(nullptr);
}

void TerrainCollider::Create(const Rigidbody* ignoreBody)
{
    // Everything old goes first, so each early return below leaves the collider without shape,
    // trees or heightmap entry.
    Cleanup();
    TerrainData* terrainData = m_TerrainData;
    ITerrainManager* terrains = GetITerrainManager();
    if (terrainData == nullptr || terrains == nullptr)
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    PxHeightField* field = terrains->Heightmap_GetPxHeightField(heightmap);
    if (field == nullptr)
        return;
    // 32766 stands for the full height.
    const Vector3f& scale = heightmap.GetScale();
    // The height scale turns integer samples into world units: with scale.y 10, a sample of 16383
    // gives 16383 * 10 / 32766 = 5.
    const PxHeightFieldGeometry geometry(field, 0, scale.y / Heightmap::kMaxHeight, scale.x, scale.z);
    FinalizeCreate(geometry, ignoreBody);
    if (m_Shape == nullptr)
        return;
    // Listed only once a shape exists; the heightmap then reaches this collider through
    // RebuildFromHeightmap, which runs Create again.
    heightmap.AddCollider(*this);
    if (m_EnableTreeColliders && IsWorldPlaying())
        CreateTrees();
}

void TerrainCollider::Cleanup()
{
    Super::Cleanup();
    CleanupTreeColliders();
    Heightmap::RemoveCollider(*this);
}

void TerrainCollider::CleanupTreeColliders()
{
    // A kit shut down first took its actors with it.
    if (PhysicsManager::GetDynamicsSDK() != nullptr)
    {
        for (PxRigidActor* actor : m_TreeActors)
        {
            // Grid cells without trees hold null. Releasing an actor also takes it out of its
            // scene and drops its shapes.
            if (actor != nullptr)
                actor->release();
        }
    }
    m_TreeActors.clear();
}

void TerrainCollider::GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const
{
    // Rotation and scale of the transform are left out on purpose: the height field stays aligned
    // with the world axes.
    frame.SetTR(transform.GetPosition(), Quaternionf::identity());
}

void TerrainCollider::FetchPoseFromTransform()
{
    Super::FetchPoseFromTransform();
    const Vector3f position = GetGameObject().QueryComponentTransform()->GetPosition();
    // With a NaN or infinite coordinate the tree actors keep their last pose.
    if (!IsFinitePosition(position))
        return;
    for (PxRigidActor* actor : m_TreeActors)
    {
        // The tree shapes' poses are local to the actor, so moving the actor moves all trees of
        // its cell.
        if (actor != nullptr)
            actor->setGlobalPose(PoseAt(position), true);
    }
}

void TerrainCollider::TransformChanged(int flags)
{
    Super::TransformChanged(flags);
    if (m_Shape != nullptr)
        FetchPoseFromTransform();
}

void TerrainCollider::OnTerrainChanged(int32_t flags)
{
    // An exact comparison, not a bit test: 257, which contains the 256 bit, leaves the collider as
    // it is.
    if (flags == TerrainData::kTerrainChangedWillBeDestroyed)
        Cleanup();
}

void TerrainCollider::CreateTrees()
{
    TerrainData* terrainData = m_TerrainData;
    ITerrainManager* terrains = GetITerrainManager();
    PxPhysics* physics = PhysicsManager::GetDynamicsSDK();
    PxScene* scene = PhysicsManager::GetDynamicsScene();
    if (terrainData == nullptr || terrains == nullptr || physics == nullptr || scene == nullptr || m_Shape == nullptr)
        return;
    TreeDatabase& trees = terrainData->GetTreeDatabase();
    const Vector3f size = terrains->Heightmap_GetSize(terrainData->GetHeightmap());
    std::vector<std::vector<TreePrototypeCollider>> prototypes;
    // When no prototype has a usable collider, no grid is made at all.
    if (!CollectPrototypeColliders(trees, prototypes))
        return;
    const std::vector<TreeInstance>& instances = trees.GetInstances();
    // In double: in float, 1 + 0.99999994 rounds to 2, and 64 trees would get four cells.
    const int side = std::max(0, int(std::sqrt(double(instances.size()) * 0.015625) + 0.99999994));
    // The side is rounded up: 64 trees give side 1 and one cell, 65 give side 2 and four cells,
    // none give side 0. The assignment overwrites pointers without releasing them, so the old grid
    // must be cleaned up first, as Create does.
    m_TreeActors.assign(size_t(side) * size_t(side), nullptr);
    if (m_TreeActors.empty())
        return;
    const Vector3f position = GetGameObject().QueryComponentTransform()->GetPosition();
    PxMaterial* material = GetPxMaterial();
    // Without a material of its own the collider borrows the first one the physics SDK lists.
    if (material == nullptr)
        physics->getMaterials(&material, 1);
    if (material == nullptr)
        return;
    const float last = float(m_TreeActors.size() - 1);
    for (const TreeInstance& tree : instances)
    {
        // Trees the data cannot place are left out.
        if (!IsFinitePosition(tree.position) || tree.index < 0 || size_t(tree.index) >= prototypes.size())
            continue;
        // Row from z, column from x: with side 2, x 0.9 and z 0.1 give 0 * 2 + 1 = cell 1. The
        // clamp comes before the conversion to an index, so a position of 1 or far beyond still
        // lands inside the grid: x and z of 1 give 6, cut to 3.
        const float cell = std::clamp(std::trunc(tree.position.z * float(side)) * float(side) +
                                          std::trunc(tree.position.x * float(side)),
                                      0.0f, last);
        PxRigidActor*& actor = m_TreeActors[size_t(cell)];
        if (actor == nullptr)
        {
            // Actors are made on a cell's first tree, at the terrain's position; a cell that gets
            // no tree stays null.
            actor = physics->createRigidStatic(PoseAt(position));
            if (actor == nullptr)
            {
                ErrorStringObject("Could not create tree colliders. Maybe there are more trees than PhysX can handle?",
                                  GetInstanceID());
                // All or nothing: one failure releases the actors already made. Returning at once
                // matters too, because the cleared grid leaves the actor reference dangling.
                CleanupTreeColliders();
                return;
            }
            scene->addActor(*actor);
        }
        // The width scale serves both x and z, so a tree's footprint is stretched evenly.
        const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
        for (const TreePrototypeCollider& entry : prototypes[size_t(tree.index)])
        {
            const Vector3f offset = entry.frame.GetPosition();
            // Tree positions are fractions of the terrain's size: x 0.5 on a terrain 100 wide is
            // 50. The collider's offset from the prefab root is added after scaling by the tree.
            const Vector3f local(tree.position.x * size.x + scale.x * offset.x,
                                 tree.position.y * size.y + scale.y * offset.y,
                                 tree.position.z * size.z + scale.z * offset.z);
            PxBoxGeometry box;
            PxSphereGeometry sphere;
            PxCapsuleGeometry capsule;
            const PxGeometry& geometry = TreeGeometry(entry, scale, box, sphere, capsule);
            PxShape* shape = actor->createShape(geometry, *material,
                                                PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE |
                                                    PxShapeFlag::eVISUALIZATION);
            if (shape == nullptr)
            {
                ErrorString("Could not create tree colliders. Maybe there are more Trees than PhysX can handle?");
                CleanupTreeColliders();
                return;
            }
            Quaternionf rotation;
            MatrixToQuaternion(entry.frame, rotation);
            PxTransform pose;
            pose.q = PxQuat{rotation.x, rotation.y, rotation.z, rotation.w};
            pose.p = PxVec3{local.x, local.y, local.z};
            shape->setLocalPose(pose);
            // Replaces the creation flags, so trees collide and answer queries just as the terrain
            // shape does.
            shape->setFlags(m_Shape->getFlags());
            // PhysX wants the rest offset below the contact offset, so the contact offset is set
            // first.
            shape->setContactOffset(m_Shape->getContactOffset());
            shape->setRestOffset(m_Shape->getRestOffset());
            // With the same user data, a hit on a tree resolves to the same owner as a hit on the
            // ground.
            shape->userData = m_Shape->userData;
            // Only the layer differs from the terrain's filter data: it comes from the prefab's
            // collider object, so trees can be filtered apart from the ground.
            shape->setSimulationFilterData(WithLayer(m_Shape->getSimulationFilterData(), entry.layer));
            shape->setQueryFilterData(WithLayer(m_Shape->getQueryFilterData(), entry.layer));
        }
    }
}
