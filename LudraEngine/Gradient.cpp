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
    // The base finaliser runs whatever Cleanup does; its error comes after.
    try
    {
        Cleanup();
    }
    catch (...)
    {
        System::Object::Finalize();
        throw;
    }
    System::Object::Finalize();
}
}  // namespace LudraEngine

KELTO_DEFINE_CLASS(LudraEngine::GradientColorKey, "LudraEngine.dll", "LudraEngine", "GradientColorKey")
{
    KELTO_FIELD(color);
    KELTO_FIELD(time);
}
KELTO_DEFINE_CLASS(LudraEngine::GradientAlphaKey, "LudraEngine.dll", "LudraEngine", "GradientAlphaKey")
{
    KELTO_FIELD(alpha);
    KELTO_FIELD(time);
}
KELTO_DEFINE_CLASS(LudraEngine::Gradient, "LudraEngine.dll", "LudraEngine", "Gradient")
{
    KELTO_METHOD(Init);
    KELTO_METHOD(Cleanup);
    KELTO_METHOD(Finalize);
}
