// The canvas graphic that draws a sprite: stretched, nine-sliced (borders
// keep their pixel size), tiled, or partly filled as a bar or a pie. It
// reports the sprite's size to layout, sizes itself to the sprite on
// request and can let pointer hits through the sprite's transparent pixels.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ICanvasRaycastFilter.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/Sprite.h"
#include "LudraUI/UI/Core/MaskableGraphic.h"
#include "LudraUI/UI/Graphics/ImageGeometry.h"
#include "LudraUI/UI/Layout/LayoutInterfaces.h"

namespace LudraEngine::UI
{
class Image : public MaskableGraphic,
              public ICanvasRaycastFilter,
              public ISerializationCallbackReceiver,
              public ILayoutElement
{
    KELTO_SCRIPT_CLASS(MaskableGraphic)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ICanvasRaycastFilter>())
                            .Implements(Kelto::ClassOf<ISerializationCallbackReceiver>())
                            .Implements(Kelto::ClassOf<ILayoutElement>())
                            .Attribute(MenuEntry()))
public:
    using Type = ImageType;
    using FillMethod = ImageFillMethod;
    using OriginHorizontal = ImageOriginHorizontal;
    using OriginVertical = ImageOriginVertical;
    using Origin90 = ImageOrigin90;
    using Origin180 = ImageOrigin180;
    using Origin360 = ImageOrigin360;
    using VertexList = System::Collections::Generic::List<UIVertex>;

    // Without a sprite, or without a canvas, a unit is this many pixels.
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // Stored under "m_Frame" by earlier data.
    KELTO_MEMBER(Sprite*, m_Sprite, LUDRA_EVENT_STORED_AS("m_Frame"));
    // Drawn instead of m_Sprite while set.
    KELTO_MEMBER(Sprite*, m_OverrideSprite, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Type, m_Type, LUDRA_EVENT_STORED);
    // Simple and filled images only.
    KELTO_MEMBER(bool, m_PreserveAspect, LUDRA_EVENT_STORED);
    // Sliced and tiled images only.
    KELTO_MEMBER(bool, m_FillCenter, LUDRA_EVENT_STORED);
    KELTO_MEMBER(FillMethod, m_FillMethod, LUDRA_EVENT_STORED);
    // 0 to 1.
    KELTO_MEMBER(float, m_FillAmount, LUDRA_EVENT_STORED.Attribute(Kelto::New<LudraEngine::RangeAttribute>(0.0f, 1.0f)));
    // Radial fills only.
    KELTO_MEMBER(bool, m_FillClockwise, LUDRA_EVENT_STORED);
    // An Origin* value of the fill method's enumeration.
    KELTO_MEMBER(int32_t, m_FillOrigin, LUDRA_EVENT_STORED);
    // Pointer hits on sprite pixels of less alpha are let through.
    KELTO_MEMBER(float, m_EventAlphaThreshold, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    // Scratch points shared by every image, so that building a shape
    // allocates nothing: the sliced grid, and the working quad of a fill.
    KELTO_STATIC_MEMBER(Kelto::Array<Vector2>*, s_VertScratch, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<Vector2>*, s_UVScratch, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<Vector2>*, s_Xy, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<Vector2>*, s_Uv, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_DECL(Sprite*, sprite, { return m_Sprite; }, ;)
    // The sprite drawn: the override while it lives, else the sprite.
    KELTO_PROPERTY_DECL(Sprite*, overrideSprite, ;, ;)
    KELTO_PROPERTY_DECL(Type, type, { return m_Type; }, ;)
    KELTO_PROPERTY_DECL(bool, preserveAspect, { return m_PreserveAspect; }, ;)
    KELTO_PROPERTY_DECL(bool, fillCenter, { return m_FillCenter; }, ;)
    // A new method starts again from its first origin.
    KELTO_PROPERTY_DECL(FillMethod, fillMethod, { return m_FillMethod; }, ;)
    // Clamped to 0..1.
    KELTO_PROPERTY_DECL(float, fillAmount, { return m_FillAmount; }, ;)
    KELTO_PROPERTY_DECL(bool, fillClockwise, { return m_FillClockwise; }, ;)
    KELTO_PROPERTY_DECL(int32_t, fillOrigin, { return m_FillOrigin; }, ;)
    KELTO_PROPERTY_DECL(float, eventAlphaThreshold, { return m_EventAlphaThreshold; },
                        { m_EventAlphaThreshold = value; })
    KELTO_PROPERTY_GET_DECL(bool, hasBorder, ;)
    // Sprite pixels per canvas reference pixel.
    KELTO_PROPERTY_GET_DECL(float, pixelsPerUnit, ;)

    KELTO_METHOD_DECL(Texture*, get_mainTexture, ()) override;
    KELTO_METHOD_DECL(void, SetNativeSize, ()) override;

    KELTO_METHOD_DECL(virtual void, OnBeforeSerialize, ()) override {}
    // Stored values outside their ranges are brought back into them.
    KELTO_METHOD_DECL(virtual void, OnAfterDeserialize, ()) override;

    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputHorizontal, ()) override {}
    KELTO_METHOD_DECL(virtual void, CalculateLayoutInputVertical, ()) override {}
    KELTO_METHOD_DECL(virtual float, get_minWidth, ()) override { return 0.0f; }
    KELTO_METHOD_DECL(virtual float, get_preferredWidth, ()) override;
    KELTO_METHOD_DECL(virtual float, get_flexibleWidth, ()) override { return -1.0f; }
    KELTO_METHOD_DECL(virtual float, get_minHeight, ()) override { return 0.0f; }
    KELTO_METHOD_DECL(virtual float, get_preferredHeight, ()) override;
    KELTO_METHOD_DECL(virtual float, get_flexibleHeight, ()) override { return -1.0f; }
    KELTO_METHOD_DECL(virtual int32_t, get_layoutPriority, ()) override { return 0; }

    // True where the sprite's alpha reaches the threshold; a sprite whose
    // texture cannot be read logs an error and accepts the hit.
    KELTO_METHOD_DECL(virtual bool, IsRaycastLocationValid, (Vector2 screenPoint, Camera* eventCamera)) override;

    KELTO_METHOD_DECL(void, OnFillVBO, (VertexList * vbo)) override;

private:
    static System::Object* MenuEntry();
    ImageGeometry::SpriteMetrics MetricsOf(Sprite* sprite);
    Vector4 GetDrawingDimensions(Sprite* sprite, bool preserveAspect);
    float PreferredSize(int32_t axis);
    static void MakeScratch();
};
}  // namespace LudraEngine::UI
