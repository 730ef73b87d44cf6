/*
 * Connects the script-side Canvas, CanvasRenderer, CanvasGroup and RectTransformUtility to their
 * native counterparts. Script objects become native pointers in one of two ways: the self of a
 * call goes through a helper that raises when the object is destroyed, while optional arguments go
 * through NativeOrNull and may be absent. The native class does the work, and results go back as
 * plain values or as wrappers. Vertices take a longer path, on which the script array is checked
 * and the count cut down before the renderer sees them. RegisterUIInternalCalls ties the functions
 * to their script names and installs the hook through which canvas code calls back into script.
 */
#include "Runtime/Export/UI/UIBindings.h"

#include <algorithm>

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransformUtility.h"

namespace
{
// Null and destroyed wrappers pass as none: the utility answers for them.
template <class T>
T* NativeOrNull(ScriptingObject* wrapper)
{
    // The dynamic_cast lets null through and also gives null for an object of another native
    // class, so a wrapper of the wrong type counts as none.
    return dynamic_cast<T*>(static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(wrapper)));
}

bool RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObject* rect,
                                                                            const Vector2f* screenPoint,
                                                                            ScriptingObject* cam)
{
    UI::RectTransform* rectTransform = NativeOrNull<UI::RectTransform>(rect);
    if (Camera* camera = NativeOrNull<Camera>(cam))
    {
        // The ray lives on this stack frame, so the utility may use the pointer only during the
        // call. Without a camera it gets a null ray and has just the screen point to go by.
        const Ray ray = camera->ScreenPointToRay(*screenPoint);
        return UI::PointInRectangle(*screenPoint, rectTransform, &ray);
    }
    return UI::PointInRectangle(*screenPoint, rectTransform, nullptr);
}
// What snapping needs of the canvas; false for none.
bool SnappingCanvas(ScriptingObject* wrapper, UI::PixelAdjustCanvas& out)
{
    const UI::Canvas* canvas = NativeOrNull<UI::Canvas>(wrapper);
    // out is left unfilled here, so callers have to look at the result before they use it.
    if (canvas == nullptr)
        return false;
    out.worldSpace = canvas->GetRenderMode() == UI::kRenderModeWorldSpace;
    out.scaleFactor = canvas->GetScaleFactor();
    out.rectTransform = canvas->GetGameObject().QueryComponent<UI::RectTransform>();
    return true;
}
void RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint(const Vector2f* point, ScriptingObject* element,
                                                                ScriptingObject* canvas, Vector2f* output)
{
    UI::PixelAdjustCanvas snapping;
    // found decides between the filled record and a null pointer, so the unfilled one is never
    // handed on.
    const bool found = SnappingCanvas(canvas, snapping);
    *output = UI::PixelAdjustPoint(*point, NativeOrNull<Transform>(element), found ? &snapping : nullptr);
}
Rectf RectTransformUtility_CUSTOM_PixelAdjustRect(ScriptingObject* rect, ScriptingObject* canvas)
{
    UI::PixelAdjustCanvas snapping;
    const bool found = SnappingCanvas(canvas, snapping);
    return UI::PixelAdjustRect(NativeOrNull<UI::RectTransform>(rect), found ? &snapping : nullptr);
}
// A destroyed group raises NullReferenceException.
const UI::CanvasGroup& Group(ScriptingObject* self)
{
    // The reference is const, which keeps the getters below from changing the group.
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

// Lets callers pass on a native result without testing it first: no object becomes a script null.
ScriptingObject* WrapperOrNull(Object* object)
{
    return object != nullptr ? Scripting::ScriptingWrapperFor(object) : nullptr;
}

// A destroyed canvas or renderer raises NullReferenceException.
UI::Canvas& CanvasOf(ScriptingObject* self)
{
    // Not const, unlike Group, because the property setters go through this helper as well.
    return *ScriptingObjectOfType<UI::Canvas>(self);
}
UI::CanvasRenderer& RendererOf(ScriptingObject* self)
{
    return *ScriptingObjectOfType<UI::CanvasRenderer>(self);
}

int32_t Canvas_Get_Custom_PropRenderMode(ScriptingObject* self)
{
    // The render mode crosses as a bare integer, so the native and the script enumeration must
    // keep equal values.
    return int32_t(CanvasOf(self).GetRenderMode());
}
bool Canvas_Get_Custom_PropIsRootCanvas(ScriptingObject* self)
{
    return CanvasOf(self).IsRootCanvas();
}
ScriptingObject* Canvas_Get_Custom_PropWorldCamera(ScriptingObject* self)
{
    // The camera is read from the root canvas, so a nested canvas answers with its root's camera
    // and not with one of its own.
    return WrapperOrNull(static_cast<Camera*>(CanvasOf(self).GetRootCanvas().GetCamera()));
}
float Canvas_Get_Custom_PropScaleFactor(ScriptingObject* self)
{
    return CanvasOf(self).GetScaleFactor();
}
void Canvas_Set_Custom_PropScaleFactor(ScriptingObject* self, float value)
{
    CanvasOf(self).SetScaleFactor(value);
}
float Canvas_Get_Custom_PropReferencePixelsPerUnit(ScriptingObject* self)
{
    return CanvasOf(self).GetReferencePixelsPerUnit();
}
void Canvas_Set_Custom_PropReferencePixelsPerUnit(ScriptingObject* self, float value)
{
    CanvasOf(self).SetReferencePixelsPerUnit(value);
}
bool Canvas_Get_Custom_PropPixelPerfect(ScriptingObject* self)
{
    return CanvasOf(self).GetPixelPerfect();
}
int32_t Canvas_Get_Custom_PropRenderOrder(ScriptingObject* self)
{
    // The canvas is resolved before the manager is looked at, so a destroyed canvas raises even
    // when there is no manager. For a live canvas without a manager the answer is 0.
    UI::Canvas& canvas = CanvasOf(self);
    const UI::CanvasManager* manager = UI::GetCanvasManagerPtr();
    return manager != nullptr ? manager->GetRenderOrder(canvas) : 0;
}
int32_t Canvas_Get_Custom_PropSortingOrder(ScriptingObject* self)
{
    return CanvasOf(self).GetSortingOrder();
}
int32_t Canvas_Get_Custom_PropSortingLayerID(ScriptingObject* self)
{
    return CanvasOf(self).GetSortingLayerID();
}
// This and the text variant take no self, being static on the script side.
ScriptingObject* Canvas_CUSTOM_GetDefaultCanvasMaterial()
{
    return WrapperOrNull(UI::GetDefaultUIMaterial());
}
ScriptingObject* Canvas_CUSTOM_GetDefaultCanvasTextMaterial()
{
    return WrapperOrNull(UI::GetDefaultUITextMaterial());
}

// The colour arrives by address, like the struct arguments of the other INTERNAL_CALL_ functions
// here, whereas GetColor returns its struct by value.
void CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor(ScriptingObject* self, const ColorRGBAf* color)
{
    RendererOf(self).SetColor(*color);
}
ColorRGBAf CanvasRenderer_CUSTOM_GetColor(ScriptingObject* self)
{
    return RendererOf(self).GetColor();
}
void CanvasRenderer_Set_Custom_PropIsMask(ScriptingObject* self, bool value)
{
    RendererOf(self).SetIsMask(value);
}
void CanvasRenderer_CUSTOM_SetMaterial(ScriptingObject* self, ScriptingObject* material, ScriptingObject* texture)
{
    // Material and texture may each be absent and then reach the renderer as null; only the
    // renderer itself must exist.
    RendererOf(self).SetMaterial(NativeOrNull<Ludra::Material>(material), NativeOrNull<Texture>(texture));
}
// The vertices of a script array of UIVertex records: none for a null
// array, and an array of records of another size is refused.
const UI::UIVertex* VerticesOf(ScriptingArray* array, size_t& length)
{
    // Set first, so that the early return for a null array leaves a length of 0 beside the null
    // pointer.
    length = 0;
    if (array == nullptr)
        return nullptr;
    // Only the element size is compared, not the fields, so the script record and UI::UIVertex
    // must keep the same layout. A field added on one side alone changes the size and makes these
    // calls raise.
    if (scripting_array_element_size(scripting_object_get_class(reinterpret_cast<ScriptingObject*>(array))) !=
        int(sizeof(UI::UIVertex)))
        Scripting::RaiseArgumentException("The vertices must be UIVertex records");
    length = scripting_array_length(array);
    // Element 0 is asked for only when it exists. The pointer leads into the script array itself,
    // so it is good only while that array is alive and stays where it is.
    return length > 0 ? static_cast<const UI::UIVertex*>(scripting_array_element_ptr(array, 0, sizeof(UI::UIVertex)))
                      : nullptr;
}
// Both vertex calls end here, so a count from script cannot reach past the array or the mesh
// limit.
void SetVerticesCapped(UI::CanvasRenderer& renderer, ScriptingArray* array, int64_t count)
{
    size_t length = 0;
    const UI::UIVertex* vertices = VerticesOf(array, length);
    // With 4 records in the array, a count of 10 becomes 4 and a count of -1 becomes 0; a longer
    // array is cut at kMaxCanvasMeshVertices. A null array has length 0, which forces the count to
    // 0 as well. The narrowing to int32_t comes only after this.
    count = std::clamp<int64_t>(count, 0, std::min<int64_t>(int64_t(length), UI::kMaxCanvasMeshVertices));
    renderer.SetVertices(vertices, int32_t(count));
}
void CanvasRenderer_CUSTOM_SetVerticesInternal(ScriptingObject* self, ScriptingObject* list)
{
    // Resolved before the list is checked, so a destroyed renderer is reported ahead of a null
    // list.
    UI::CanvasRenderer& renderer = RendererOf(self);
    Scripting::RaiseIfNull(list);
    ScriptingClass* listClass = scripting_object_get_class(list);
    // Reads the list's private fields directly instead of calling its methods. The names are those
    // of the .NET List class; an object without both of them is refused.
    ScriptingField* itemsField = scripting_class_get_field_from_name(listClass, "_items");
    ScriptingField* sizeField = scripting_class_get_field_from_name(listClass, "_size");
    if (itemsField == nullptr || sizeField == nullptr)
        Scripting::RaiseArgumentException("The vertices must be a List of UIVertex records");
    const char* base = reinterpret_cast<const char*>(list);
    // The offset counts from the start of the object. The slot there holds a Kelto::Ref and not a
    // bare pointer, so it has to be read as one.
    ScriptingArray* items =
        *reinterpret_cast<const Kelto::Ref<ScriptingArray>*>(base + scripting_field_get_offset(itemsField));
    // The backing array is usually longer than the list: 5 records may sit in an array of 8. _size
    // gives the 5 that are in use, and the array's length alone would send stale slots to the
    // renderer.
    const int32_t size = *reinterpret_cast<const int32_t*>(base + scripting_field_get_offset(sizeField));
    SetVerticesCapped(renderer, items, size);
}
void CanvasRenderer_CUSTOM_SetVerticesInternalArray(ScriptingObject* self, ScriptingArray* vertices, int32_t size)
{
    // The caller's size is capped like a list's, so it may exceed the array without reading past
    // its end.
    SetVerticesCapped(RendererOf(self), vertices, size);
}
void CanvasRenderer_CUSTOM_Clear(ScriptingObject* self)
{
    RendererOf(self).Clear();
}
int32_t CanvasRenderer_Get_Custom_PropAbsoluteDepth(ScriptingObject* self)
{
    return RendererOf(self).GetAbsoluteDepth();
}

// The canvas module's will-render hook: the script side rebuilds its
// layouts and graphics in the event's listeners.
void SendScriptWillRenderCanvases()
{
    // The method is looked up by name on each call. When the script side has none, the hook does
    // nothing.
    ScriptingInvocation invocation(kEngineAssemblyName, kEngineNameSpace, "Canvas", "SendWillRenderCanvases");
    if (!invocation.method.IsNull())
        invocation.Invoke();
}

void AddCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
}  // namespace

// Belongs after the start of the script runtime, since it also gives the canvas module a hook that
// invokes a script method.
void RegisterUIInternalCalls()
{
    // The auto parameter accepts functions of any signature and casts them in one place. The
    // signature is lost in the cast, so each function must agree with its script declaration by
    // hand.
    const auto add = [](const char* name, auto function) {
        AddCall(name, reinterpret_cast<const void*>(function));
    };
    add("LudraEngine.Canvas::get_renderMode", &Canvas_Get_Custom_PropRenderMode);
    add("LudraEngine.Canvas::get_isRootCanvas", &Canvas_Get_Custom_PropIsRootCanvas);
    add("LudraEngine.Canvas::get_worldCamera", &Canvas_Get_Custom_PropWorldCamera);
    add("LudraEngine.Canvas::get_scaleFactor", &Canvas_Get_Custom_PropScaleFactor);
    add("LudraEngine.Canvas::set_scaleFactor", &Canvas_Set_Custom_PropScaleFactor);
    add("LudraEngine.Canvas::get_referencePixelsPerUnit", &Canvas_Get_Custom_PropReferencePixelsPerUnit);
    add("LudraEngine.Canvas::set_referencePixelsPerUnit", &Canvas_Set_Custom_PropReferencePixelsPerUnit);
    add("LudraEngine.Canvas::get_pixelPerfect", &Canvas_Get_Custom_PropPixelPerfect);
    add("LudraEngine.Canvas::get_renderOrder", &Canvas_Get_Custom_PropRenderOrder);
    add("LudraEngine.Canvas::get_sortingOrder", &Canvas_Get_Custom_PropSortingOrder);
    add("LudraEngine.Canvas::get_sortingLayerID", &Canvas_Get_Custom_PropSortingLayerID);
    add("LudraEngine.Canvas::GetDefaultCanvasMaterial", &Canvas_CUSTOM_GetDefaultCanvasMaterial);
    add("LudraEngine.Canvas::GetDefaultCanvasTextMaterial", &Canvas_CUSTOM_GetDefaultCanvasTextMaterial);
    add("LudraEngine.CanvasRenderer::INTERNAL_CALL_SetColor", &CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor);
    add("LudraEngine.CanvasRenderer::GetColor", &CanvasRenderer_CUSTOM_GetColor);
    add("LudraEngine.CanvasRenderer::set_isMask", &CanvasRenderer_Set_Custom_PropIsMask);
    add("LudraEngine.CanvasRenderer::SetMaterial", &CanvasRenderer_CUSTOM_SetMaterial);
    add("LudraEngine.CanvasRenderer::SetVerticesInternal", &CanvasRenderer_CUSTOM_SetVerticesInternal);
    add("LudraEngine.CanvasRenderer::SetVerticesInternalArray", &CanvasRenderer_CUSTOM_SetVerticesInternalArray);
    add("LudraEngine.CanvasRenderer::Clear", &CanvasRenderer_CUSTOM_Clear);
    add("LudraEngine.CanvasRenderer::get_absoluteDepth", &CanvasRenderer_Get_Custom_PropAbsoluteDepth);
    add("LudraEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
        &RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint);
    add("LudraEngine.RectTransformUtility::PixelAdjustRect", &RectTransformUtility_CUSTOM_PixelAdjustRect);
    // Scripts can be called from now on.
    UI::SetWillRenderCanvasesFunction(&SendScriptWillRenderCanvases);
    // These last four spell out the cast that add does; the effect is the same.
    Kelto::AddInternalCall("LudraEngine.CanvasGroup::get_interactable",
                           reinterpret_cast<const void*>(&CanvasGroup_Get_Custom_PropInteractable));
    Kelto::AddInternalCall("LudraEngine.CanvasGroup::get_blocksRaycasts",
                           reinterpret_cast<const void*>(&CanvasGroup_Get_Custom_PropBlocksRaycasts));
    Kelto::AddInternalCall("LudraEngine.CanvasGroup::get_ignoreParentGroups",
                           reinterpret_cast<const void*>(&CanvasGroup_Get_Custom_PropIgnoreParentGroups));
    Kelto::AddInternalCall("LudraEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
                           reinterpret_cast<const void*>(&RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint));
}
