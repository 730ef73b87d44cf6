/*
 * Turns the text values of canvas, canvas group and rect transform lines into calls on the
 * objects' own setters, after checking type, range and finiteness. Registration ties each function
 * to a class and field name in the description reader's tables, and has to run before a
 * description using these fields is read. A value or target that does not fit returns false before
 * the object is touched, which stops the reader with an error naming the line.
 */
#include "tools/assetwriter/AssetWriter/CanvasDescription.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace
{
UI::Canvas& AsCanvas(Object& object)
{
    return static_cast<UI::Canvas&>(object);
}

bool SetRenderMode(Object& object, const std::string& value)
{
    long long mode = 0;
    // The range is checked while the value is still an integer, so that the enum cast below only
    // sees 0, 1 or 2.
    if (!ParseDescriptionIntIn(value, 0, 2, mode))
        return false;
    AsCanvas(object).SetRenderMode(UI::RenderMode(mode));
    return true;
}

bool SetCanvasCamera(Object& object, Object& target)
{
    // The target may be any object of the description, so its class is checked before the cast to
    // Camera.
    if (!target.IsDerivedFrom(ClassID_Camera))
        return false;
    AsCanvas(object).SetCamera(&static_cast<Camera&>(target));
    return true;
}

bool SetPlaneDistance(Object& object, const std::string& value)
{
    float distance = 0.0f;
    // The finiteness test keeps "nan" and infinities out of the stored distance.
    if (!ParseDescriptionFloat(value, distance) || !std::isfinite(distance))
        return false;
    AsCanvas(object).SetPlaneDistance(distance);
    return true;
}

bool SetSortingLayerID(Object& object, const std::string& value)
{
    long long id = 0;
    if (!ParseDescriptionIntIn(value, INT32_MIN, INT32_MAX, id))
        return false;
    AsCanvas(object).SetSortingLayerID(int32_t(id));
    return true;
}

bool SetSortingOrder(Object& object, const std::string& value)
{
    long long order = 0;
    // Checked before narrowing: 40000 cast straight to 16 bits would become -25536 and sort the
    // canvas far behind instead of being refused.
    if (!ParseDescriptionIntIn(value, INT16_MIN, INT16_MAX, order))
        return false;
    AsCanvas(object).SetSortingOrder(int16_t(order));
    return true;
}

// Taking the member function as a template argument gives each of the five vector fields its own
// plain function of the signature the setter table takes, with one shared check.
template <void (UI::RectTransform::*Set)(const Vector2f&)>
bool SetRectTransformVector(Object& object, const std::string& value)
{
    std::vector<float> v;
    // The parse for exactly two numbers comes first, because v[0] and v[1] may be read only once
    // it has succeeded; "set pivot 1" stops there.
    if (!ParseDescriptionFloats(value, 2, v) || !std::isfinite(v[0]) || !std::isfinite(v[1]))
        return false;
    (static_cast<UI::RectTransform&>(object).*Set)(Vector2f(v[0], v[1]));
    return true;
}

bool SetAlpha(Object& object, const std::string& value)
{
    float alpha = 0.0f;
    // Written as a negated range because comparisons with NaN are false: NaN is refused here,
    // while "alpha < 0 || alpha > 1" would let it through.
    if (!ParseDescriptionFloat(value, alpha) || !(alpha >= 0.0f && alpha <= 1.0f))
        return false;
    static_cast<UI::CanvasGroup&>(object).SetAlpha(alpha);
    return true;
}
}  // namespace

// The names must match the engine's class names: the reader looks a field up under the object's
// own class, then under each base. That is how a RectTransform also takes the lines of a
// Transform, and why the unchecked casts in the setters hold. Registering a pair again replaces
// its entry.
void RegisterCanvasDescriptionSetters()
{
    using UI::Canvas;
    using UI::CanvasGroup;
    SetDescriptionFieldSetter("Canvas", "renderMode", &SetRenderMode);
    SetDescriptionReferenceSetter("Canvas", "camera", &SetCanvasCamera);
    SetDescriptionFieldSetter("Canvas", "planeDistance", &SetPlaneDistance);
    SetDescriptionFieldSetter("Canvas", "pixelPerfect", &SetDescriptionFlag<Canvas, &Canvas::SetPixelPerfect>);
    SetDescriptionFieldSetter("Canvas", "receivesEvents", &SetDescriptionFlag<Canvas, &Canvas::SetReceivesEvents>);
    SetDescriptionFieldSetter("Canvas", "overrideSorting", &SetDescriptionFlag<Canvas, &Canvas::SetOverrideSorting>);
    SetDescriptionFieldSetter("Canvas", "overridePixelPerfect",
                              &SetDescriptionFlag<Canvas, &Canvas::SetOverridePixelPerfect>);
    SetDescriptionFieldSetter("Canvas", "sortingLayerID", &SetSortingLayerID);
    SetDescriptionFieldSetter("Canvas", "sortingOrder", &SetSortingOrder);
    SetDescriptionFieldSetter("CanvasGroup", "alpha", &SetAlpha);
    SetDescriptionFieldSetter("RectTransform", "anchorMin", &SetRectTransformVector<&UI::RectTransform::SetAnchorMin>);
    SetDescriptionFieldSetter("RectTransform", "anchorMax", &SetRectTransformVector<&UI::RectTransform::SetAnchorMax>);
    SetDescriptionFieldSetter("RectTransform", "anchoredPosition",
                              &SetRectTransformVector<&UI::RectTransform::SetAnchoredPosition>);
    SetDescriptionFieldSetter("RectTransform", "sizeDelta", &SetRectTransformVector<&UI::RectTransform::SetSizeDelta>);
    SetDescriptionFieldSetter("RectTransform", "pivot", &SetRectTransformVector<&UI::RectTransform::SetPivot>);
    SetDescriptionFieldSetter("CanvasGroup", "interactable",
                              &SetDescriptionFlag<CanvasGroup, &CanvasGroup::SetInteractable>);
    SetDescriptionFieldSetter("CanvasGroup", "blocksRaycasts",
                              &SetDescriptionFlag<CanvasGroup, &CanvasGroup::SetBlocksRaycasts>);
    SetDescriptionFieldSetter("CanvasGroup", "ignoreParentGroups",
                              &SetDescriptionFlag<CanvasGroup, &CanvasGroup::SetIgnoreParentGroups>);
}
