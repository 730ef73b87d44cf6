// Feeds arbitrary bytes to the stored form of one particle module or of a
// whole particle system (chosen by the first byte, whose top bit picks the
// byte-swapping reader), applies the checks, then runs one emission step and
// one update of every module over a 64-particle store with the module read;
// a whole system is played on a game object for ten frames instead.
#include <cstdint>
#include <vector>

#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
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
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/WindManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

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
};

template <bool kSwap, class T>
void Read(T& object, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { object.Transfer(read); });
}

template <class T>
void Read(T& object, bool swap, const uint8_t* data, size_t size)
{
    if (swap)
        Read<true>(object, data, size);
    else
        Read<false>(object, data, size);
}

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
        default: Read(m.colorBySpeed, swap, data, size); m.colorBySpeed.CheckConsistency(); break;
    }
}

constexpr int kWholeSystem = 15;
GameObject* gHost = nullptr;

// Fuzzed systems are kept small so that a run covers many inputs.
void PlayWholeSystem(bool swap, const uint8_t* data, size_t size)
{
    ParticleSystem* system =
        static_cast<ParticleSystem*>(Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
    Read(*system, swap, data, size);
    InitialModule& initial = system->GetInitialModule();
    if (initial.GetMaxNumParticles() > 1000)
        initial.SetMaxNumParticles(1000);
    gHost->AddComponentInternal(system);
    system->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    system->Play();
    for (int frame = 0; frame < 10; ++frame)
        ParticleSystem::Update(*system, 0.02f, false, false);
    DestroyObjectHighLevel(system);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterMeshClasses();
    RegisterClass_ParticleSystem();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    gHost = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    Transform* transform =
        static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*gHost, *transform);
    transform->Reset();
    gHost->Activate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    static WindZone zone;
    zone.m_Mode = WindZone::kSpherical;
    zone.m_Radius = 3.0f;
    zone.m_WindMain = 1.0f;
    zone.AddToManager();

    const int which = (data[0] & 0x7F) % 16;
    const bool swap = (data[0] & 0x80) != 0;
    if (which == kWholeSystem)
    {
        PlayWholeSystem(swap, data + 1, size - 1);
        return 0;
    }
    Modules m;
    ReadOne(m, which, swap, data + 1, size - 1);

    ParticleSystemState state;
    m.initial.ResetSeed(m.ro);
    m.shape.ResetSeed(m.ro);
    const size_t kStore = 64;
    unsigned long amount = 0, continuous = 0;
    EmissionModule::Emit(state.emissionState, amount, continuous, m.emission.GetEmissionDataRef(), Vector3f::one,
                         0.0f, 0.5f, 0.5f, m.ro.lengthInSec);
    ParticleSystemParticles ps;
    ps.SetUsesRotationalSpeed();
    ps.SetUsesAxisOfRotation();
    const size_t count = amount < kStore ? size_t(amount) : kStore;
    ps.array_resize(count == 0 ? 1 : count);
    m.initial.Start(m.ro, state, ps, Matrix4x4f::identity, 0, 0.25f);
    m.shape.Start(m.ro, state, ps, Matrix4x4f::identity, 0, 0.25f);

    const size_t n = ps.array_size();
    const float dt = 0.02f;
    m.external.AllocateAndCache(m.ro, state, 1.0f);
    m.initial.Update(m.ro, state, ps, 0, n, dt);
    m.rotation.Update(m.ro, state, ps, 0, n);
    m.velocity.Update(m.ro, state, ps, 0, n);
    m.force.Update(m.ro, state, ps, 0, n, dt);
    m.external.Update(m.ro, state, ps, 0, n, dt);
    m.clamp.Update(m.ro, state, ps, 0, n);
    m.rotationBySpeed.Update(m.ro, state, ps, 0, n);
    ExternalForcesModule::FreeCache(state);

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
    return 0;
}
