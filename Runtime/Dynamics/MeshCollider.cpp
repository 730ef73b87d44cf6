/*
 * Gives a game object a collision shape made from a mesh, either convex or as a triangle mesh.
 * Setters, loading and transform changes lead to Create, which gets a kit mesh from
 * ExtractMeshGeometry and lets CreateShape build the shape or leave a setup error pending.
 * m_Shared tells who answers for that kit mesh: the Mesh when the shape can carry the scale, the
 * collider when a private copy was made. The flag describes the current shape's mesh, so code that
 * replaces a shape must use or save it before the next extraction overwrites it.
 */
#include "Runtime/Dynamics/MeshCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicsFlags.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Utilities/LogAssert.h"

// Invariants: the collider is in its mesh's user list while it holds a
// shape; a private kit mesh (m_Shared false) holds one reference of the
// collider's own besides the shape's, dropped with the shape; a pending
// setup error is in the manager's list only while there is no shape.

namespace
{
constexpr const char* kConcaveTrigger = "Triggers on concave MeshColliders are not supported";
constexpr const char* kConcaveMovingBody =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Ludra 5.\n"
    "If you want to use a non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";
constexpr const char* kConcaveTriggerSetup =
    "Non-convex MeshCollider cannot be used as a trigger in Ludra 5.\n"
    "If you want to use this mesh as a trigger you have to make the MeshCollider convex.";

void OnMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}

PxMeshScale MeshScaleOf(const Vector3f& scale)
{
    return PxMeshScale(PxVec3{scale.x, scale.y, scale.z}, PxQuat());
}

void* KitMeshOf(const PxShape& shape)
{
    PxConvexMeshGeometry convex;
    if (shape.getConvexMeshGeometry(convex))
        return convex.convexMesh;
    PxTriangleMeshGeometry triangles;
    if (shape.getTriangleMeshGeometry(triangles))
        return triangles.triangleMesh;
    return nullptr;
}

// The pointer has lost its type, so convex must say what the mesh really is; a wrong flag would
// call release through the wrong class.
void ReleaseKitMesh(void* mesh, bool convex)
{
    if (mesh == nullptr)
        return;
    if (convex)
        static_cast<PxConvexMesh*>(mesh)->release();
    else
        static_cast<PxTriangleMesh*>(mesh)->release();
}
}  // namespace

void MeshCollider::RegisterClass()
{
    RegisterObjectClass<MeshCollider>("MeshCollider", false);
}

void MeshCollider::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &OnMeshDeleted, 0);
}

void RegisterClass_MeshCollider()
{
    RegisterInitializeClassCallback(ClassID_MeshCollider, &MeshCollider::RegisterClass, &MeshCollider::InitializeClass,
                                    nullptr, nullptr);
}

MeshCollider::MeshCollider(MemLabelId label, ObjectCreationMode mode)
    : Collider(label, mode), m_MeshNode(this), m_SetupError(this)
{
}

MeshCollider::~MeshCollider()
{
    // Cleanup has to run here: once the base destructor is reached, this override and m_Shared are
    // gone.
    MeshCollider::Cleanup();
    m_MeshNode.RemoveFromList();
    m_SetupError.node.RemoveFromList();
}

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Convex, "m_Convex", kSimpleEditorMask);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh", kSimpleEditorMask);
}
const ObjectTransferRedirects<MeshCollider> MeshCollider::kTransferRedirects;

void MeshCollider::MainThreadCleanup()
{
    m_MeshNode.RemoveFromList();
    m_SetupError.node.RemoveFromList();
    Super::MainThreadCleanup();
}

void MeshCollider::Reset()
{
    Super::Reset();
    // A collider added beside a mesh filter takes the filter's mesh.
    if (GetGameObjectPtr() != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        if (const MeshFilter* filter = GetGameObject().QueryComponent<MeshFilter>())
            SetSharedMesh(filter->GetSharedMesh());
    }
    m_Convex = false;
}

void MeshCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading writes the fields directly, so an existing shape may no longer match them.
    // SetSharedMesh can be given m_Mesh itself because it compares with m_CreatedMesh, the mesh of
    // the last Create; if SetConvex has just rebuilt the shape, it finds them equal and does
    // nothing.
    if (m_Shape != nullptr && (m_Shape->getGeometryType() == PxGeometryType::eCONVEXMESH) != m_Convex)
        SetConvex(m_Convex);
    if (m_Shape != nullptr)
        SetSharedMesh(m_Mesh);
    Super::AwakeFromLoad(mode);
}

// The Create of these setters waits for the collider to be enabled too: a
// disabled collider holds no shape.
void MeshCollider::SetConvex(bool convex)
{
    // A trigger has to be convex, and SetIsTrigger keeps the same rule from its side. Turn convex
    // on before the trigger, and the trigger off before convex.
    if (m_IsTrigger && !convex)
    {
        ErrorStringObject(kConcaveTrigger, GetInstanceID());
        return;
    }
    m_Convex = convex;
    if (IsActive() && m_Enabled)
        Create(nullptr);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    if (mesh.GetInstanceID() == m_CreatedMesh)
        return;
    m_Mesh = mesh;
    if (IsActive() && m_Enabled)
        Create(nullptr);
}

void MeshCollider::SetIsTrigger(bool trigger)
{
    if (trigger && !m_Convex)
    {
        ErrorStringObject(kConcaveTrigger, GetInstanceID());
        return;
    }
    Super::SetIsTrigger(trigger);
}

namespace
{
// The kit scales a mesh only along its own axes and by positive factors: a
// shear, a rotation within the scale or a mirror has to be baked into a copy.
bool ScaleBakingRequired(const Matrix4x4f& matrix, int type)
{
    if ((type & kCookNonUniformScale) == 0)
        return false;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // A diagonal of (2,1,1) with zeros elsewhere needs no baking. A diagonal of (2,−1,1)
            // is a mirror and an off-diagonal 0.5 a shear or rotation, and both need it;
            // off-diagonal values up to 0.01 are ignored.
            const float value = matrix.Get(row, column);
            if (row != column ? std::fabs(value) > 0.01f : value < 0)
                return true;
        }
    }
    return false;
}
}  // namespace

bool MeshCollider::IsScaleBakingRequired() const
{
    Matrix4x4f matrix;
    const int type = GetGameObject().QueryComponentTransform()->CalculateTransformMatrixScaleDelta(matrix);
    return ScaleBakingRequired(matrix, type);
}

// Gives null for no mesh, an empty one or one that yields no kit mesh. After success the caller
// must heed m_Shared: a private mesh comes with a reference that the collider has to release.
void* MeshCollider::ExtractMeshGeometry(Vector3f& scale)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return nullptr;
    Matrix4x4f matrix;
    const int type = GetGameObject().QueryComponentTransform()->CalculateTransformMatrixScaleDelta(matrix);
    if (!ScaleBakingRequired(matrix, type) && !mesh->IsCollisionDataStale())
    {
        m_Shared = true;
        scale = Vector3f(matrix.m_Data[0], matrix.m_Data[5], matrix.m_Data[10]);
        return m_Convex ? static_cast<void*>(mesh->GetSharedPxConvexMesh()) : static_cast<void*>(mesh->GetSharedPxMesh());
    }
    m_Shared = false;
    // The copy is made with the matrix, so its vertices already contain the scale; giving it to
    // the shape as well would apply it twice.
    scale = Vector3f(1, 1, 1);
    return CreatePxMeshFromLudraMesh(*mesh, m_Convex, matrix, type);
}

void MeshCollider::Create(const Rigidbody* ignoreBody)
{
    // This must come before ExtractMeshGeometry: Cleanup reads m_Shared to decide about the old
    // kit mesh, and the extraction sets it for the new one.
    if (m_Shape != nullptr)
        Cleanup();
    // Noted even when no shape follows, so SetSharedMesh with the same mesh does not try again.
    m_CreatedMesh = m_Mesh.GetInstanceID();
    Vector3f scale;
    void* kitMesh = ExtractMeshGeometry(scale);
    if (kitMesh == nullptr)
        return;
    m_MeshNode.RemoveFromList();
    static_cast<Mesh*>(m_Mesh)->AddObjectUser(m_MeshNode);
    CreateShape(kitMesh, ignoreBody, scale);
    // A private mesh no shape took is ours alone.
    if (m_Shape == nullptr && !m_Shared)
        ReleaseKitMesh(kitMesh, m_Convex);
}

void MeshCollider::CreateShape(void* kitMesh, const Rigidbody* ignoreBody, const Vector3f& scale)
{
    m_SetupError.node.RemoveFromList();
    if (m_Convex)
    {
        FinalizeCreate(PxConvexMeshGeometry(static_cast<PxConvexMesh*>(kitMesh), MeshScaleOf(scale)), ignoreBody);
        return;
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const Rigidbody* body = FindNewAttachedRigidbody(ignoreBody);
    const char* error = nullptr;
    // A triangle mesh is accepted with no body or a kinematic one, and not as a trigger. When both
    // rules are broken, the moving body is the one reported.
    if (body != nullptr && !body->GetIsKinematic())
        error = kConcaveMovingBody;
    else if (m_IsTrigger)
        error = kConcaveTriggerSetup;
    if (error != nullptr)
    {
        // The error is queued and not logged here, so a later CreateShape or Cleanup can still
        // withdraw it. Returning without a shape makes Create release a private mesh.
        m_SetupError.text = error;
        if (manager != nullptr)
            manager->AddSetupError(m_SetupError);
        return;
    }
    FinalizeCreate(PxTriangleMeshGeometry(static_cast<PxTriangleMesh*>(kitMesh), MeshScaleOf(scale)), ignoreBody);
}

void MeshCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    // Flag and mesh of the current shape are saved first, because ExtractMeshGeometry overwrites
    // m_Shared.
    const bool wasShared = m_Shared;
    void* oldMesh = KitMeshOf(*m_Shape);
    Vector3f scale;
    void* kitMesh = ExtractMeshGeometry(scale);
    if (kitMesh == nullptr)
    {
        // The shape keeps its old mesh, so the old flag must come back; otherwise a later Cleanup
        // could release a shared mesh or leak a private one.
        m_Shared = wasShared;
        WarningStringObject("Setting scale failed, ignoring request. Please check all scaling axes are non-zero.",
                            GetInstanceID());
        return;
    }
    // The shape stays and gets new geometry. Reading the present geometry into a local first keeps
    // its settings other than mesh and scale.
    PxConvexMeshGeometry convex;
    PxTriangleMeshGeometry triangles;
    if (m_Shape->getConvexMeshGeometry(convex))
    {
        convex.convexMesh = static_cast<PxConvexMesh*>(kitMesh);
        convex.scale = MeshScaleOf(scale);
        m_Shape->setGeometry(convex);
    }
    else if (m_Shape->getTriangleMeshGeometry(triangles))
    {
        triangles.triangleMesh = static_cast<PxTriangleMesh*>(kitMesh);
        triangles.scale = MeshScaleOf(scale);
        m_Shape->setGeometry(triangles);
    }
    // The replaced private mesh goes: only its shape held it besides us.
    if (!wasShared && oldMesh != kitMesh)
        ReleaseKitMesh(oldMesh, m_Shape->getGeometryType() == PxGeometryType::eCONVEXMESH);
}

void MeshCollider::Cleanup()
{
    m_MeshNode.RemoveFromList();
    m_SetupError.node.RemoveFromList();
    if (m_Shape == nullptr || PhysicsManager::GetDynamicsSDK() == nullptr)
    {
        Super::Cleanup();
        return;
    }
    // Both values come from the shape, so they are read before Super::Cleanup drops it. m_Convex
    // would not do: SetConvex changes it before Create calls Cleanup, and on a switch from convex
    // to concave the old mesh must still be released as convex.
    void* kitMesh = KitMeshOf(*m_Shape);
    const bool convex = m_Shape->getGeometryType() == PxGeometryType::eCONVEXMESH;
    Super::Cleanup();
    if (!m_Shared)
        ReleaseKitMesh(kitMesh, convex);
}

void MeshCollider::TransformChanged(int flags)
{
    Super::TransformChanged(flags);
    // The shape may be missing because of the transform, such as a scale that gave no kit mesh, so
    // a change is a reason to try Create again.
    if (m_Shape == nullptr)
    {
        if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
            Create(nullptr);
        return;
    }
    RefreshShapeAfterTransformChange(flags);
}

std::string MeshCollider::GetMeshDescription() const
{
    const Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
        return "Mesh asset path \"\" Mesh name \"\"";
    return GetMeshAssetPathDescriptive(*mesh) + " " + GetMeshNameDescriptive(*mesh);
}

std::string SetupErrorMeshDescription(Object& object)
{
    // The cast below is valid only for a mesh collider; other objects get an empty description.
    if (!object.IsDerivedFrom(ClassID_MeshCollider))
        return std::string();
    return static_cast<MeshCollider&>(object).GetMeshDescription();
}
