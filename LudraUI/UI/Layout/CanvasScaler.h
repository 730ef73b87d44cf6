// Sets a root canvas's scale factor and reference pixels per unit every
// frame: a constant factor, the screen against a reference resolution, or
// the screen's physical resolution; a world-space canvas takes its dynamic
// pixels per unit. The canvas is written only when a value changes, and a
// disabled scaler leaves it at 1 and 100.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Canvas.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/Vector2.h"
#include "LudraUI/EventSystems/UIBehaviour.h"

namespace LudraEngine::UI
{
class CanvasScaler : public LudraEngine::EventSystems::UIBehaviour, public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>())
                            .Attribute(Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("Layout/Canvas Scaler"), 101))
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(RequiredComponents()))
public:
    enum class ScaleMode : int32_t
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2,
    };
    enum class ScreenMatchMode : int32_t
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2,
    };
    enum class Unit : int32_t
    {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4,
    };

    static constexpr float kLogBase = 2;
    static constexpr const char* kBadResolutionText =
        "CanvasScaler: the reference resolution needs two finite sizes above 0, and the screen a size; the scale "
        "factor is left as it is.";

    KELTO_MEMBER(ScaleMode, m_UiScaleMode, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_ReferencePixelsPerUnit, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_ScaleFactor, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::Vector2, m_ReferenceResolution, LUDRA_EVENT_STORED);
    KELTO_MEMBER(ScreenMatchMode, m_ScreenMatchMode, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_MatchWidthOrHeight, LUDRA_EVENT_STORED.Attribute(Kelto::New<LudraEngine::RangeAttribute>(0.0f, 1.0f)));
    KELTO_MEMBER(Unit, m_PhysicalUnit, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_FallbackScreenDPI, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_DefaultSpriteDPI, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_DynamicPixelsPerUnit, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::Canvas*, m_Canvas, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_PrevScaleFactor, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, m_PrevReferencePixelsPerUnit, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Set while the bad resolution has been reported, so Handle's every
    // frame warns once.
    KELTO_MEMBER(bool, m_WarnedResolution, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    KELTO_PROPERTY_DECL(ScaleMode, uiScaleMode, { return m_UiScaleMode; }, { m_UiScaleMode = value; })
    KELTO_PROPERTY_DECL(float, referencePixelsPerUnit, { return m_ReferencePixelsPerUnit; },
                        { m_ReferencePixelsPerUnit = value; })
    KELTO_PROPERTY_DECL(float, scaleFactor, { return m_ScaleFactor; }, { m_ScaleFactor = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, referenceResolution, { return m_ReferenceResolution; },
                        { m_ReferenceResolution = value; })
    KELTO_PROPERTY_DECL(ScreenMatchMode, screenMatchMode, { return m_ScreenMatchMode; }, { m_ScreenMatchMode = value; })
    KELTO_PROPERTY_DECL(float, matchWidthOrHeight, { return m_MatchWidthOrHeight; }, { m_MatchWidthOrHeight = value; })
    KELTO_PROPERTY_DECL(Unit, physicalUnit, { return m_PhysicalUnit; }, { m_PhysicalUnit = value; })
    KELTO_PROPERTY_DECL(float, fallbackScreenDPI, { return m_FallbackScreenDPI; }, { m_FallbackScreenDPI = value; })
    KELTO_PROPERTY_DECL(float, defaultSpriteDPI, { return m_DefaultSpriteDPI; }, { m_DefaultSpriteDPI = value; })
    KELTO_PROPERTY_DECL(float, dynamicPixelsPerUnit, { return m_DynamicPixelsPerUnit; },
                        { m_DynamicPixelsPerUnit = value; })

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;

    KELTO_METHOD_DECL(virtual void, Update, ()) { Handle(); }
    // Nothing while the canvas is missing or not a root canvas.
    KELTO_METHOD_DECL(virtual void, Handle, ());
    KELTO_METHOD_DECL(virtual void, HandleWorldCanvas, ());
    KELTO_METHOD_DECL(virtual void, HandleConstantPixelSize, ());
    // Matching blends the two ratios in log space, so a match of 0.5 is
    // their geometric mean.
    KELTO_METHOD_DECL(virtual void, HandleScaleWithScreenSize, ());
    // An unknown screen dpi (0) is the fallback dpi.
    KELTO_METHOD_DECL(virtual void, HandleConstantPhysicalSize, ());

    // Stored enumerations outside their tables take their defaults (one
    // warning each).
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

protected:
    // Each writes the canvas only when the value differs from the last one
    // given (and a canvas is there).
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

private:
    static LudraEngine::RequireComponent* RequiredComponents();
};
KELTO_ENUM(CanvasScaler::ScaleMode)
KELTO_ENUM(CanvasScaler::ScreenMatchMode)
KELTO_ENUM(CanvasScaler::Unit)
}  // namespace LudraEngine::UI
