// Internal calls of LudraEngine.Gradient and LudraEngine.Rendering.SphericalHarmonicsL2.
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Ties script gradients to native GradientNEW objects and applies spherical harmonics edits to the
// value the caller passes by reference. Init builds a gradient and stores its address in the
// script object's pointer field; Cleanup reads the same field to destroy and free it, so it relies
// on Init having run. The harmonics calls hold no state between them. Each Register function binds
// one of these functions to its script name.
void Gradient_CUSTOM_Init(ScriptingObject* self)
{
    // Placement new does not align memory itself, so the type's alignment has to be asked for
    // here.
    void* memory = malloc_internal(sizeof(GradientNEW), alignof(GradientNEW), kMemDefault, 0, __FILE__, __LINE__);
    // The object is fully constructed before its address reaches the field, so the field never
    // points at raw memory.
    ScriptingObjectWithIntPtrField<GradientNEW>(self).SetPtr(new (memory) GradientNEW());
}

void Gradient_CUSTOM_Cleanup(ScriptingObject* self)
{
    // The handle keeps its address afterwards, as the finaliser is its last use.
    GradientNEW* gradient = ScriptingObjectWithIntPtrField<GradientNEW>(self).GetPtr();
    // A null field means there is no gradient to release, so the call ends quietly.
    if (gradient == nullptr)
        return;
    // An object made with placement new needs its destructor called by hand, and before its memory
    // goes back.
    gradient->~GradientNEW();
    // The label must stay the one Init allocated with, kMemDefault.
    free_alloc_internal(gradient, kMemDefault);
}

void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_ClearInternal(SphericalHarmonicsL2& sh)
{
    sh.SetZero();
}

void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddAmbientLightInternal(const ColorRGBAf& color, SphericalHarmonicsL2& sh)
{
    sh.AddAmbientLight(color);
}

void SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddDirectionalLightInternal(const Vector3f& direction,
                                                                          const ColorRGBAf& color,
                                                                          SphericalHarmonicsL2& sh)
{
    sh.AddDirectionalLight(direction, color);
}
}  // namespace

void Register_LudraEngine_Gradient_Init()
{
    // The cast drops the function's type, so the compiler cannot compare it with the script
    // declaration; change both together.
    Kelto::AddInternalCall("LudraEngine.Gradient::Init", reinterpret_cast<const void*>(&Gradient_CUSTOM_Init));
}
void Register_LudraEngine_Gradient_Cleanup()
{
    Kelto::AddInternalCall("LudraEngine.Gradient::Cleanup", reinterpret_cast<const void*>(&Gradient_CUSTOM_Cleanup));
}
void Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_ClearInternal()
{
    Kelto::AddInternalCall("LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal",
                           reinterpret_cast<const void*>(&SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_ClearInternal));
}
void Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddAmbientLightInternal()
{
    Kelto::AddInternalCall(
        "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal",
        reinterpret_cast<const void*>(&SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddAmbientLightInternal));
}
void Register_LudraEngine_Rendering_SphericalHarmonicsL2_INTERNAL_CALL_AddDirectionalLightInternal()
{
    Kelto::AddInternalCall(
        "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal",
        reinterpret_cast<const void*>(&SphericalHarmonicsL2_CUSTOM_INTERNAL_CALL_AddDirectionalLightInternal));
}
