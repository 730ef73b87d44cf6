#include "Runtime/Export/UI/UIBindings.h"

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/RectTransformUtility.h"

namespace
{
// Null and destroyed wrappers pass as none: the utility answers for them.
template <class T>
T* NativeOrNull(ScriptingObject* wrapper)
{
    return dynamic_cast<T*>(static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(wrapper)));
}

bool RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObject* rect,
                                                                            const Vector2f* screenPoint,
                                                                            ScriptingObject* cam)
{
    UI::RectTransform* rectTransform = NativeOrNull<UI::RectTransform>(rect);
    if (Camera* camera = NativeOrNull<Camera>(cam))
    {
        const Ray ray = camera->ScreenPointToRay(*screenPoint);
        return UI::PointInRectangle(*screenPoint, rectTransform, &ray);
    }
    return UI::PointInRectangle(*screenPoint, rectTransform, nullptr);
}
// A destroyed group raises NullReferenceException.
const UI::CanvasGroup& Group(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<UI::CanvasGroup>(self);
}
bool CanvasGroup_Get_Custom_PropInteractable(ScriptingObject* self)
{
    return Group(self).GetInteractable();
}
bool CanvasGroup_Get_Custom_PropBlocksRaycasts(ScriptingObject* self)
{
    return Group(self).GetBlocksRaycasts();
}
bool CanvasGroup_Get_Custom_PropIgnoreParentGroups(ScriptingObject* self)
{
    return Group(self).GetIgnoreParentGroups();
}
}  // namespace

void RegisterUIInternalCalls()
{
    Kelto::AddInternalCall("LudraEngine.CanvasGroup::get_interactable",
                           reinterpret_cast<const void*>(&CanvasGroup_Get_Custom_PropInteractable));
    Kelto::AddInternalCall("LudraEngine.CanvasGroup::get_blocksRaycasts",
                           reinterpret_cast<const void*>(&CanvasGroup_Get_Custom_PropBlocksRaycasts));
    Kelto::AddInternalCall("LudraEngine.CanvasGroup::get_ignoreParentGroups",
                           reinterpret_cast<const void*>(&CanvasGroup_Get_Custom_PropIgnoreParentGroups));
    Kelto::AddInternalCall("LudraEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
                           reinterpret_cast<const void*>(&RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint));
}
