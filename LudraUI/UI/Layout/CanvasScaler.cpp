/*
 * Works out a scale factor and a reference pixels-per-unit value and hands both to the canvas on
 * the same object. Handle picks the rule: nested canvases are left alone, world-space canvases
 * have a rule of their own, and the others go by the scale mode. The handlers write through two
 * setters that remember the last value sent and skip an equal one. OnEnable has to find the canvas
 * before it calls Handle, and OnDisable sends 1 and 100 to undo the scaling.
 */
#include "LudraUI/UI/Layout/CanvasScaler.h"

#include <cmath>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Screen.h"
#include "LudraUI/UI/Core/StoredValues.h"

namespace LudraEngine::UI
{
namespace
{
constexpr const char* kScalerOwner = "CanvasScaler";

// Used as a divisor of dots per inch, which gives the pixels in one unit. A value outside the enum
// counts as inches.
float UnitsPerInch(CanvasScaler::Unit unit)
{
    switch (unit)
    {
        case CanvasScaler::Unit::Centimeters:
            return 2.54f;
        case CanvasScaler::Unit::Millimeters:
            return 25.4f;
        case CanvasScaler::Unit::Inches:
            return 1;
        case CanvasScaler::Unit::Points:
            return 72;
        case CanvasScaler::Unit::Picas:
            return 6;
    }
    return 1;
}

// The handler below divides by these sizes, so 0, negatives, infinity and NaN are all refused.
bool UsableSize(float value)
{
    return std::isfinite(value) && value > 0;
}
}  // namespace

LudraEngine::RequireComponent* CanvasScaler::RequiredComponents()
{
    return Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<LudraEngine::Canvas>());
}

void CanvasScaler::Ctor()
{
    UIBehaviour::Ctor();
    m_UiScaleMode = ScaleMode::ConstantPixelSize;
    m_ReferencePixelsPerUnit = 100;
    m_ScaleFactor = 1;
    m_ReferenceResolution = LudraEngine::Vector2(800, 600);
    m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    m_MatchWidthOrHeight = 0;
    m_PhysicalUnit = Unit::Points;
    m_FallbackScreenDPI = 96;
    m_DefaultSpriteDPI = 96;
    m_DynamicPixelsPerUnit = 1;
    // These match the values OnDisable sends, so a new scaler asked for a scale of 1 and 100
    // pixels per unit writes nothing to the canvas.
    m_PrevScaleFactor = 1;
    m_PrevReferencePixelsPerUnit = 100;
}

void CanvasScaler::OnAfterDeserialize()
{
    // The counts 3, 3 and 5 are the sizes of the enums and must follow them. The switches on these
    // two modes have no default branch, so a stray scale mode would set nothing.
    m_UiScaleMode = StoredEnumOrDefault(m_UiScaleMode, 3, ScaleMode::ConstantPixelSize, kScalerOwner, "m_UiScaleMode");
    m_ScreenMatchMode =
        StoredEnumOrDefault(m_ScreenMatchMode, 3, ScreenMatchMode::MatchWidthOrHeight, kScalerOwner, "m_ScreenMatchMode");
    m_PhysicalUnit = StoredEnumOrDefault(m_PhysicalUnit, 5, Unit::Points, kScalerOwner, "m_PhysicalUnit");
}

void CanvasScaler::OnEnable()
{
    UIBehaviour::OnEnable();
    m_Canvas = GetComponent<LudraEngine::Canvas>();
    Handle();
}

void CanvasScaler::OnDisable()
{
    // Sent through the remembering setters: a scaler that never changed its canvas, such as one on
    // a nested canvas, writes nothing here either.
    SetScaleFactor(1);
    SetReferencePixelsPerUnit(100);
    UIBehaviour::OnDisable();
}

void CanvasScaler::Handle()
{
    // The null test has to come first, since the second test uses the canvas.
    if (LudraEngine::Object::op_Equality(m_Canvas, nullptr) || !m_Canvas->get_isRootCanvas())
        return;
    if (m_Canvas->get_renderMode() == LudraEngine::RenderMode::WorldSpace)
    {
        HandleWorldCanvas();
        return;
    }
    switch (m_UiScaleMode)
    {
        case ScaleMode::ConstantPixelSize:
            HandleConstantPixelSize();
            break;
        case ScaleMode::ScaleWithScreenSize:
            HandleScaleWithScreenSize();
            break;
        case ScaleMode::ConstantPhysicalSize:
            HandleConstantPhysicalSize();
            break;
    }
}

void CanvasScaler::HandleWorldCanvas()
{
    // In world space neither the scale mode nor m_ScaleFactor is used; this value alone sets the
    // scale.
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize()
{
    // Converted to float so that the ratios below keep their fractions.
    const LudraEngine::Vector2 screen(static_cast<float>(LudraEngine::Screen::get_width()),
                                      static_cast<float>(LudraEngine::Screen::get_height()));
    const LudraEngine::Vector2 reference = m_ReferenceResolution;
    // A screen side of 0 is refused too: its ratio would be 0, which has no finite logarithm.
    if (!(UsableSize(reference.x) && UsableSize(reference.y) && screen.x > 0 && screen.y > 0))
    {
        // Warns once for a run of bad values; the flag falls again as soon as the sizes are
        // usable. Meanwhile the last scale stays on the canvas, and only the reference value is
        // still sent.
        if (!m_WarnedResolution)
            LudraEngine::Debug::LogWarning(Kelto::Str(kBadResolutionText));
        m_WarnedResolution = true;
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
        return;
    }
    m_WarnedResolution = false;

    const float widthRatio = screen.x / reference.x;
    const float heightRatio = screen.y / reference.y;
    float scaleFactor = 0;
    switch (m_ScreenMatchMode)
    {
        case ScreenMatchMode::MatchWidthOrHeight:
        {
            const float logWidth = LudraEngine::Mathf::Log(widthRatio, kLogBase);
            const float logHeight = LudraEngine::Mathf::Log(heightRatio, kLogBase);
            // Blending the logarithms treats doubling and halving as equal and opposite. A 1600 by
            // 300 screen against 800 by 600 has ratios 2 and 0.5: a match of 0.5 gives exactly 1,
            // where a plain average would give 1.25. A match of 0 follows the width, 1 the height.
            // The base cancels out, as long as both steps use the same one.
            const float logWeightedAverage = LudraEngine::Mathf::Lerp(logWidth, logHeight, m_MatchWidthOrHeight);
            scaleFactor = LudraEngine::Mathf::Pow(kLogBase, logWeightedAverage);
            break;
        }
        case ScreenMatchMode::Expand:
            // With ratios 2 and 0.5 this takes 0.5, so the canvas measures 3200 by 600 units and
            // is never smaller than the reference on either side.
            scaleFactor = LudraEngine::Mathf::Min(widthRatio, heightRatio);
            break;
        case ScreenMatchMode::Shrink:
            // The same ratios give 2 here and a canvas of 800 by 150 units, never larger than the
            // reference on either side.
            scaleFactor = LudraEngine::Mathf::Max(widthRatio, heightRatio);
            break;
    }
    SetScaleFactor(scaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize()
{
    // The device layer reports a density it does not know as -1 rather than
    // 0; either way a scale from it would be negative or zero, so both take
    // the fallback.
    const float screenDpi = LudraEngine::Screen::get_dpi();
    const float dpi = screenDpi > 0 ? screenDpi : m_FallbackScreenDPI;
    const float unitsPerInch = UnitsPerInch(m_PhysicalUnit);
    // At 96 dots per inch and in points this is 96 / 72, about 1.33 pixels to a point.
    SetScaleFactor(dpi / unitsPerInch);
    // Restates the reference value in the chosen unit: 100 * 72 / 96 = 75 with the default
    // settings.
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float scaleFactor)
{
    // Compares with the last value sent, not with the canvas, so a scale set on the canvas by
    // other code is not noticed. Without a canvas nothing is remembered, and the value can still
    // be sent later.
    if (scaleFactor == m_PrevScaleFactor || LudraEngine::Object::op_Equality(m_Canvas, nullptr))
        return;
    m_Canvas->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
{
    // Has its own remembered value, so either setting can change without the other being written
    // again.
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit || LudraEngine::Object::op_Equality(m_Canvas, nullptr))
        return;
    m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

KELTO_DEFINE_ENUM(CanvasScaler::ScaleMode, kKeltoAssembly, "LudraEngine.UI", "CanvasScaler/ScaleMode")
KELTO_DEFINE_ENUM(CanvasScaler::ScreenMatchMode, kKeltoAssembly, "LudraEngine.UI", "CanvasScaler/ScreenMatchMode")
KELTO_DEFINE_ENUM(CanvasScaler::Unit, kKeltoAssembly, "LudraEngine.UI", "CanvasScaler/Unit")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::CanvasScaler)
