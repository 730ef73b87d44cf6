// The base of every visible canvas element. It owns the element's colour and
// material, turns its rectangle into vertices, runs the vertex and material
// modifiers on its game object and hands the result to its canvas renderer.
// Changes never rebuild at once: they set dirty flags and queue the graphic
// with the rebuild registry, whose render stage calls Rebuild.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Canvas.h"
#include "LudraEngine/CanvasRenderer.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/TextGenerator.h"
#include "LudraEngine/Vector2.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"
#include "LudraUI/UI/Core/CoroutineTween/ColorTween.h"
#include "LudraUI/UI/Core/CoroutineTween/TweenRunner.h"
#include "LudraUI/UI/Core/ObjectPool.h"

namespace LudraEngine::UI
{
class Graphic : public LudraEngine::EventSystems::UIBehaviour, public ICanvasElement
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ICanvasElement>())
                            .Attribute(Kelto::ClassOf<LudraEngine::DisallowMultipleComponent>())
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(RequiredComponents()))
public:
    using VertexList = System::Collections::Generic::List<LudraEngine::UIVertex>;
    using VertexListPool = ObjectPool<VertexList*>;
    using DirtyCallback = Kelto::Delegate<void()>;
    using ColorTweenRunner = CoroutineTween::TweenRunner<CoroutineTween::ColorTween>;

    // Stored under "m_Mat" by earlier data.
    KELTO_MEMBER(LudraEngine::Material*, m_Material, LUDRA_EVENT_STORED_AS("m_Mat"));
    KELTO_MEMBER(LudraEngine::Color, m_Color, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::RectTransform*, m_RectTransform, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::CanvasRenderer*, m_CanvasRender, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Canvas*, m_Canvas, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_VertsDirty, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_MaterialDirty, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(DirtyCallback*, m_OnDirtyLayoutCallback, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(DirtyCallback*, m_OnDirtyVertsCallback, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(DirtyCallback*, m_OnDirtyMaterialCallback, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(ColorTweenRunner*, m_ColorTweenRunner, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_STATIC_MEMBER(LudraEngine::Material*, s_DefaultUI, .Flags(Kelto::kFieldFamily));
    KELTO_STATIC_MEMBER(LudraEngine::Texture2D*, s_WhiteTexture, .Flags(Kelto::kFieldFamily));
    // Lists of at least kVboCapacity vertices, handed back empty.
    KELTO_STATIC_MEMBER(VertexListPool*, s_VboPool, .Flags(Kelto::kFieldFamily));

    static constexpr int32_t kVboCapacity = 300;

    // White, with its colour tween runner bound to this graphic.
    void Ctor();

    // Colour is baked into the vertices: only a change rebuilds them.
    KELTO_PROPERTY_DECL(LudraEngine::Color, color, ;, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, depth, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::RectTransform*, rectTransform, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Canvas*, canvas, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::CanvasRenderer*, canvasRenderer, ;)
    KELTO_METHOD_DECL(static LudraEngine::Material*, get_defaultGraphicMaterial, ());

    // Each mark is ignored by an inactive graphic.
    KELTO_METHOD_DECL(virtual void, SetAllDirty, ());
    KELTO_METHOD_DECL(virtual void, SetLayoutDirty, ());
    KELTO_METHOD_DECL(virtual void, SetVerticesDirty, ());
    KELTO_METHOD_DECL(virtual void, SetMaterialDirty, ());
    KELTO_METHOD_DECL(virtual LudraEngine::Material*, get_defaultMaterial, ()) { return get_defaultGraphicMaterial(); }
    KELTO_METHOD_DECL(virtual LudraEngine::Material*, get_material, ());
    KELTO_METHOD_DECL(virtual void, set_material, (LudraEngine::Material * value));
    // The material through every material modifier on the object, in order.
    KELTO_METHOD_DECL(virtual LudraEngine::Material*, get_materialForRendering, ());
    KELTO_METHOD_DECL(virtual LudraEngine::Texture*, get_mainTexture, ());
    // Only the PreRender stage does anything; a failing step keeps its flag.
    KELTO_METHOD_DECL(virtual void, Rebuild, (CanvasUpdate update)) override;
    KELTO_METHOD_DECL(virtual void, UpdateGeometry, ());
    KELTO_METHOD_DECL(virtual void, UpdateMaterial, ());
    // One quad over the (pixel-adjusted) rectangle.
    KELTO_METHOD_DECL(virtual void, OnFillVBO, (VertexList * vbo));
    KELTO_METHOD_DECL(virtual void, SetNativeSize, ()) {}
    // Every raycast filter from this object up to the root must agree; a
    // canvas group that ignores its parents makes the groups above it skipped.
    KELTO_METHOD_DECL(virtual bool, Raycast, (LudraEngine::Vector2 sp, LudraEngine::Camera* eventCamera));

    KELTO_METHOD_DECL(LudraEngine::Transform*, get_transform, ()) override { return Component::get_transform(); }
    KELTO_METHOD_DECL(bool, IsDestroyed, ()) override { return UIBehaviour::IsDestroyed(); }

    KELTO_METHOD_DECL(LudraEngine::Rect, GetPixelAdjustedRect, ());
    KELTO_METHOD_DECL(LudraEngine::Vector2, PixelAdjustPoint, (LudraEngine::Vector2 point));

    // Tweens the canvas renderer's colour (never m_Color); nothing when no
    // channel is asked for or the renderer has the target colour already.
    KELTO_OVERLOAD_DECL(void, CrossFadeColor, (LudraEngine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha))
    {
        CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
    }
    KELTO_OVERLOAD_DECL(void, CrossFadeColor,
                        (LudraEngine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB));
    KELTO_METHOD_DECL(void, CrossFadeAlpha, (float alpha, float duration, bool ignoreTimeScale));

    KELTO_METHOD_DECL(void, RegisterDirtyLayoutCallback, (DirtyCallback * action));
    KELTO_METHOD_DECL(void, UnregisterDirtyLayoutCallback, (DirtyCallback * action));
    KELTO_METHOD_DECL(void, RegisterDirtyVerticesCallback, (DirtyCallback * action));
    KELTO_METHOD_DECL(void, UnregisterDirtyVerticesCallback, (DirtyCallback * action));
    KELTO_METHOD_DECL(void, RegisterDirtyMaterialCallback, (DirtyCallback * action));
    KELTO_METHOD_DECL(void, UnregisterDirtyMaterialCallback, (DirtyCallback * action));

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnRectTransformDimensionsChange, ()) override;
    KELTO_METHOD_DECL(void, OnBeforeTransformParentChanged, ()) override;
    KELTO_METHOD_DECL(void, OnTransformParentChanged, ()) override;
    KELTO_METHOD_DECL(void, OnDidApplyAnimationProperties, ()) override;

protected:
    static VertexListPool* VboPool();

private:
    // The nearest canvas on this object or above it (inactive objects are
    // walked past); none found keeps the cached one.
    KELTO_METHOD_DECL(void, CacheCanvas, ());
    void NotifySiblingsEnabledDisabled();
    static LudraEngine::RequireComponent* RequiredComponents();
};
}  // namespace LudraEngine::UI
