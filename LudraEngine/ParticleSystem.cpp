/*
 * Passes a particle system's emission switch and start lifetime through to the engine; Particle
 * and Terrain have their bodies in the header and are just defined here.
 */
#include "LudraEngine/ParticleSystem.h"
#include "LudraEngine/LudraEngineAssembly.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void ParticleSystem::set_enableEmission(bool value)
{
    LUDRA_ICALL(fn, void (*)(ParticleSystem*, bool), "LudraEngine.ParticleSystem::set_enableEmission(System.Boolean)");
    fn(this, value);
}
float ParticleSystem::get_startLifetime()
{
    LUDRA_ICALL(fn, float (*)(ParticleSystem*), "LudraEngine.ParticleSystem::get_startLifetime()");
    return fn(this);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::ParticleSystem)
KELTO_DEFINE(LudraEngine::Particle)
KELTO_DEFINE(LudraEngine::Terrain)
