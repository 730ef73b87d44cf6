// Feeds arbitrary bytes to the stored form of one particle module or of a
// whole particle system (chosen by the first byte, whose top bit picks the
// byte-swapping reader), applies the checks, then runs one emission step and
// one update of every module over a 64-particle store with the module read;
// a whole system is played on a game object for ten frames instead, and a
// system with a renderer read from the input as well is also simulated to a
// time and drawn on the recording device (the renderer's bytes first, after
// their two-byte length). The collision module collides the store with a
// floor plane and, as world collision, with walls that a stand-in ray caster
// puts half way along the rays of the layers it is asked for.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Wind/WindZone.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
// One input's set of particle modules, built fresh for each module test. ReadOne fills a single
// member from the bytes and the rest stay as constructed, so the module that was read runs beside
// default neighbours. ro is the state that the seeding, start and most update calls take alongside
// the module.
struct Modules
{
    ParticleSystemReadOnlyState ro;
    InitialModule initial;
    ShapeModule shape;
    EmissionModule emission;
    SizeModule size;
    RotationModule rotation;
    ColorModule color;
    UVModule uv;
    VelocityModule velocity;
    ForceModule force;
    ExternalForcesModule external;
    ClampVelocityModule clamp;
    SizeBySpeedModule sizeBySpeed;
    RotationBySpeedModule rotationBySpeed;
    ColorBySpeedModule colorBySpeed;
    CollisionModule collision;
};

// Every ray of non-zero length hits a wall half way, facing back along it.
class WallRaycast : public IRaycast
{
public:
    GameObject* RaycastGameObject(const Ray&, float, uint32_t) override { return nullptr; }
    // Only this batch query reports hits; the single-ray overrides below answer with nothing. The
    // value returned is the size of the whole results array, which equals the hits added here when
    // the caller passes it in empty.
    int BatchIntersect(const dynamic_array<BatchedRaycast>& rays, dynamic_array<BatchedRaycastResult>& results,
                       uint32_t layerMask, bool) override
    {
        for (size_t r = 0; r < rays.size(); ++r)
        {
            const Vector3f d = rays[r].end - rays[r].start;
            const float length = Magnitude(d);
            // Written as a negated comparison so that a NaN length is skipped along with zero,
            // which keeps the division below from dividing by zero. The mask is tested against the
            // ray's index rather than a real layer: ray 33 hits only if bit 1 is set, so a partial
            // mask gives a mix of hits and misses.
            if (!(length > 0.0f) || (layerMask & (1u << (r & 31))) == 0)
                continue;
            // A ray from (0, 0, 0) to (0, -4, 0) hits at (0, -2, 0) with the unit normal (0, 1,
            // 0). The last two numbers vary with the index and are never zero: ray 5 gets 3 and 2.
            results.push_back(BatchedRaycastResult{int32_t(r), rays[r].start + d * 0.5f, -d / length,
                                                   int32_t(r % 3) + 1, int32_t(r % 2) + 1});
        }
        return int(results.size());
    }
    bool Raycast(const Ray&, float, int, RaycastHit&) override { return false; }
    void RaycastAll(const Ray&, float, int, dynamic_array<RaycastHit>&) override {}
    GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }
};
// Has static lifetime because its address is handed to SetRaycastInterface once and is used for
// every input after that.
WallRaycast gWall;

// The byte order is a template argument here since it selects the reader's type, which is also why
// the lambda takes its reader as auto.
template <bool kSwap, class T>
void Read(T& object, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { object.Transfer(read); });
}

// Turns the run-time flag into the compile-time one. Read<true> and Read<false> can only mean the
// overload above, as this one expects a type as its first template argument.
template <class T>
void Read(T& object, bool swap, const uint8_t* data, size_t size)
{
    if (swap)
        Read<true>(object, data, size);
    else
        Read<false>(object, data, size);
}

// Selector values run from 0 to 17. The ones for a whole system, 15 and 16, are handled before
// ReadOne is called, which leaves 14 as the only value that reaches its default case.
constexpr int kCollision = 17;

// Where a module has a consistency check, it must come straight after the read, before any other
// code uses the values. A new case also needs the modulus in LLVMFuzzerTestOneInput raised, or it
// is never selected.
void ReadOne(Modules& m, int which, bool swap, const uint8_t* data, size_t size)
{
    switch (which)
    {
        case 0: Read(m.ro, swap, data, size); break;
        case 1: Read(m.initial, swap, data, size); m.initial.CheckConsistency(); break;
        case 2: Read(m.shape, swap, data, size); m.shape.CheckConsistency(); break;
        case 3: Read(m.emission, swap, data, size); m.emission.CheckConsistency(); break;
        case 4: Read(m.size, swap, data, size); break;
        case 5: Read(m.rotation, swap, data, size); break;
        case 6: Read(m.color, swap, data, size); break;
        case 7: Read(m.uv, swap, data, size); m.uv.CheckConsistency(); break;
        case 8: Read(m.velocity, swap, data, size); break;
        case 9: Read(m.force, swap, data, size); break;
        case 10: Read(m.external, swap, data, size); break;
        case 11: Read(m.clamp, swap, data, size); m.clamp.CheckConsistency(); break;
        case 12: Read(m.sizeBySpeed, swap, data, size); m.sizeBySpeed.CheckConsistency(); break;
        case 13: Read(m.rotationBySpeed, swap, data, size); m.rotationBySpeed.CheckConsistency(); break;
        case kCollision: Read(m.collision, swap, data, size); m.collision.CheckConsistency(); break;
        default: Read(m.colorBySpeed, swap, data, size); m.colorBySpeed.CheckConsistency(); break;
    }
}

constexpr int kWholeSystem = 15;
constexpr int kSystemWithRenderer = 16;
// Made once in LLVMFuzzerInitialize and shared by all inputs. PlayWholeSystem adds its components
// to gHost and has to destroy them again before it returns, or they would pile up from one input
// to the next.
GameObject* gHost = nullptr;
Mesh* gMesh = nullptr;
ChannelAssigns gChannels;

// Fuzzed systems are kept small so that a run covers many inputs.
void PlayWholeSystem(bool swap, const uint8_t* data, size_t size, const uint8_t* rendererData = nullptr,
                     size_t rendererSize = 0)
{
    ParticleSystem* system =
        static_cast<ParticleSystem*>(Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
    Read(*system, swap, data, size);
    InitialModule& initial = system->GetInitialModule();
    // The cap goes in after the read, which would overwrite it, and before the system is awakened
    // and played.
    if (initial.GetMaxNumParticles() > 1000)
        initial.SetMaxNumParticles(1000);
    // A fast system runs up to the update's step limit each frame, which a
    // test covers; here it would only make each input slow.
    float& speed = system->GetReadOnlyState().speed;
    // The negated test also catches NaN, which compares false with everything and becomes 10.
    // Negative speeds pass unchanged. As speed is a reference, the assignment changes the system
    // itself.
    if (!(speed <= 10.0f))
        speed = 10.0f;
    gHost->AddComponentInternal(system);
    ParticleSystemRenderer* renderer = nullptr;
    // The pointer decides, not the size: a renderer part of length zero still arrives with a
    // non-null pointer, so a renderer is made and reads from no bytes.
    if (rendererData != nullptr)
    {
        renderer = static_cast<ParticleSystemRenderer*>(
            Object::Produce(ClassID_ParticleSystemRenderer, 0, kMemBaseObject, kCreateAndRegister));
        Read(*renderer, swap, rendererData, rendererSize);
        renderer->CheckConsistency();
        // Stored mesh references name nothing here; a small mesh stands in.
        if (static_cast<Mesh*>(renderer->GetMesh(0)) == nullptr)
            renderer->SetMesh(0, PPtr<Mesh>(gMesh));
        gHost->AddComponentInternal(renderer);
        renderer->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }
    // By now the renderer, if there is one, is already on the host and awake. The ten frames that
    // follow cover 0.2 seconds.
    system->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    system->Play();
    for (int frame = 0; frame < 10; ++frame)
        ParticleSystem::Update(*system, 0.02f, false, false);
    if (renderer != nullptr)
    {
        // Drawn once in the state the frames left behind and once more after Simulate, so both
        // ways of advancing the system feed the renderer.
        renderer->Render(0, gChannels);
        system->Simulate(3.0f, true);
        renderer->Render(0, gChannels);
        DestroyObjectHighLevel(renderer);
    }
    DestroyObjectHighLevel(system);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterMeshClasses();
    RegisterRendererClasses();
    RegisterClass_ParticleSystem();
    RegisterClass_ParticleSystemRenderer();
    RegisterClass_WindZone();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
    SetRaycastInterface(&gWall);
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    // The device stays installed for the whole run, so neither calls nor draws are to be kept from
    // one input to the next.
    device->SetCallLogging(false);
    device->SetDrawKeeping(false);
    gChannels.Bind(kShaderChannelVertex, kVertexCompVertex);
    gChannels.Bind(kShaderChannelNormal, kVertexCompNormal);
    gChannels.Bind(kShaderChannelColor, kVertexCompColor);
    gChannels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    // The tangent channel is fed from the second texture coordinate, not from a tangent component
    // of the vertices.
    gChannels.Bind(kShaderChannelTangent, kVertexCompTexCoord1);
    gMesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    // A 2 by 2 square in the z = 0 plane. Its two triangles share the diagonal from corner 0 to
    // corner 3 and wind the same way.
    const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    const uint16_t triangles[6] = {0, 1, 3, 0, 3, 2};
    gMesh->SetVertices(corners, 4);
    gMesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    gHost = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    Transform* transform =
        static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*gHost, *transform);
    transform->Reset();
    gHost->Activate();
    // A spherical zone at the origin, for the external forces.
    GameObject* windHost =
        static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    Transform* windTransform =
        static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*windHost, *windTransform);
    windTransform->Reset();
    auto* zone = static_cast<WindZone*>(Object::Produce(ClassID_WindZone, 0, kMemBaseObject, kCreateAndRegister));
    windHost->AddComponentInternal(zone);
    // The zone's fields are set before its game object is activated. No pointer to either is kept,
    // as they stay in place for all inputs.
    zone->m_Mode = WindZone::Spherical;
    zone->m_Radius = 3.0f;
    zone->m_WindMain = 1.0f;
    windHost->Activate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    // Byte 0x91 gives 17 with the top bit set, so the collision module is read with swapping; 0x21
    // is 33, which wraps to 15, a whole system.
    const int which = (data[0] & 0x7F) % 18;
    const bool swap = (data[0] & 0x80) != 0;
    if (which == kWholeSystem)
    {
        PlayWholeSystem(swap, data + 1, size - 1);
        return 0;
    }
    if (which == kSystemWithRenderer)
    {
        // The selector and both length bytes must be there; this also keeps size - 3 below from
        // wrapping around.
        if (size < 3)
            return 0;
        // The length is little-endian whatever swap says, and is cut to the bytes present. With 10
        // bytes of input, a length of 5 leaves 2 for the system, while 0xFFFF gives the renderer
        // all 7 and the system none.
        const size_t rendererSize = std::min<size_t>(size_t(data[1]) | size_t(data[2]) << 8, size - 3);
        PlayWholeSystem(swap, data + 3 + rendererSize, size - 3 - rendererSize, data + 3, rendererSize);
        return 0;
    }
    Modules m;
    ReadOne(m, which, swap, data + 1, size - 1);

    ParticleSystemState state;
    // Both modules are seeded from ro, so this has to follow ReadOne, which may have just replaced
    // it, and precede the Start calls.
    m.initial.ResetSeed(m.ro);
    m.shape.ResetSeed(m.ro);
    const size_t kStore = 64;
    unsigned long amount = 0, continuous = 0;
    EmissionModule::Emit(state.emissionState, amount, continuous, m.emission.GetEmissionDataRef(), Vector3f::one,
                         0.0f, 0.5f, 0.5f, m.ro.lengthInSec);
    ParticleSystemParticles ps;
    ps.SetUsesRotationalSpeed();
    ps.SetUsesAxisOfRotation();
    // The amount comes from emission data that may be fuzzed, so it is limited to the store: 5000
    // becomes 64. An amount of 0 still gets one particle, so that the modules below have something
    // to work on.
    const size_t count = amount < kStore ? size_t(amount) : kStore;
    ps.array_resize(count == 0 ? 1 : count);
    m.initial.Start(m.ro, state, ps, Matrix4x4f::identity, 0, 0.25f);
    m.shape.Start(m.ro, state, ps, Matrix4x4f::identity, 0, 0.25f);

    const size_t n = ps.array_size();
    const float dt = 0.02f;
    // Pairs with FreeCache below: the cache sits in state and has to exist while external.Update
    // runs. An early return added between the two would skip the release.
    m.external.AllocateAndCache(m.ro, state, 1.0f);
    m.initial.Update(m.ro, state, ps, 0, n, dt);
    m.rotation.Update(m.ro, state, ps, 0, n);
    m.velocity.Update(m.ro, state, ps, 0, n);
    m.force.Update(m.ro, state, ps, 0, n, dt);
    m.external.Update(m.ro, state, ps, 0, n, dt);
    m.clamp.Update(m.ro, state, ps, 0, n);
    m.rotationBySpeed.Update(m.ro, state, ps, 0, n);
    ExternalForcesModule::FreeCache(state);

    // The colour, size and sheet modules write to these copies, so the particles' own colours and
    // sizes stay as they were. The arrays must cover the range 0 to n that is passed with them.
    std::vector<ColorRGBA32> colors(ps.color.begin(), ps.color.end());
    std::vector<float> sizes(ps.size.begin(), ps.size.end()), sheet(n);
    m.color.Update(ps, colors.data(), 0, n);
    m.colorBySpeed.Update(ps, colors.data(), 0, n);
    m.size.Update(ps, sizes.data(), 0, n);
    m.sizeBySpeed.Update(ps, sizes.data(), 0, n);
    m.uv.Update(ps, sheet.data(), 0, n);
    m.rotation.UpdateProcedural(state, ps);
    m.velocity.UpdateProcedural(m.ro, state, ps);
    m.force.UpdateProcedural(m.ro, state, ps);
    // Last: collisions may kill particles.
    {
        ParticleSystemCollisionCacheEntry floor;
        floor.normal = Vector3f(0.0f, 1.0f, 0.0f);
        floor.distance = 0.0f;
        // The state borrows the address of a local that ends with this block, while state itself
        // lives on; hence the reset to null and zero at the end.
        state.collisionCache.data = &floor;
        state.collisionCache.count = 1;
        // With at most 64 particles, these budgets stand for no rays, possibly too few and more
        // than one per particle. The passes share one store, so each starts from what the one
        // before left; n may be out of date from here on.
        for (int32_t budget : {0, 7, 100})
        {
            state.rayBudget = budget;
            m.collision.Update(m.ro, state, ps, 0, dt);
        }
        ps.collisionEvents.SwapCollisionEventArrays();
        state.collisionCache.data = nullptr;
        state.collisionCache.count = 0;
    }
    return 0;
}
