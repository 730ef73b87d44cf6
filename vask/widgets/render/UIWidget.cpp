/*
 * Holds a widget's size, pivot, color and depth and prepares its vertices for the panel it belongs
 * to. CreatePanel joins the widget to a panel once it has started and is active, and
 * RemoveFromPanel takes it out when it is disabled or destroyed. Two flags carry pending work:
 * mChanged asks for the vertices to be filled again, mMoved for them to be transformed again.
 * UpdateTransform reports the flags and UpdateGeometry then acts on them. The corner queries hand
 * back one shared array, so a result must be read or copied before the next query.
 */
#include "vask/widgets/render/UIWidget.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/render/UIPanel.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

namespace
{
constexpr LudraEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}

void UIWidget::Ctor()
{
    UIRect::Ctor();
    mColor = kWhite;
    mPivot = Pivot::Center;
    mWidth = 100;
    mHeight = 100;
    keepAspectRatio = AspectRatioSource::Free;
    aspectRatio = 1.0f;
    geometry = Kelto::New<UIGeometry>();
    fillGeometry = true;
    mPlayMode = true;
    mDrawRegion = Vector4(0, 0, 1, 1);
    mIsVisibleByAlpha = true;
    mIsVisibleByPanel = true;
    mIsInFront = true;
    mCorners = Kelto::Array<Vector3>::New(4);
    // No frame has the number -1, so the first request for the alpha or the matrix computes it.
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
}

void UIWidget::SanitizeStored()
{
    SanitizeAnchors();
    mColor = LudraEngine::Color{Finite(mColor.r, 1.0f), Finite(mColor.g, 1.0f), Finite(mColor.b, 1.0f),
                                Finite(mColor.a, 1.0f)};
    aspectRatio = Finite(aspectRatio, 1.0f);
    // set_width and set_height split this number into a column (remainder by 3) and a row
    // (quotient by 3), which works just for 0 to 8.
    const int32_t p = static_cast<int32_t>(mPivot);
    if (p < 0 || p > 8)
        mPivot = Pivot::Center;
    const int32_t k = static_cast<int32_t>(keepAspectRatio);
    if (k < 0 || k > 2)
        keepAspectRatio = AspectRatioSource::Free;
    // UpdateGeometry uses the geometry without a null test, so a missing one is replaced here.
    if (geometry == nullptr)
        geometry = Kelto::New<UIGeometry>();
    if (mCorners == nullptr)
        mCorners = Kelto::Array<Vector3>::New(4);
}

// Gives left, bottom, right and top around the pivot as origin: a pivot offset of 0.5, 0.5 on
// 100x40 gives -50, -20, 50, 20.
Vector4 UIWidget::LocalRect() const
{
    const Vector2 offset = WexoMath::GetPivotOffset(mPivot);
    const float x0 = -offset.x * static_cast<float>(mWidth);
    const float y0 = -offset.y * static_cast<float>(mHeight);
    return Vector4(x0, y0, x0 + static_cast<float>(mWidth), y0 + static_cast<float>(mHeight));
}

// Resizes a free widget directly. For an anchored one it moves the anchors instead, because
// OnAnchor derives the size from them and would overwrite a direct change.
void UIWidget::set_width(int32_t value)
{
    const int32_t min = get_minWidth();
    if (value < min)
        value = min;
    // When the ratio is based on height, the width is a derived value, so a request for it is
    // dropped.
    if (value == mWidth || keepAspectRatio == AspectRatioSource::BasedOnHeight)
        return;
    if (!get_isAnchoredHorizontally())
    {
        SetDimensions(value, mHeight);
        return;
    }
    const bool both = Alive(leftAnchor->target) && Alive(rightAnchor->target);
    // With both sides anchored, the pivot's column picks the edge that moves: column 0 moves the
    // right edge, column 2 the left one, and the middle column shares the change between them.
    const int32_t column = static_cast<int32_t>(mPivot) % 3;
    if (both && column == 0)
        WexoMath::AdjustWidget(this, 0, 0, static_cast<float>(value - mWidth), 0);
    else if (both && column == 2)
        WexoMath::AdjustWidget(this, static_cast<float>(mWidth - value), 0, 0, 0);
    else if (both)
    {
        int32_t d = value - mWidth;
        // Drops the odd unit so that each edge moves by a whole number: growing by 5 becomes 4, or
        // 2 a side, and shrinking by 5 becomes 6. Growing by 1 therefore does nothing.
        d = d - (d & 1);
        if (d != 0)
            WexoMath::AdjustWidget(this, -d * 0.5f, 0, d * 0.5f, 0);
    }
    else if (Alive(leftAnchor->target))
        WexoMath::AdjustWidget(this, 0, 0, static_cast<float>(value - mWidth), 0);
    else
        WexoMath::AdjustWidget(this, static_cast<float>(mWidth - value), 0, 0, 0);
}

void UIWidget::set_height(int32_t value)
{
    const int32_t min = get_minHeight();
    if (value < min)
        value = min;
    if (value == mHeight || keepAspectRatio == AspectRatioSource::BasedOnWidth)
        return;
    if (!get_isAnchoredVertically())
    {
        SetDimensions(mWidth, value);
        return;
    }
    const bool both = Alive(bottomAnchor->target) && Alive(topAnchor->target);
    // Rows count from the top: row 2 keeps the bottom edge and moves the top one, row 0 does the
    // reverse.
    const int32_t row = static_cast<int32_t>(mPivot) / 3;
    if (both && row == 2)
        WexoMath::AdjustWidget(this, 0, 0, 0, static_cast<float>(value - mHeight));
    else if (both && row == 0)
        WexoMath::AdjustWidget(this, 0, static_cast<float>(mHeight - value), 0, 0);
    else if (both)
    {
        int32_t d = value - mHeight;
        // Going from 40 to 37, d is -3 and becomes -4, so each edge moves in by 2.
        d = d - (d & 1);
        if (d != 0)
            WexoMath::AdjustWidget(this, 0, -d * 0.5f, 0, d * 0.5f);
    }
    else if (Alive(bottomAnchor->target))
        WexoMath::AdjustWidget(this, 0, 0, 0, static_cast<float>(value - mHeight));
    else
        WexoMath::AdjustWidget(this, 0, static_cast<float>(mHeight - value), 0, 0);
}

// Applies no minimum of its own; set_width and set_height raise the value before they call this.
void UIWidget::SetDimensions(int32_t w, int32_t h)
{
    if (w == mWidth && h == mHeight)
        return;
    const int32_t oldWidth = mWidth;
    const int32_t oldHeight = mHeight;
    mWidth = w;
    mHeight = h;
    // A zero divisor keeps the old size rather than storing a ratio or a size
    // that no later step can recover from.
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth)
    {
        if (aspectRatio == 0.0f)
        {
            mWidth = oldWidth;
            mHeight = oldHeight;
            return;
        }
        // The height passed in is discarded: a width of 200 at ratio 1.5 gives 133.
        mHeight = Mathf::RoundToInt(static_cast<float>(mWidth) / aspectRatio);
    }
    else if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        mWidth = Mathf::RoundToInt(static_cast<float>(mHeight) * aspectRatio);
    else
    {
        if (mHeight == 0)
        {
            mWidth = oldWidth;
            mHeight = oldHeight;
            return;
        }
        // Without a fixed ratio, the stored one follows the size, so locking it later starts from
        // the current shape.
        aspectRatio = static_cast<float>(mWidth) / static_cast<float>(mHeight);
    }
    // A new size moves the corners although the transform stays the same, so UpdateTransform
    // couldn't detect it from the transform alone.
    mMoved = true;
    if (autoResizeBoxCollider)
        ResizeCollider();
    MarkAsChanged();
}

Vector2 UIWidget::get_pivotOffset()
{
    return WexoMath::GetPivotOffset(mPivot);
}

// Changes the pivot while the rectangle stays in place: the transform is moved by as much as the
// first corner shifted, and then rounded to whole local units.
void UIWidget::set_pivot(Pivot value)
{
    if (mPivot == value)
        return;
    // Must be a copy, since the second query below fills the same array again.
    const Vector3 before = get_worldCorners()->Elements()[0];
    mPivot = value;
    mChanged = true;
    const Vector3 after = get_worldCorners()->Elements()[0];
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_position();
    // The correction is made in world space, which under a rotated parent can also alter the local
    // z, so the old z is kept and put back.
    const float z = t->get_localPosition().z;
    pos.x += before.x - after.x;
    pos.y += before.y - after.y;
    t->set_position(pos);
    pos = t->get_localPosition();
    pos.x = Mathf::Round(pos.x);
    pos.y = Mathf::Round(pos.y);
    pos.z = z;
    t->set_localPosition(pos);
}

// Leaves the transform where it is, so unlike with set_pivot the rectangle shifts around it.
void UIWidget::set_rawPivot(Pivot value)
{
    if (mPivot == value)
        return;
    mPivot = value;
    if (autoResizeBoxCollider)
        ResizeCollider();
    MarkAsChanged();
}

void UIWidget::set_color(LudraEngine::Color value)
{
    if (mColor.r == value.r && mColor.g == value.g && mColor.b == value.b && mColor.a == value.a)
        return;
    // Has to be compared before the assignment. Only a new alpha concerns the children, because
    // they multiply their parent's alpha into their own.
    const bool alphaChanged = mColor.a != value.a;
    mColor = value;
    Invalidate(alphaChanged);
}

void UIWidget::set_alpha(float value)
{
    if (mColor.a == value)
        return;
    mColor.a = value;
    Invalidate(true);
}

// Leaves out this widget's own visibility flags. Invalidate derives those flags from this value,
// so with UpdateFinalAlpha's zero for hidden widgets, one hidden by alpha could not come back.
float UIWidget::CalculateCumulativeAlpha(int32_t frameID)
{
    UIRect* p = get_parent();
    return p != nullptr ? p->CalculateFinalAlpha(frameID) * mColor.a : mColor.a;
}

float UIWidget::CalculateFinalAlpha(int32_t frameID)
{
    // Computed once per frame number; Invalidate resets the number to force a new result within
    // the same frame.
    if (mAlphaFrameID != frameID)
    {
        mAlphaFrameID = frameID;
        UpdateFinalAlpha(frameID);
    }
    return finalAlpha;
}

void UIWidget::UpdateFinalAlpha(int32_t frameID)
{
    if (!mIsVisibleByAlpha || !mIsInFront)
    {
        finalAlpha = 0.0f;
        return;
    }
    UIRect* p = get_parent();
    // Alphas multiply down the hierarchy: a parent at 0.5 and an own alpha of 0.5 give 0.25.
    finalAlpha = p != nullptr ? p->CalculateFinalAlpha(frameID) * mColor.a : mColor.a;
}

bool UIWidget::get_isVisible()
{
    return mIsVisibleByPanel && mIsVisibleByAlpha && mIsInFront && finalAlpha > 0.001f && WexoTools::GetActive(this);
}

bool UIWidget::get_hasVertices()
{
    return geometry != nullptr && geometry->get_hasVertices();
}

bool UIWidget::get_hasBoxCollider()
{
    LudraEngine::GameObject* go = get_gameObject();
    LudraEngine::Collider* first = go->GetComponent<LudraEngine::Collider>();
    // A 3D box counts just when it is the first collider found on the object; a 2D box counts in
    // any case.
    return (Alive(first) && Same(first, go->GetComponent<LudraEngine::BoxCollider>())) ||
           Alive(go->GetComponent<LudraEngine::BoxCollider2D>());
}

bool UIWidget::UpdateVisibility(bool visibleByAlpha, bool visibleByPanel)
{
    if (mIsVisibleByAlpha == visibleByAlpha && mIsVisibleByPanel == visibleByPanel)
        return false;
    mChanged = true;
    mIsVisibleByAlpha = visibleByAlpha;
    mIsVisibleByPanel = visibleByPanel;
    return true;
}

void UIWidget::Invalidate(bool includeChildren)
{
    mChanged = true;
    mAlphaFrameID = -1;
    // Without a panel, visibility can't be decided yet. CreatePanel calls this method again after
    // joining one.
    if (panel == nullptr)
        return;
    const bool vis = hideIfOffScreen || panel->get_hasCumulativeClipping() ? panel->IsVisible(this) : true;
    const int32_t frame = LudraEngine::Time::get_frameCount();
    // Must come before UpdateFinalAlpha, which reads the alpha flag set here.
    UpdateVisibility(CalculateCumulativeAlpha(frame) > 0.001f, vis);
    UpdateFinalAlpha(frame);
    if (includeChildren)
        UIRect::Invalidate(true);
}

void UIWidget::set_depth(int32_t value)
{
    if (mDepth == value)
        return;
    // Taken out under the old depth and added again under the new one, so the depth doesn't change
    // while the panel holds the widget.
    if (panel != nullptr)
        panel->RemoveWidget(this);
    mDepth = value;
    if (panel != nullptr)
    {
        panel->AddWidget(this);
        if (!LudraEngine::Application::get_isPlaying())
        {
            panel->SortWidgets();
            panel->RebuildAllDrawCalls();
        }
    }
}

int32_t UIWidget::get_raycastDepth()
{
    if (panel == nullptr)
        CreatePanel();
    // Depth 5 on a panel of depth 2 gives 2005, so the panel's depth outweighs the widget's as
    // long as widget depths stay well below 1000.
    return panel != nullptr ? mDepth + panel->get_depth() * 1000 : mDepth;
}

Kelto::Array<Vector3>* UIWidget::get_localCorners()
{
    FillCorners(mCorners, LocalRect(), nullptr);
    return mCorners;
}

Kelto::Array<Vector3>* UIWidget::get_worldCorners()
{
    FillCorners(mCorners, LocalRect(), get_cachedTransform());
    return mCorners;
}

Vector2 UIWidget::get_localSize()
{
    Kelto::Array<Vector3>* c = get_localCorners();
    const Vector3 d = c->Elements()[2] - c->Elements()[0];
    return Vector2(d.x, d.y);
}

Vector3 UIWidget::get_localCenter()
{
    Kelto::Array<Vector3>* c = get_localCorners();
    return Vector3::Lerp(c->Elements()[0], c->Elements()[2], 0.5f);
}

Vector3 UIWidget::get_worldCenter()
{
    return get_cachedTransform()->TransformPoint(get_localCenter());
}

Kelto::Array<Vector3>* UIWidget::GetSides(Transform* relativeTo)
{
    FillSides(mCorners, LocalRect(), get_cachedTransform(), relativeTo);
    return mCorners;
}

LudraEngine::Bounds UIWidget::CalculateBounds()
{
    return CalculateBounds(nullptr);
}

LudraEngine::Bounds UIWidget::CalculateBounds(Transform* relativeParent)
{
    if (relativeParent == nullptr)
    {
        Vector3* c = get_localCorners()->Elements();
        // Starts as a point on the first corner; an empty box at the origin would pull the origin
        // into the bounds.
        LudraEngine::Bounds b(c[0], Vector3(0, 0, 0));
        for (int32_t i = 1; i < 4; ++i)
            b.Encapsulate(c[i]);
        return b;
    }
    const LudraEngine::Matrix4x4 toLocal = relativeParent->get_worldToLocalMatrix();
    Vector3* c = get_worldCorners()->Elements();
    LudraEngine::Bounds b(toLocal.MultiplyPoint3x4(c[0]), Vector3(0, 0, 0));
    for (int32_t i = 1; i < 4; ++i)
        b.Encapsulate(toLocal.MultiplyPoint3x4(c[i]));
    return b;
}

Vector4 UIWidget::get_drawingDimensions()
{
    const Vector4 r = LocalRect();
    const Vector4 d = mDrawRegion;
    // The region is a fraction of the rectangle: 0.25 on edges -50 and 50 gives -25. Exact 0 and 1
    // return the edge itself, free of rounding error.
    return Vector4(d.x == 0.0f ? r.x : Mathf::Lerp(r.x, r.z, d.x), d.y == 0.0f ? r.y : Mathf::Lerp(r.y, r.w, d.y),
                   d.z == 1.0f ? r.z : Mathf::Lerp(r.x, r.z, d.z), d.w == 1.0f ? r.w : Mathf::Lerp(r.y, r.w, d.w));
}

void UIWidget::set_drawRegion(Vector4 value)
{
    if (mDrawRegion.x == value.x && mDrawRegion.y == value.y && mDrawRegion.z == value.z && mDrawRegion.w == value.w)
        return;
    mDrawRegion = value;
    if (autoResizeBoxCollider)
        ResizeCollider();
    MarkAsChanged();
}

void UIWidget::RaiseNotImplemented(const char* what)
{
    std::string message = GetKeltoClass()->name.c_str();
    message += what;
    Kelto::Raise<System::NotImplementedException>(message);
}

void UIWidget::set_material(LudraEngine::Material*)
{
    RaiseNotImplemented(" does not have a material setter");
}

LudraEngine::Texture* UIWidget::get_mainTexture()
{
    LudraEngine::Material* mat = get_material();
    return Alive(mat) ? mat->get_mainTexture() : nullptr;
}

void UIWidget::set_mainTexture(LudraEngine::Texture*)
{
    RaiseNotImplemented(" does not have a mainTexture setter");
}

LudraEngine::Shader* UIWidget::get_shader()
{
    LudraEngine::Material* mat = get_material();
    return Alive(mat) ? mat->get_shader() : nullptr;
}

void UIWidget::set_shader(LudraEngine::Shader*)
{
    RaiseNotImplemented(" does not have a shader setter");
}

UIPanel* UIWidget::CreatePanel()
{
    // Can be called again and again: it does nothing before the start, while inactive, or once a
    // panel is set.
    if (mStarted && panel == nullptr && get_enabled() && get_cachedGameObject()->get_activeInHierarchy())
    {
        panel = UIPanel::Find(get_cachedTransform(), true, get_cachedGameObject()->get_layer());
        if (panel != nullptr)
        {
            mParentFound = false;
            panel->AddWidget(this);
            CheckLayer();
            // Catches up on the alpha and visibility work that is skipped while there is no panel.
            Invalidate(true);
        }
    }
    return panel;
}

void UIWidget::RemoveFromPanel()
{
    if (panel != nullptr)
    {
        panel->RemoveWidget(this);
        panel = nullptr;
    }
    drawCall = nullptr;
}

void UIWidget::CheckLayer()
{
    if (panel == nullptr)
        return;
    const int32_t layer = panel->get_cachedGameObject()->get_layer();
    if (layer == get_cachedGameObject()->get_layer())
        return;
    LudraEngine::Debug::LogWarning(Kelto::Str("You can't place widgets on a layer different than the UIPanel that manages them."),
                                   this);
    get_cachedGameObject()->set_layer(layer);
}

void UIWidget::MarkAsChanged()
{
    if (!WexoTools::GetActive(this))
        return;
    mChanged = true;
    // In play mode the raised flag is enough, as UpdateGeometry picks it up. Outside it, the draw
    // call has to be marked as well.
    if (panel != nullptr && !mPlayMode)
    {
        SetDirty();
        CheckLayer();
    }
}

void UIWidget::SetDirty()
{
    if (drawCall != nullptr)
        drawCall->isDirty = true;
    else if (get_isVisible() && get_hasVertices())
        CreatePanel();
}

void UIWidget::ParentHasChanged()
{
    UIRect::ParentHasChanged();
    if (panel == nullptr)
        return;
    UIPanel* p = UIPanel::Find(get_cachedTransform(), true, get_cachedGameObject()->get_layer());
    // CreatePanel acts only when the panel is null, so the old panel has to be left first.
    if (p != panel.Get())
    {
        RemoveFromPanel();
        CreatePanel();
    }
}

void UIWidget::set_onRender(UIDrawCall::OnRenderCallback* value)
{
    if (value == mOnRender.Get())
        return;
    // The old callback is taken off before mOnRender is overwritten, while it can still be named.
    // Combine then keeps whatever other callbacks the draw call has.
    if (drawCall != nullptr && drawCall->onRender != nullptr && mOnRender != nullptr)
        drawCall->onRender = UIDrawCall::OnRenderCallback::Remove(drawCall->onRender, mOnRender);
    mOnRender = value;
    if (drawCall != nullptr)
        drawCall->onRender = UIDrawCall::OnRenderCallback::Combine(drawCall->onRender, value);
}

void UIWidget::ResizeCollider()
{
    if (WexoTools::GetActive(this))
        WexoTools::UpdateWidgetCollider(get_gameObject());
}

void UIWidget::Awake()
{
    SanitizeStored();
    mGo = get_gameObject();
    mPlayMode = LudraEngine::Application::get_isPlaying();
}

void UIWidget::OnInit()
{
    UIRect::OnInit();
    RemoveFromPanel();
    mMoved = true;
    // The default size with a scale vector longer than 8 is taken to mean that the scale holds the
    // size; a unit scale is only about 1.73 long. A scale of 200, 50, 1 becomes a 200x50 widget.
    if (mWidth == 100 && mHeight == 100 && get_cachedTransform()->get_localScale().get_magnitude() > 8.0f)
    {
        UpgradeFrom265();
        // Must follow the upgrade, which reads the size out of this scale.
        get_cachedTransform()->set_localScale(Vector3(1, 1, 1));
    }
    Update();
}

void UIWidget::UpgradeFrom265()
{
    const Vector3 scale = get_cachedTransform()->get_localScale();
    mWidth = Mathf::Abs(Mathf::RoundToInt(scale.x));
    mHeight = Mathf::Abs(Mathf::RoundToInt(scale.y));
    WexoTools::UpdateWidgetCollider(get_gameObject(), true);
}

void UIWidget::OnStart()
{
    CreatePanel();
}

void UIWidget::OnUpdate()
{
    // Tries again on later updates, since no panel may have been found at the start.
    if (panel == nullptr)
        CreatePanel();
}

void UIWidget::OnApplicationPause(bool paused)
{
    if (!paused)
        MarkAsChanged();
}

void UIWidget::OnDisable()
{
    RemoveFromPanel();
    UIRect::OnDisable();
}

void UIWidget::OnDestroy()
{
    // After OnDisable the panel is already null, and the call then just clears the draw call
    // again.
    RemoveFromPanel();
}

void UIWidget::MakePixelPerfect()
{
    Transform* t = get_cachedTransform();
    const Vector3 pos = t->get_localPosition();
    t->set_localPosition(Vector3(Mathf::Round(pos.x), Mathf::Round(pos.y), Mathf::Round(pos.z)));
    const Vector3 scale = t->get_localScale();
    // Keeps only the direction, so a mirrored widget with scale -2.5 ends at -1 and stays
    // mirrored.
    t->set_localScale(Vector3(Mathf::Sign(scale.x), Mathf::Sign(scale.y), 1.0f));
}

void UIWidget::SetRect(float x, float y, float width, float height)
{
    const Vector2 po = get_pivotOffset();
    // The transform sits at the pivot, not at the corner: x 10 and width 100 with offset 0.5 put
    // it at 60.
    const float fx = Mathf::Lerp(x, x + width, po.x);
    const float fy = Mathf::Lerp(y, y + height, po.y);
    int32_t finalWidth = Mathf::FloorToInt(width + 0.5f);
    int32_t finalHeight = Mathf::FloorToInt(height + 0.5f);
    // A centered widget gets an even size, because an odd one would have its edges on half units:
    // 101 becomes 100.
    if (po.x == 0.5f)
        finalWidth = (finalWidth >> 1) << 1;
    if (po.y == 0.5f)
        finalHeight = (finalHeight >> 1) << 1;
    Transform* t = get_cachedTransform();
    Vector3 pos = t->get_localPosition();
    pos.x = static_cast<float>(Mathf::FloorToInt(fx + 0.5f));
    pos.y = static_cast<float>(Mathf::FloorToInt(fy + 0.5f));
    t->set_localPosition(pos);
    if (finalWidth < get_minWidth())
        finalWidth = get_minWidth();
    if (finalHeight < get_minHeight())
        finalHeight = get_minHeight();
    set_width(finalWidth);
    set_height(finalHeight);
    // The anchors have to take over the same rectangle, since OnAnchor computes position and size
    // from them.
    if (get_isAnchored())
        AnchorsTakeRect(t->get_parent(), x, y, width, height);
}

// Finds the four edges in the parent's space, then works back from them to a position at the pivot
// and a whole-number size.
void UIWidget::OnAnchor()
{
    Transform* t = get_cachedTransform();
    Transform* parentTrans = t->get_parent();
    const Vector3 pos = t->get_localPosition();
    const Vector2 pvt = get_pivotOffset();
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    float lt = 0, bt = 0, rt = 0, tt = 0, z = 0;
    const int32_t shared = SharedTargetEdges(parentTrans, lt, bt, rt, tt, z);
    // With a shared target, a negative z hides the widget only if hideIfOffScreen is set and the
    // result is not 1. UpdateFinalAlpha then makes its alpha zero.
    if (shared != 0)
        mIsInFront = shared == 1 || !hideIfOffScreen || z >= 0.0f;
    else
    {
        mIsInFront = true;
        // An edge without a target stays where it is now: position 20, offset 0.5 and width 100
        // give -30 on the left and 70 on the right.
        lt = Alive(leftAnchor->target) ? AnchoredEdge(leftAnchor, parentTrans, true) : pos.x - pvt.x * w;
        rt = Alive(rightAnchor->target) ? AnchoredEdge(rightAnchor, parentTrans, true) : pos.x - pvt.x * w + w;
        bt = Alive(bottomAnchor->target) ? AnchoredEdge(bottomAnchor, parentTrans, false) : pos.y - pvt.y * h;
        tt = Alive(topAnchor->target) ? AnchoredEdge(topAnchor, parentTrans, false) : pos.y - pvt.y * h + h;
    }
    Vector3 newPos(Mathf::Lerp(lt, rt, pvt.x), Mathf::Lerp(bt, tt, pvt.y), pos.z);
    newPos.x = Mathf::Round(newPos.x);
    newPos.y = Mathf::Round(newPos.y);
    int32_t newW = Mathf::FloorToInt(rt - lt + 0.5f);
    int32_t newH = Mathf::FloorToInt(tt - bt + 0.5f);
    // The position is already fixed here, so the ratio changes the size around the pivot. A ratio
    // of zero is skipped, because the height is found by dividing by it.
    if (keepAspectRatio != AspectRatioSource::Free && aspectRatio != 0.0f)
    {
        if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
            newW = Mathf::RoundToInt(static_cast<float>(newH) * aspectRatio);
        else
            newH = Mathf::RoundToInt(static_cast<float>(newW) / aspectRatio);
    }
    // Applied after the ratio, so the minimum wins even where that breaks the ratio.
    if (newW < get_minWidth())
        newW = get_minWidth();
    if (newH < get_minHeight())
        newH = get_minHeight();
    // The threshold is on the squared distance, about 0.03 units, so rounding noise doesn't
    // rewrite the transform.
    if ((pos - newPos).get_sqrMagnitude() > 0.001f)
    {
        t->set_localPosition(newPos);
        if (mIsInFront)
            mChanged = true;
    }
    if (newW != mWidth || newH != mHeight)
    {
        // Stored directly, because set_width would answer by moving the anchors this size came
        // from.
        mWidth = newW;
        mHeight = newH;
        if (mIsInFront)
            mChanged = true;
        if (autoResizeBoxCollider)
            ResizeCollider();
    }
}

void UIWidget::PanelSpaceCorners(Vector3& v0, Vector3& v1)
{
    const Vector4 r = LocalRect();
    Transform* t = get_cachedTransform();
    const LudraEngine::Matrix4x4& toPanel = panel->worldToLocal;
    v0 = toPanel.MultiplyPoint3x4(t->TransformPoint(Vector3(r.x, r.y, 0)));
    v1 = toPanel.MultiplyPoint3x4(t->TransformPoint(Vector3(r.z, r.w, 0)));
}

// Needs a panel to be set, as both branches go through it, and returns whether UpdateGeometry has
// work to do.
bool UIWidget::UpdateTransform(int32_t frame)
{
    (void)frame;
    Transform* t = get_cachedTransform();
    mPlayMode = LudraEngine::Application::get_isPlaying();
    if (mMoved)
    {
        // Makes RefreshMatrix rebuild the matrix even if it has already run for this frame number.
        mMatrixFrame = -1;
        t->set_hasChanged(false);
        Vector3 v0, v1;
        PanelSpaceCorners(v0, v1);
        mOldV0 = v0;
        mOldV1 = v1;
    }
    else if (!panel->widgetsAreStatic && t->get_hasChanged())
    {
        mMoved = true;
        mMatrixFrame = -1;
        t->set_hasChanged(false);
        Vector3 v0, v1;
        PanelSpaceCorners(v0, v1);
        if ((mOldV0 - v0).get_sqrMagnitude() > 0.000001f || (mOldV1 - v1).get_sqrMagnitude() > 0.000001f)
        {
            mOldV0 = v0;
            mOldV1 = v1;
        }
    }
    if (mMoved && onChange != nullptr)
        onChange->Invoke();
    return mMoved || mChanged;
}

void UIWidget::RefreshMatrix(int32_t frame)
{
    if (mMatrixFrame != frame)
    {
        mLocalToPanel = panel->worldToLocal * get_cachedTransform()->get_localToWorldMatrix();
        mMatrixFrame = frame;
    }
}

// Returns true when the vertices differ from before, which includes the case where they have just
// disappeared.
bool UIWidget::UpdateGeometry(int32_t frame)
{
    const float fa = CalculateFinalAlpha(frame);
    // OnFill also writes the vertex colors, so a new alpha calls for a full refill and not just a
    // transform.
    if (mIsVisibleByAlpha && mLastAlpha != fa)
        mChanged = true;
    mLastAlpha = fa;
    if (mChanged)
    {
        // Cleared before OnFill runs, so a change raised during filling is kept for the next pass.
        mChanged = false;
        if (mIsVisibleByAlpha && fa > 0.001f && Alive(get_shader()))
        {
            // Read before Clear: if the refill yields nothing, the caller must still learn that
            // the old vertices are gone.
            const bool hadVertices = geometry->get_hasVertices();
            if (fillGeometry)
            {
                geometry->Clear();
                OnFill(geometry->verts, geometry->uvs, geometry->cols);
            }
            if (geometry->get_hasVertices())
            {
                RefreshMatrix(frame);
                geometry->ApplyTransform(mLocalToPanel, panel->generateNormals);
                mMoved = false;
                return true;
            }
            return hadVertices;
        }
        if (geometry->get_hasVertices())
        {
            if (fillGeometry)
                geometry->Clear();
            mMoved = false;
            return true;
        }
        mMoved = false;
        return false;
    }
    // Content is unchanged, so the stored vertices are reused and only the new matrix is applied.
    if (mMoved && geometry->get_hasVertices())
    {
        RefreshMatrix(frame);
        geometry->ApplyTransform(mLocalToPanel, panel->generateNormals);
        mMoved = false;
        return true;
    }
    mMoved = false;
    return false;
}

int32_t UIWidget::PanelCompareFunc(UIWidget* left, UIWidget* right)
{
    if (left->mDepth < right->mDepth)
        return -1;
    if (left->mDepth > right->mDepth)
        return 1;
    LudraEngine::Material* leftMat = left->get_material();
    LudraEngine::Material* rightMat = right->get_material();
    if (Same(leftMat, rightMat))
        return 0;
    if (Alive(leftMat))
        return -1;
    return 1;
}

int32_t UIWidget::FullCompareFunc(UIWidget* left, UIWidget* right)
{
    // Panel order decides first; depth and material matter only between widgets whose panels
    // compare as equal.
    const int32_t byPanel = UIPanel::CompareFunc(left->panel, right->panel);
    return byPanel == 0 ? PanelCompareFunc(left, right) : byPanel;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIWidget)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIWidget::AspectRatioSource, ::Kelto::kGameAssembly, "vask.widgets", "UIWidget/AspectRatioSource")
}
