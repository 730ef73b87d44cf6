/*
 * Hands a gradient's Init and Cleanup to the engine's internal calls.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Gradient.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void Gradient::Init()
{
    LUDRA_ICALL(fn, void (*)(Gradient*), "LudraEngine.Gradient::Init()");
    fn(this);
}
void Gradient::Cleanup()
{
    LUDRA_ICALL(fn, void (*)(Gradient*), "LudraEngine.Gradient::Cleanup()");
    fn(this);
}
void Gradient::Finalize()
{
    // Cleanup goes through FinalizeAfter as a lambda, tying the native release to the object's
    // finalization.
    FinalizeAfter(this, [this] { Cleanup(); });
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::GradientColorKey)
KELTO_DEFINE(LudraEngine::GradientAlphaKey)
KELTO_DEFINE(LudraEngine::Gradient)
