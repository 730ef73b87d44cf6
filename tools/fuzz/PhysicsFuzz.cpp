// Feeds arbitrary bytes to the 3D physics readers: a mesh's stored form (its
// baked collision bytes go through the kit's checked reader), then the stored
// forms of a rigid body, a constant force and a mesh collider on that mesh,
// each bounded by its consistency check; the three join one game object over
// a static floor, followed by a hinge, a fixed, a spring, a character and a
// configurable joint (the hinge bound to a second body, the others to the
// world), a character controller on a game object of its own that moves
// into them at every step, two wheels of the first body from one stored
// wheel collider, and a cloth on a skinned renderer of the fuzzed mesh whose
// sphere collider sits under the body; the scene steps 10 times with
// interpolation, each step with a cloth exchange and clothing step.
// Input: a selector byte (bit 0: byte-swapping readers), then up to twelve
// parts, each a 16-bit
// little-endian length and its bytes; missing parts leave the defaults.
// Seeds: MeshColliderTest.DISABLED_WriteFuzzSeeds.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "tools/fuzz/Support/FuzzScene.h"

namespace
{
PhysicsManager* gManager = nullptr;

template <class T>
void Attach(GameObject& go, T& component)
{
    GameObject::AddComponentInternal(go, component);
    go.SetSupportedMessagesDirty();
    component.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterModuleClasses_Physics();
    RegisterClass_Mesh();
    RegisterClass_Renderer();
    RegisterClass_SkinnedMeshRenderer();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    InitializePhysicsModule();
    gManager = fuzz::Make<PhysicsManager>();
    SetManagerPtrInContext(ManagerContext::kPhysicsManager, gManager);
    gManager->AwakeFromLoad(kDefaultAwakeFromLoad);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool swap = (data[0] & 1) != 0;
    const uint8_t* cursor = data + 1;
    const uint8_t* end = data + size;
    const fuzz::Part meshPart = fuzz::NextPart(cursor, end);
    const fuzz::Part bodyPart = fuzz::NextPart(cursor, end);
    const fuzz::Part forcePart = fuzz::NextPart(cursor, end);
    const fuzz::Part colliderPart = fuzz::NextPart(cursor, end);

    Mesh* mesh = fuzz::Make<Mesh>();
    if (meshPart.size > 0)
    {
        if (swap)
            ReadStreamedFromMemory<true>(meshPart.data, meshPart.size, [&](auto& read) { mesh->Transfer(read); });
        else
            ReadStreamedFromMemory<false>(meshPart.data, meshPart.size, [&](auto& read) { mesh->Transfer(read); });
    }

    GameObject& floorObject = fuzz::NewObject(Vector3f(0, -1, 0));
    auto* floor = fuzz::Make<BoxCollider>();
    floor->Reset();
    Attach(floorObject, *floor);
    floor->SetSize(Vector3f(20, 1, 20));

    GameObject& go = fuzz::NewObject(Vector3f(0, 2, 0));
    auto* body = fuzz::Make<Rigidbody>();
    body->Reset();
    fuzz::ReadPart(*body, bodyPart, swap);
    Attach(go, *body);
    auto* force = fuzz::Make<ConstantForce>();
    force->Reset();
    fuzz::ReadPart(*force, forcePart, swap);
    Attach(go, *force);
    auto* collider = fuzz::Make<MeshCollider>();
    collider->Reset();
    fuzz::ReadPart(*collider, colliderPart, swap);
    // The stored mesh reference names nothing here: the fuzzed mesh instead.
    collider->SetSharedMesh(PPtr<Mesh>(mesh));
    Attach(go, *collider);

    GameObject& otherObject = fuzz::NewObject(Vector3f(0, 4, 0));
    auto* other = fuzz::Make<Rigidbody>();
    other->Reset();
    Attach(otherObject, *other);
    // Stored connected bodies name nothing here: the second body or the world.
    auto joint = [&](auto* made, Rigidbody* connected) {
        made->Reset();
        fuzz::ReadPart(*made, fuzz::NextPart(cursor, end), swap);
        Attach(go, *made);
        made->SetConnectedBody(connected);
    };
    joint(fuzz::Make<HingeJoint>(), other);
    joint(fuzz::Make<FixedJoint>(), nullptr);
    joint(fuzz::Make<SpringJoint>(), nullptr);
    joint(fuzz::Make<CharacterJoint>(), nullptr);
    joint(fuzz::Make<ConfigurableJoint>(), nullptr);

    GameObject& walkerObject = fuzz::NewObject(Vector3f(-2, 1, 0));
    auto* walker = fuzz::Make<CharacterController>();
    walker->Reset();
    fuzz::ReadPart(*walker, fuzz::NextPart(cursor, end), swap);
    Attach(walkerObject, *walker);

    const fuzz::Part wheelPart = fuzz::NextPart(cursor, end);
    for (float side : {-1.0f, 1.0f})
    {
        auto* wheel = fuzz::Make<WheelCollider>();
        wheel->Reset();
        fuzz::ReadPart(*wheel, wheelPart, swap);
        Attach(go, *wheel);
        wheel->SetCenter(wheel->GetCenter() + Vector3f(side, 0, 0));
    }

    // Stored collider references name nothing here: the one sphere instead.
    GameObject& ballObject = fuzz::NewObject(Vector3f(3, 0, 0));
    auto* ball = fuzz::Make<SphereCollider>();
    ball->Reset();
    Attach(ballObject, *ball);
    GameObject& clothObject = fuzz::NewObject(Vector3f(3, 1, 0));
    auto* skin = fuzz::Make<SkinnedMeshRenderer>();
    Attach(clothObject, *skin);
    skin->SetMesh(PPtr<Mesh>(mesh));
    auto* cloth = fuzz::Make<Ludra::Cloth>();
    cloth->Reset();
    fuzz::ReadPart(*cloth, fuzz::NextPart(cursor, end), swap);
    cloth->SetSphereColliders({{PPtr<SphereCollider>(ball), PPtr<SphereCollider>()}});
    cloth->SetCapsuleColliders({});
    Attach(clothObject, *cloth);
    dynamic_array<SkinnedMeshRenderer*> skins;
    skins.push_back(skin);

    for (int i = 0; i < 10; ++i)
    {
        if (force->IsActiveAndEnabled())
            force->FixedUpdate();
        walker->Move(Vector3f(0.3f, -0.1f, 0.05f));
        gManager->Step(0.02f);
        gManager->Interpolate(0.02 * i + 0.01, 0.02 * i, 0.02f);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, skins);
        if (PxScene* clothing = gManager->GetClothingScene())
            gManager->SimulateClothingScene(*clothing, 0.02f);
    }
    DestroyObjectHighLevel(&go);
    DestroyObjectHighLevel(&otherObject);
    DestroyObjectHighLevel(&walkerObject);
    DestroyObjectHighLevel(&clothObject);
    DestroyObjectHighLevel(&ballObject);
    gManager->UpdateCloths();
    DestroyObjectHighLevel(&floorObject);
    DestroySingleObject(mesh);
    return 0;
}
