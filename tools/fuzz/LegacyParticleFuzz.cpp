// Feeds arbitrary bytes to the stored forms of the legacy particle
// components (the first byte picks the form and, in its top bit, the
// byte-swapping reader): an ellipsoid emitter alone, or an emitter and an
// animator (the emitter's bytes first, after their two-byte length). Each is
// put on an active game object and updated for ten frames.
#include <algorithm>
#include <cstdint>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

template <class T>
void Read(T& object, bool swap, const uint8_t* data, size_t size)
{
    if (swap)
        ReadStreamedFromMemory<true>(data, size, [&](auto& read) { object.Transfer(read); });
    else
        ReadStreamedFromMemory<false>(data, size, [&](auto& read) { object.Transfer(read); });
}

template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
    InstallParticlesLegacyModule();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const bool swap = (data[0] & 0x80) != 0;
    const bool withAnimator = (data[0] & 1) != 0;
    size_t emitterSize = size - 1;
    const uint8_t* emitterData = data + 1;
    if (withAnimator)
    {
        if (size < 3)
            return 0;
        emitterSize = std::min<size_t>(size_t(data[1]) | size_t(data[2]) << 8, size - 3);
        emitterData = data + 3;
    }
    GameObject* go = Produce<GameObject>();
    Transform* transform = Produce<Transform>();
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    auto* emitter = Produce<EllipsoidParticleEmitter>();
    Read(*emitter, swap, emitterData, emitterSize);
    go->AddComponentInternal(emitter);
    if (withAnimator)
    {
        auto* animator = Produce<ParticleAnimator>();
        Read(*animator, swap, emitterData + emitterSize, size - 3 - emitterSize);
        go->AddComponentInternal(animator);
    }
    go->Activate();
    emitter->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    for (int frame = 0; frame < 10; ++frame)
        emitter->UpdateParticleSystem(0.02f);
    DestroyObjectHighLevel(go);
    return 0;
}
