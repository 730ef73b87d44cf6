// Feeds arbitrary bytes to the stored forms of the legacy particle
// components. The first byte picks what the game object carries: bit 0 an
// animator, bit 1 the mesh emitter in place of the ellipsoid one (bit 4 picks
// its stand-in mesh: a strip with degenerate triangles, else a list), bit 2 a
// world collider, bit 3 a renderer; the top bit the byte-swapping reader.
// The forms follow in that order (emitter, animator, collider, renderer),
// each but the last after its two-byte length. The object is updated for ten
// frames with a floor to bounce off, and its renderer draws on the recording
// device after each.
#include <algorithm>
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticlesLegacy/MeshParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
// The byte order is known only at run time, but the reader takes it as a template argument, so
// both instantiations are spelled out. The generic lambda lets the object's Transfer accept
// whichever reader results.
template <class T>
void Read(T& object, bool swap, const uint8_t* data, size_t size)
{
    if (swap)
        ReadStreamedFromMemory<true>(data, size, [&](auto& read) { object.Transfer(read); });
    else
        ReadStreamedFromMemory<false>(data, size, [&](auto& read) { object.Transfer(read); });
}

// The cast to T holds because the class ID asked for is T's own.
template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// Everything below y = 0 is floor.
class FloorCaster : public IRaycast
{
public:
    // Only the single-hit Raycast below finds the floor. The other queries report no hit, and the
    // batch one returns 0 without touching its results.
    Ludra::GameObject* RaycastGameObject(const Ray&, float, uint32_t) override { return nullptr; }
    int BatchIntersect(const dynamic_array<BatchedRaycast>&, dynamic_array<BatchedRaycastResult>&, uint32_t,
                       bool) override
    {
        return 0;
    }
    // Solves for where the ray crosses y = 0. From height 0.5 with direction y = -0.5 the factor
    // is 0.5 / 0.5 = 1, so the ray hits if maxDistance is at least 1. The mask argument is
    // ignored.
    bool Raycast(const Ray& ray, float maxDistance, int, RaycastHit& hit) override
    {
        const float down = -ray.GetDirection().y;
        const float height = ray.GetOrigin().y;
        // Written as negated comparisons so that a NaN height, direction or distance counts as a
        // miss. Level and rising rays leave here too, which keeps the division by down below from
        // dividing by zero, as do rays that start under the floor.
        if (!(down > 0.0f) || !(height >= 0.0f) || !(height <= down * maxDistance))
            return false;
        hit = RaycastHit{};
        hit.point = ray.GetOrigin() + ray.GetDirection() * (height / down);
        hit.normal = Vector3f(0.0f, 1.0f, 0.0f);
        return true;
    }
    void RaycastAll(const Ray&, float, int, dynamic_array<RaycastHit>&) override {}
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }
};

FloorCaster gFloor;
ChannelAssigns gChannels;
// Both meshes are made once at start-up and shared by every input, so no run destroys them.
Mesh* gStrip = nullptr;
Mesh* gList = nullptr;

// The next form: its two-byte length first unless it is the last one.
bool NextForm(const uint8_t*& at, const uint8_t* end, bool last, const uint8_t*& form, size_t& formSize)
{
    // The last form takes all the bytes left, possibly none.
    form = at;
    formSize = size_t(end - at);
    if (last)
        return true;
    if (end - at < 2)
        return false;
    // The length is little-endian and is cut to what remains. With 7 bytes left that begin 03 00,
    // the form is the next 3 bytes and at moves on by 5, leaving 2. A length past the end uses up
    // the input, so a following form is empty if it is the last and fails otherwise.
    formSize = std::min<size_t>(size_t(at[0]) | size_t(at[1]) << 8, size_t(end - at - 2));
    form = at + 2;
    at = form + formSize;
    return true;
}

Mesh* MakeMesh(const uint16_t* indices, uint32_t count, GfxPrimitiveType topology)
{
    const Vector3f corners[4] = {{-1, 0, -1}, {1, 0, -1}, {-1, 1, 1}, {1, 1, 1}};
    const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}};
    Mesh* mesh = Produce<Mesh>();
    mesh->SetVertices(corners, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetIndices(indices, count, 0, topology);
    return mesh;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    InstallParticlesLegacyModule();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterMeshClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    // The floor is a global because the interface keeps being used by later inputs.
    SetRaycastInterface(&gFloor);
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    device->SetCallLogging(false);
    device->SetDrawKeeping(false);
    gChannels.Bind(kShaderChannelVertex, kVertexCompVertex);
    gChannels.Bind(kShaderChannelNormal, kVertexCompNormal);
    gChannels.Bind(kShaderChannelColor, kVertexCompColor);
    gChannels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    // As a strip these indices give the triangles 0-0-1, 0-1-2, 1-2-2 and 2-2-3, of which only
    // 0-1-2 has any area. The list gives two real triangles, 0-1-2 and 2-1-3.
    const uint16_t strip[6] = {0, 0, 1, 2, 2, 3};
    const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    // Producing a mesh needs its class registered and initialized, so this comes after the
    // registration calls.
    gStrip = MakeMesh(strip, 6, kPrimitiveTriangleStrip);
    gList = MakeMesh(list, 6, kPrimitiveTriangles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const uint8_t flags = data[0];
    const bool swap = (flags & 0x80) != 0;
    const bool withAnimator = (flags & 1) != 0, fromMesh = (flags & 2) != 0, withCollider = (flags & 4) != 0,
               withRenderer = (flags & 8) != 0;
    // The emitter is always there, so the count runs from 1 to 4, the size of the arrays below.
    // Flags 0x05 give three forms: emitter, animator, and a collider that takes the rest.
    const int forms = 1 + int(withAnimator) + int(withCollider) + int(withRenderer);
    const uint8_t* at = data + 1;
    const uint8_t* const end = data + size;
    const uint8_t* form[4];
    size_t formSize[4];
    // All forms are cut out before any object is made, so a truncated input returns with nothing
    // to destroy.
    for (int i = 0; i < forms; ++i)
        if (!NextForm(at, end, i == forms - 1, form[i], formSize[i]))
            return 0;

    GameObject* go = Produce<GameObject>();
    Transform* transform = Produce<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    // Starts above the floor, since Raycast reports no hit for a ray whose origin is below y = 0.
    transform->SetPosition(Vector3f(0.0f, 0.5f, 0.0f));
    ParticleEmitter* emitter = nullptr;
    if (fromMesh)
    {
        auto* mesh = Produce<MeshParticleEmitter>();
        Read(*mesh, swap, form[0], formSize[0]);
        // Stored references name nothing here: one of the stand-ins.
        mesh->MeshReference() = PPtr<Mesh>((flags & 0x10) != 0 ? gStrip : gList);
        emitter = mesh;
    }
    else
    {
        auto* ellipsoid = Produce<EllipsoidParticleEmitter>();
        Read(*ellipsoid, swap, form[0], formSize[0]);
        emitter = ellipsoid;
    }
    go->AddComponentInternal(emitter);
    // Slot 0 was the emitter's. The optional blocks below must keep the order animator, collider,
    // renderer, as next moves on only for those present.
    int next = 1;
    if (withAnimator)
    {
        auto* animator = Produce<ParticleAnimator>();
        Read(*animator, swap, form[next], formSize[next]);
        ++next;
        go->AddComponentInternal(animator);
    }
    if (withCollider)
    {
        auto* collider = Produce<WorldParticleCollider>();
        Read(*collider, swap, form[next], formSize[next]);
        ++next;
        go->AddComponentInternal(collider);
    }
    ParticleRenderer* renderer = nullptr;
    if (withRenderer)
    {
        renderer = Produce<ParticleRenderer>();
        Read(*renderer, swap, form[next], formSize[next]);
        // The fields come straight from the input, so they are checked before the renderer is
        // attached, awoken or drawn.
        renderer->CheckConsistency();
        go->AddComponentInternal(renderer);
    }
    // Activation waits until all the chosen components are attached.
    go->Activate();
    emitter->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (renderer != nullptr)
        renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Ten steps of 0.02 make 0.2 seconds of simulated time. The bounds are asked for only to run
    // their computation, and the result is dropped.
    for (int frame = 0; frame < 10; ++frame)
    {
        emitter->UpdateParticleSystem(0.02f);
        if (renderer != nullptr)
        {
            renderer->GetWorldAABB();
            renderer->Render(0, gChannels);
        }
    }
    // The components are not destroyed one by one; this call on their game object is the only
    // teardown.
    DestroyObjectHighLevel(go);
    return 0;
}
