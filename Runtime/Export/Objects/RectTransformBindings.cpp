// Internal calls of the script-facing RectTransform, and the engine's way back
// to the script side when a driven rectangle must be computed again. Script
// vectors and rectangles have the engine's layouts, so they are read and
// written in place.
#include "Runtime/Export/Objects/ObjectBindings.h"

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Returns a reference, so the calls below have no null to test. The wrapper is resolved anew on
// each call and the reference should not be kept, since the native object can be destroyed while
// its script wrapper lives on.
UI::RectTransform& CheckedRect(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<UI::RectTransform>(self);
}

void RectTransform_CUSTOM_INTERNAL_get_rect(ScriptingObject* self, Rectf* value)
{
    *value = CheckedRect(self).GetRect();
}

// Makes one getter and setter pair. The name is pasted into the function names, so anchorMin
// yields RectTransform_CUSTOM_INTERNAL_get_anchorMin and its set twin, which the table below must
// spell the same way.
#define LUDRA_RECT_VECTOR_CALLS(Name_, Getter_, Setter_)                                          \
    void RectTransform_CUSTOM_INTERNAL_get_##Name_(ScriptingObject* self, Vector2f* value)        \
    {                                                                                             \
        *value = CheckedRect(self).Getter_();                                                     \
    }                                                                                             \
    void RectTransform_CUSTOM_INTERNAL_set_##Name_(ScriptingObject* self, const Vector2f* value)  \
    {                                                                                             \
        CheckedRect(self).Setter_(*value);                                                        \
    }
LUDRA_RECT_VECTOR_CALLS(anchorMin, GetAnchorMin, SetAnchorMin)
LUDRA_RECT_VECTOR_CALLS(anchorMax, GetAnchorMax, SetAnchorMax)
LUDRA_RECT_VECTOR_CALLS(anchoredPosition, GetAnchoredPosition, SetAnchoredPosition)
LUDRA_RECT_VECTOR_CALLS(sizeDelta, GetSizeDelta, SetSizeDelta)
LUDRA_RECT_VECTOR_CALLS(pivot, GetPivot, SetPivot)
#undef LUDRA_RECT_VECTOR_CALLS

void SendReapplyDrivenPropertiesToScripts(UI::RectTransform& rectTransform)
{
    ScriptingInvocation invocation("LudraEngine.dll", "LudraEngine", "RectTransform", "SendReapplyDrivenProperties");
    // With no such method on the script side there is nobody to tell, so the request is dropped
    // without an error.
    if (invocation.method.IsNull())
        return;
    invocation.arguments.AddObject(Scripting::ScriptingWrapperFor(&rectTransform));
    invocation.Invoke();
}

// One row of the registration table. The function's type is erased, so the compiler cannot tell
// whether the parameters in the name agree with those of the function.
struct RectTransformCall
{
    const char* name;
    const void* function;
};
// Builds the name and the address from the same member, so they cannot drift apart.
// INTERNAL_get_rect with its signature becomes
// "LudraEngine.RectTransform::INTERNAL_get_rect(LudraEngine.Rect&)" paired with
// &RectTransform_CUSTOM_INTERNAL_get_rect.
#define LUDRA_RECT_ICALL(Member_, Signature_) \
    {"LudraEngine.RectTransform::" #Member_ Signature_, reinterpret_cast<const void*>(&RectTransform_CUSTOM_##Member_)}
// A function is reachable from scripts only through its row here. Getters and setters carry the
// same parameter text, because the signature does not show which side writes the value, and the
// self argument is not listed.
const RectTransformCall kRectTransformInternalCalls[] = {
    LUDRA_RECT_ICALL(INTERNAL_get_rect, "(LudraEngine.Rect&)"),
    LUDRA_RECT_ICALL(INTERNAL_get_anchorMin, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_set_anchorMin, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_get_anchorMax, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_set_anchorMax, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_get_anchoredPosition, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_set_anchoredPosition, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_get_sizeDelta, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_set_sizeDelta, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_get_pivot, "(LudraEngine.Vector2&)"),
    LUDRA_RECT_ICALL(INTERNAL_set_pivot, "(LudraEngine.Vector2&)"),
};
#undef LUDRA_RECT_ICALL
}  // namespace

// Binds the table's calls and then installs the engine's callback to scripts, which is a plain
// function pointer and so carries no state of its own.
void RegisterRectTransformInternalCalls()
{
    for (const RectTransformCall& call : kRectTransformInternalCalls)
        AddEngineInternalCall(call.name, call.function);
    // From here on the script side's handlers hear of driven rectangles.
    UI::SetReapplyDrivenPropertiesFunction(&SendReapplyDrivenPropertiesToScripts);
}
