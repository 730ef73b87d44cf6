// Internal calls of LudraEngine.ParticleSystem. Both wait for the frame's
// particle jobs before touching the system; a null or destroyed wrapper
// raises the null-reference exception before that.
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
::ParticleSystem& System(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<::ParticleSystem>(self);
}

void ParticleSystem_CUSTOM_set_enableEmission(ScriptingObject* self, bool value)
{
    ::ParticleSystem& system = System(self);
    ::ParticleSystem::SyncJobs();
    system.SetEnableEmission(value);
}

float ParticleSystem_CUSTOM_get_startLifetime(ScriptingObject* self)
{
    ::ParticleSystem& system = System(self);
    ::ParticleSystem::SyncJobs();
    return system.GetStartLifeTime();
}
}  // namespace

void RegisterParticleSystemInternalCalls()
{
    Kelto::AddInternalCall("LudraEngine.ParticleSystem::set_enableEmission",
                           reinterpret_cast<const void*>(&ParticleSystem_CUSTOM_set_enableEmission));
    Kelto::AddInternalCall("LudraEngine.ParticleSystem::get_startLifetime",
                           reinterpret_cast<const void*>(&ParticleSystem_CUSTOM_get_startLifetime));
}
