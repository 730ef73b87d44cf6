// Feeds arbitrary bytes to the 2D physics readers: the stored forms of the
// settings, a material, a rigid body and the four colliders, each bounded by
// its consistency check; the colliders join the body's game object over an
// edge floor. Then the five joints (to a second body), the constant force
// and the four effectors, each on a box of its own that is used by it; the
// world steps 10 times with interpolation and a few queries. Input: a
// selector byte (bit 0: byte-swapping readers), then seventeen parts, each
// a 16-bit little-endian length and its bytes (missing ones read nothing).
// Seeds: Collider2DTest.DISABLED_WriteFuzzSeeds.
#include <algorithm>
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Physics2D/AreaEffector2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PlatformEffector2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SurfaceEffector2D.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzScene.h"

namespace
{
Physics2DSettings* gSettings = nullptr;

// A joint read from its part, tied to the other body.
template <class T>
void AttachJoint(GameObject& go, Rigidbody2D& other, const fuzz::Part& part, bool swap)
{
    T* joint = fuzz::Make<T>();
    joint->Reset();
    fuzz::ReadPart(*joint, part, swap);
    joint->SetConnectedRigidBody(&other);
    GameObject::AddComponentInternal(go, *joint);
    joint->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// An effector read from its part on a box of its own that it acts through.
template <class T>
GameObject& EffectorBox(const Vector3f& at, const fuzz::Part& part, bool swap)
{
    GameObject& go = fuzz::NewObject(at);
    fuzz::Attach<T>(go, part, swap);
    BoxCollider2D& box = fuzz::Attach<BoxCollider2D>(go, fuzz::Part(), false);
    box.SetSize(Vector2f(3, 3));
    box.SetIsTrigger(T::kClassID != ClassID_PlatformEffector2D && T::kClassID != ClassID_SurfaceEffector2D);
    box.SetUsedByEffector(true);
    return go;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterModuleClasses_Physics2D();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    InitializeModule_Physics2D();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    gSettings = fuzz::Make<Physics2DSettings>();
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, gSettings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool swap = (data[0] & 1) != 0;
    const uint8_t* cursor = data + 1;
    const uint8_t* end = data + size;
    fuzz::Part parts[17];
    for (fuzz::Part& part : parts)
        part = fuzz::NextPart(cursor, end);

    gSettings->Reset();
    fuzz::ReadPart(*gSettings, parts[0], swap);
    gSettings->AwakeFromLoad(kDidLoadFromDisk);
    PhysicsMaterial2D* material = fuzz::Make<PhysicsMaterial2D>();
    material->Reset();
    fuzz::ReadPart(*material, parts[1], swap);
    gSettings->SetDefaultMaterial(PPtr<PhysicsMaterial2D>(material));

    GameObject& floorObject = fuzz::NewObject(Vector3f(0, 0, 0));
    fuzz::Attach<EdgeCollider2D>(floorObject, fuzz::Part(), false);

    GameObject& go = fuzz::NewObject(Vector3f(0, 2, 0));
    fuzz::Attach<Rigidbody2D>(go, parts[2], swap);
    fuzz::Attach<BoxCollider2D>(go, parts[3], swap);
    fuzz::Attach<CircleCollider2D>(go, parts[4], swap);
    fuzz::Attach<EdgeCollider2D>(go, parts[5], swap);
    fuzz::Attach<PolygonCollider2D>(go, parts[6], swap);

    GameObject& other = fuzz::NewObject(Vector3f(1, 2.5f, 0));
    Rigidbody2D& otherBody = fuzz::Attach<Rigidbody2D>(other, fuzz::Part(), false);
    fuzz::Attach<CircleCollider2D>(other, fuzz::Part(), false);
    AttachJoint<DistanceJoint2D>(go, otherBody, parts[7], swap);
    AttachJoint<SpringJoint2D>(go, otherBody, parts[8], swap);
    AttachJoint<HingeJoint2D>(go, otherBody, parts[9], swap);
    AttachJoint<SliderJoint2D>(go, otherBody, parts[10], swap);
    AttachJoint<WheelJoint2D>(go, otherBody, parts[11], swap);
    fuzz::Attach<ConstantForce2D>(go, parts[12], swap);
    GameObject* effectors[] = {&EffectorBox<AreaEffector2D>(Vector3f(0, 2, 0), parts[13], swap),
                               &EffectorBox<PointEffector2D>(Vector3f(1, 2, 0), parts[14], swap),
                               &EffectorBox<SurfaceEffector2D>(Vector3f(-1, 0.5f, 0), parts[15], swap),
                               &EffectorBox<PlatformEffector2D>(Vector3f(0, 1, 0), parts[16], swap)};

    Physics2DManager& manager = *GetPhysicsManager2D();
    // Stored iteration counts have no upper bound: a huge one makes a step
    // take minutes, which says nothing of the readers; such settings are
    // read and queried but not stepped.
    const bool stepped = gSettings->GetVelocityIterations() <= 64 && gSettings->GetPositionIterations() <= 64;
    for (int i = 0; stepped && i < 10; ++i)
    {
        manager.Step(0.02f);
        manager.Interpolate(0.02 * i + 0.01, 0.02 * i, 0.02f);
    }
    dynamic_array<RaycastHit2D> hits;
    manager.RaycastAll(Vector2f(-5, 1), Vector2f(1, 0), 10, -1, -INFINITY, INFINITY, hits);
    manager.GetRayIntersectionAll(Vector3f(0, 1, -10), Vector3f(0, 0, 1), INFINITY, -1, hits);
    manager.OverlapPoint(Vector2f(0, 1), -1, -INFINITY, INFINITY);

    for (GameObject* effector : effectors)
        DestroyObjectHighLevel(effector);
    DestroyObjectHighLevel(&other);
    DestroyObjectHighLevel(&go);
    DestroyObjectHighLevel(&floorObject);
    gSettings->SetDefaultMaterial(PPtr<PhysicsMaterial2D>());
    DestroySingleObject(material);
    return 0;
}
