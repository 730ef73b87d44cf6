/*
 * Draws a UI element as a coloured quad and keeps its canvas renderer up to date. Setters and
 * engine events only mark what is stale and queue the graphic with CanvasUpdateRegistry; the
 * registry later calls Rebuild, which refills the vertices or reassigns the material. Layout goes
 * a separate way, through LayoutRebuilder. The cached canvas ties enabling, disabling and
 * reparenting together: the graphic has to leave GraphicRegistry under the same canvas it was
 * entered with. Cross-fades bypass all of this and tint the renderer directly.
 */
#include "LudraUI/UI/Core/Graphic.h"

#include "LudraEngine/CanvasGroup.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/ICanvasRaycastFilter.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraUI/UI/Core/CanvasListPool.h"
#include "LudraUI/UI/Core/ComponentListPool.h"
#include "LudraUI/UI/Core/GraphicRegistry.h"
#include "LudraUI/UI/Core/IMaterialModifier.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Graphics/IVertexModifier.h"
#include "LudraUI/UI/Layout/LayoutRebuilder.h"

namespace LudraEngine::UI
{
namespace
{
// The list's own growth, asked for the whole room at once, as raising its
// capacity would (the runtime's list offers no capacity setter).
void ReserveVbo(Graphic::VertexList* list)
{
    // Only the elements in use are carried over to the larger array; a list that already has the
    // room is left as it is.
    if (list->get_Capacity() < Graphic::kVboCapacity)
        list->_items = Kelto::GrowArray(list->_items, list->get_Count(), Graphic::kVboCapacity, list, 0);
}
void ClearVbo(Graphic::VertexList* list)
{
    list->Clear();
}

// Pooled lists go back also when a modifier, a filter or a sibling raises
// (the registry logs it and goes on). The modifiers and siblings are script
// behaviours, searched by their interface; the raycast filters include the
// engine's canvas groups, so that walk takes every component.
struct BorrowedCanvases
{
    CanvasListPool::CanvasList* list = CanvasListPool::Get();
    ~BorrowedCanvases() { CanvasListPool::Release(list); }
};
struct BorrowedVbo
{
    Graphic::VertexListPool* pool;
    // Initialised from the member above, so pool has to stay declared first.
    Graphic::VertexList* list = pool->Get();
    ~BorrowedVbo() { pool->Release(list); }
};
}  // namespace

LudraEngine::RequireComponent* Graphic::RequiredComponents()
{
    auto* required = Kelto::New<LudraEngine::RequireComponent>(LudraEngine::TypeOfClass<LudraEngine::CanvasRenderer>());
    // The constructor is given one type, so the second requirement is written into its field.
    required->m_Type1 = LudraEngine::TypeOfClass<LudraEngine::RectTransform>();
    return required;
}

void Graphic::Ctor()
{
    UIBehaviour::Ctor();
    // Written straight to the field, because set_color would also try to queue a rebuild of an
    // object still under construction.
    m_Color = LudraEngine::Color(1, 1, 1, 1);
    m_ColorTweenRunner = Kelto::New<ColorTweenRunner>();
    // StartTween drops a tween when its runner has no behaviour, so this must come before any
    // cross-fade.
    m_ColorTweenRunner->Init(this);
}

Graphic::VertexListPool* Graphic::VboPool()
{
    if (s_VboPool == nullptr)
        s_VboPool = Kelto::New<VertexListPool>(VertexListPool::Action::Bind<&ReserveVbo>(),
                                               VertexListPool::Action::Bind<&ClearVbo>());
    return s_VboPool;
}

LudraEngine::Color Graphic::get_color()
{
    return m_Color;
}

void Graphic::set_color(LudraEngine::Color value)
{
    LudraEngine::Color current = m_Color;
    // SetColor works on the local copy; unless it reports a change, neither the field nor the
    // dirty state is touched. Vertices are enough to dirty, since OnFillVBO writes the colour into
    // them.
    if (SetPropertyUtility::SetColor(current, value))
    {
        m_Color = current;
        SetVerticesDirty();
    }
}

int32_t Graphic::get_depth()
{
    return get_canvasRenderer()->get_absoluteDepth();
}

LudraEngine::RectTransform* Graphic::get_rectTransform()
{
    // A plain null test: the transform is looked up once and then kept. The canvas and renderer
    // getters use the engine's equality instead, so they search again when the cached object has
    // been destroyed.
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<LudraEngine::RectTransform>();
    return m_RectTransform;
}

LudraEngine::Canvas* Graphic::get_canvas()
{
    if (LudraEngine::Object::op_Equality(m_Canvas.Get(), nullptr))
        CacheCanvas();
    // Still null when the search found no canvas, so callers test the result before using it.
    return m_Canvas;
}

LudraEngine::CanvasRenderer* Graphic::get_canvasRenderer()
{
    if (LudraEngine::Object::op_Equality(m_CanvasRender.Get(), nullptr))
        m_CanvasRender = GetComponent<LudraEngine::CanvasRenderer>();
    return m_CanvasRender;
}

LudraEngine::Material* Graphic::get_defaultGraphicMaterial()
{
    if (LudraEngine::Object::op_Equality(s_DefaultUI.Get(), nullptr))
        s_DefaultUI = LudraEngine::Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    // Nothing is lost by skipping an inactive graphic, because OnEnable marks everything dirty.
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    if (m_OnDirtyLayoutCallback != nullptr)
        m_OnDirtyLayoutCallback->Invoke();
}

// Must not be relied on from code that runs inside a graphic rebuild, such as a vertex modifier:
// the registry refuses registrations during that pass, so no further rebuild gets queued.
void Graphic::SetVerticesDirty()
{
    if (!IsActive())
        return;
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyVertsCallback != nullptr)
        m_OnDirtyVertsCallback->Invoke();
}

void Graphic::SetMaterialDirty()
{
    if (!IsActive())
        return;
    m_MaterialDirty = true;
    // Vertices and material share one queue, which keeps a single entry per element; the two flags
    // tell Rebuild which work is due.
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyMaterialCallback != nullptr)
        m_OnDirtyMaterialCallback->Invoke();
}

LudraEngine::Material* Graphic::get_material()
{
    // A destroyed material counts as none, as engine objects compare.
    return LudraEngine::Object::op_Implicit(m_Material.Get()) ? m_Material.Get() : get_defaultMaterial();
}

void Graphic::set_material(LudraEngine::Material* value)
{
    // Compares references, so assigning the material already held queues nothing.
    if (m_Material == value)
        return;
    m_Material = value;
    SetMaterialDirty();
}

LudraEngine::Material* Graphic::get_materialForRendering()
{
    BorrowedComponents components;
    LudraEngine::Material* current = get_material();
    GetComponents(LudraEngine::TypeOfClass<IMaterialModifier>(), components.list);
    // Each modifier receives the previous one's result, so component order matters: with two of
    // them, the second modifies what the first returned. The chain starts again from get_material
    // on each call and m_Material itself is never replaced.
    for (int32_t i = 0; i < components.list->get_Count(); ++i)
        current = Kelto::Cast<IMaterialModifier>(components.list->get_Item(i))->GetModifiedMaterial(current);
    return current;
}

LudraEngine::Texture* Graphic::get_mainTexture()
{
    // Filled by the first OnEnable of any graphic; null before that.
    return s_WhiteTexture;
}

void Graphic::Rebuild(CanvasUpdate update)
{
    // The registry calls this for every stage of its update, but the work belongs to one of them.
    // By then the layout stages have run, so the rect has its new size.
    if (update != CanvasUpdate::PreRender)
        return;
    if (m_VertsDirty)
    {
        UpdateGeometry();
        // Cleared only after the update returns. If a modifier raises, the flag stays set and the
        // work is tried again the next time this graphic is rebuilt.
        m_VertsDirty = false;
    }
    if (m_MaterialDirty)
    {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateGeometry()
{
    BorrowedVbo vbo{VboPool()};
    BorrowedComponents components;
    LudraEngine::RectTransform* rect = get_rectTransform();
    if (rect != nullptr)
    {
        LudraEngine::Rect r = rect->get_rect();
        // A negative size adds no quad, while zero still does. The modifiers run in either case,
        // and SetVertices then receives whatever the list holds, even if empty, so old geometry
        // does not linger.
        if (r.get_width() >= 0 && r.get_height() >= 0)
            OnFillVBO(vbo.list);
    }
    GetComponents(LudraEngine::TypeOfClass<IVertexModifier>(), components.list);
    for (int32_t i = 0; i < components.list->get_Count(); ++i)
        Kelto::Cast<IVertexModifier>(components.list->get_Item(i))->ModifyVertices(vbo.list);
    get_canvasRenderer()->SetVertices(vbo.list);
}

void Graphic::UpdateMaterial()
{
    if (IsActive())
        get_canvasRenderer()->SetMaterial(get_materialForRendering(), get_mainTexture());
}

void Graphic::OnFillVBO(VertexList* vbo)
{
    LudraEngine::Rect r = GetPixelAdjustedRect();
    const float left = r.get_x();
    const float bottom = r.get_y();
    const float right = r.get_x() + r.get_width();
    const float top = r.get_y() + r.get_height();
    // One vertex is reused for all four corners; only position and uv0 change between the Add
    // calls.
    LudraEngine::UIVertex vert = LudraEngine::UIVertex::simpleVert;
    vert.color = LudraEngine::Color32::op_Implicit(get_color());
    const struct
    {
        float x, y, u, v;
    } corners[] = {{left, bottom, 0, 0}, {left, top, 0, 1}, {right, top, 1, 1}, {right, bottom, 1, 0}};
    for (const auto& corner : corners)
    {
        vert.position = LudraEngine::Vector3(corner.x, corner.y, 0);
        vert.uv0 = LudraEngine::Vector2(corner.u, corner.v);
        vbo->Add(vert);
    }
}

// Walks from this object up to the root and fails at the first filter that rejects the point; with
// no filters at all the point is accepted.
bool Graphic::Raycast(LudraEngine::Vector2 sp, LudraEngine::Camera* eventCamera)
{
    BorrowedComponents components;
    bool ignoreParentGroups = false;
    for (LudraEngine::Transform* t = get_transform(); t != nullptr; t = t->get_parent())
    {
        t->GetComponents<LudraEngine::Component>(components.list);
        for (int32_t i = 0; i < components.list->get_Count(); ++i)
        {
            LudraEngine::Component* component = components.list->get_Item(i);
            auto* filter = dynamic_cast<LudraEngine::ICanvasRaycastFilter*>(component);
            if (filter == nullptr)
                continue;
            bool asked = true;
            if (auto* group = dynamic_cast<LudraEngine::CanvasGroup*>(component))
            {
                // A group that ignores its parents is still asked itself; the flag only silences
                // groups met after it. With such a group on a panel and another on the panel's
                // parent, the first decides and the second is skipped. Filters that are not canvas
                // groups are asked regardless.
                asked = !ignoreParentGroups;
                if (asked && group->get_ignoreParentGroups())
                    ignoreParentGroups = true;
            }
            if (asked && !filter->IsRaycastLocationValid(sp, eventCamera))
                return false;
        }
    }
    return true;
}

LudraEngine::Rect Graphic::GetPixelAdjustedRect()
{
    LudraEngine::Canvas* c = get_canvas();
    if (LudraEngine::Object::op_Implicit(c) && c->get_pixelPerfect())
        return LudraEngine::RectTransformUtility::PixelAdjustRect(get_rectTransform(), c);
    return get_rectTransform()->get_rect();
}

LudraEngine::Vector2 Graphic::PixelAdjustPoint(LudraEngine::Vector2 point)
{
    LudraEngine::Canvas* c = get_canvas();
    if (LudraEngine::Object::op_Implicit(c) && c->get_pixelPerfect())
        return LudraEngine::RectTransformUtility::PixelAdjustPoint(point, get_transform(), c);
    return point;
}

void Graphic::CrossFadeColor(LudraEngine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB)
{
    LudraEngine::CanvasRenderer* renderer = get_canvasRenderer();
    if (LudraEngine::Object::op_Equality(renderer, nullptr) || (!useRGB && !useAlpha))
        return;
    // Starts from what the renderer shows now, not from m_Color, so a fade begun during another
    // continues from the current tint without a jump.
    LudraEngine::Color current = renderer->GetColor();
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a)
        return;
    using CoroutineTween::ColorTweenMode;
    // The guard above ensures at least one flag is set, so the last branch can only mean alpha
    // alone.
    ColorTweenMode mode = useRGB && useAlpha ? ColorTweenMode::All : (useRGB ? ColorTweenMode::RGB : ColorTweenMode::Alpha);
    CoroutineTween::ColorTween tween{};
    tween.set_duration(duration);
    tween.set_startColor(current);
    tween.set_targetColor(targetColor);
    // Without a listener the runner would end the tween without applying anything. The callback
    // goes to the renderer, leaving m_Color and the vertices alone.
    tween.AddOnChangedCallback(
        CoroutineTween::ColorTween::Callback::Bind<&LudraEngine::CanvasRenderer::SetColor>(renderer));
    tween.set_ignoreTimeScale(ignoreTimeScale);
    tween.set_tweenMode(mode);
    // The tween is passed by value, so every setter has to run before this call.
    m_ColorTweenRunner->StartTween(tween);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // The black is never shown: in Alpha mode the tween keeps the red, green and blue it started
    // with.
    CrossFadeColor(LudraEngine::Color(0, 0, 0, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::RegisterDirtyLayoutCallback(DirtyCallback* action)
{
    // The combined callback must be stored back. The field is null until something registers,
    // which is why the dirty methods test it before invoking.
    m_OnDirtyLayoutCallback = DirtyCallback::Combine(m_OnDirtyLayoutCallback, action);
}
void Graphic::UnregisterDirtyLayoutCallback(DirtyCallback* action)
{
    m_OnDirtyLayoutCallback = DirtyCallback::Remove(m_OnDirtyLayoutCallback, action);
}
void Graphic::RegisterDirtyVerticesCallback(DirtyCallback* action)
{
    m_OnDirtyVertsCallback = DirtyCallback::Combine(m_OnDirtyVertsCallback, action);
}
void Graphic::UnregisterDirtyVerticesCallback(DirtyCallback* action)
{
    m_OnDirtyVertsCallback = DirtyCallback::Remove(m_OnDirtyVertsCallback, action);
}
void Graphic::RegisterDirtyMaterialCallback(DirtyCallback* action)
{
    m_OnDirtyMaterialCallback = DirtyCallback::Combine(m_OnDirtyMaterialCallback, action);
}
void Graphic::UnregisterDirtyMaterialCallback(DirtyCallback* action)
{
    m_OnDirtyMaterialCallback = DirtyCallback::Remove(m_OnDirtyMaterialCallback, action);
}

void Graphic::CacheCanvas()
{
    BorrowedCanvases canvases;
    get_gameObject()->GetComponentsInParent<LudraEngine::Canvas>(false, canvases.list);
    if (canvases.list->get_Count() > 0)
        m_Canvas = canvases.list->get_Item(0);
}

void Graphic::NotifySiblingsEnabledDisabled()
{
    BorrowedComponents components;
    GetComponents(LudraEngine::TypeOfClass<IGraphicEnabledDisabled>(), components.list);
    for (int32_t i = 0; i < components.list->get_Count(); ++i)
        Kelto::Cast<IGraphicEnabledDisabled>(components.list->get_Item(i))->OnSiblingGraphicEnabledDisabled();
}

void Graphic::OnEnable()
{
    // Searched afresh rather than taken from the cache, because OnTransformParentChanged does
    // nothing while the graphic is inactive and the canvas may have changed meanwhile.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    if (LudraEngine::Object::op_Equality(s_WhiteTexture.Get(), nullptr))
        s_WhiteTexture = LudraEngine::Texture2D::get_whiteTexture();
    SetAllDirty();
    NotifySiblingsEnabledDisabled();
}

// Clearing the renderer also resets its colour: a cross-fade's result is lost.
void Graphic::OnDisable()
{
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    // Refused while the queue holding this graphic is being run; it then stays queued until that
    // pass ends.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    LudraEngine::CanvasRenderer* renderer = get_canvasRenderer();
    // The renderer may already be gone, for instance when the whole object is being destroyed.
    if (LudraEngine::Object::op_Implicit(renderer))
        renderer->Clear();
    // Called directly, since SetLayoutDirty returns early for a graphic that is not active.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    NotifySiblingsEnabledDisabled();
}

// A change made by a layout pass needs no new layout.
void Graphic::OnRectTransformDimensionsChange()
{
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    // Needed during a layout pass too, as a new size needs a new quad. Graphics queued by a layout
    // stage are still rebuilt in the same update.
    SetVerticesDirty();
    if (!CanvasUpdateRegistry::IsRebuildingLayout())
        SetLayoutDirty();
}

// The old layout parent must update too.
void Graphic::OnBeforeTransformParentChanged()
{
    // Has to happen before the move, while the cached canvas is still the one the graphic was
    // registered under.
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void Graphic::OnTransformParentChanged()
{
    if (!IsActive())
        return;
    // get_canvas alone would keep returning the old canvas as long as that one exists.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    SetAllDirty();
}

void Graphic::OnDidApplyAnimationProperties()
{
    // The call does not say which property was animated, so everything is marked.
    SetAllDirty();
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::IMaterialModifier)
KELTO_DEFINE(LudraEngine::UI::IGraphicEnabledDisabled)
KELTO_DEFINE(LudraEngine::UI::SetPropertyUtility)
KELTO_DEFINE(LudraEngine::UI::Graphic)
