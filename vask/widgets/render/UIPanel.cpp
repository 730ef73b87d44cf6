/*
 * Groups widgets that share material, texture and shader into draw calls, then places, clips and
 * orders those calls for rendering. One LateUpdate per frame serves the whole depth-sorted panel
 * list: UpdateSelf first brings each panel's matrix, layers, widgets and batches up to date, then
 * a second pass hands out render queues. Changes wait in flags until then: mRebuild regroups all
 * widgets of a panel, a draw call's isDirty refills that one alone, and mResized makes widgets
 * check their visibility again. The clip rectangle is mClipRange shifted by mClipOffset, and it
 * feeds culling, corners, anchoring and the range given to the draw calls.
 */
#include "vask/widgets/render/UIPanel.h"

#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/SpringPosition.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

// Shared by all panels: the frame in which the list was last updated. No frame is numbered -1, so
// that value lets the next LateUpdate through.
int32_t UIPanel::mUpdateFrame = -1;

void UIPanel::Ctor()
{
    UIRect::Ctor();
    showInPanelTool = true;
    cullWhileDragging = true;
    softBorderPadding = true;
    renderQueue = RenderQueue::Automatic;
    startingRenderQueue = 3000;
    widgets = Kelto::New<BetterList<UIWidget*>>();
    drawCalls = Kelto::New<BetterList<UIDrawCall*>>();
    worldToLocal = LudraEngine::Matrix4x4::get_identity();
    drawCallClipRange = Vector4(0, 0, 1, 1);
    mAlpha = 1.0f;
    mClipping = Clipping::None;
    mClipRange = Vector4(0, 0, 300, 200);
    mClipSoftness = Vector2(4, 4);
    mMatrixFrame = -1;
    mLayer = -1;
}

// Stored values can be anything, so numbers that are not finite fall back to the defaults of Ctor
// and the two enumerations are checked before other code branches on them.
void UIPanel::SanitizeStored()
{
    SanitizeAnchors();
    mAlpha = Mathf::Clamp01(Finite(mAlpha, 1.0f));
    mClipRange = Vector4(Finite(mClipRange.x, 0), Finite(mClipRange.y, 0), Finite(mClipRange.z, 300),
                         Finite(mClipRange.w, 200));
    mClipSoftness = Vector2(Finite(mClipSoftness.x, 4), Finite(mClipSoftness.y, 4));
    mClipOffset = Vector2(Finite(mClipOffset.x, 0), Finite(mClipOffset.y, 0));
    const int32_t clip = static_cast<int32_t>(mClipping);
    // Clipping has no member with the value 2, so a plain range check from 0 to 4 would let a bad
    // value pass.
    if (clip != 0 && clip != 1 && clip != 3 && clip != 4)
        mClipping = Clipping::None;
    const int32_t mode = static_cast<int32_t>(renderQueue);
    if (mode < 0 || mode > 2)
        renderQueue = RenderQueue::Automatic;
    if (widgets == nullptr)
        widgets = Kelto::New<BetterList<UIWidget*>>();
    if (drawCalls == nullptr)
        drawCalls = Kelto::New<BetterList<UIDrawCall*>>();
}

// Creates the list on first use, so callers need no null check whichever of them comes first.
static BetterList<UIPanel*>* PanelList()
{
    if (UIPanel::list == nullptr)
        UIPanel::list = Kelto::New<BetterList<UIPanel*>>();
    return UIPanel::list;
}

void UIPanel::SortList()
{
    PanelList()->SortWith(&UIPanel::CompareFunc);
}

int32_t UIPanel::get_nextUnusedDepth()
{
    BetterList<UIPanel*>* panels = PanelList();
    if (panels->size == 0)
        return 0;
    // Starting at the lowest integer keeps negative depths right: panels at -5 and -2 give -1,
    // where a start at 0 would give 1.
    int32_t highest = INT32_MIN;
    for (int32_t i = 0; i < panels->size; ++i)
        highest = Mathf::Max(highest, panels->get_Item(i)->mDepth);
    return highest + 1;
}

int32_t UIPanel::CompareFunc(UIPanel* a, UIPanel* b)
{
    if (a == b || a == nullptr || b == nullptr)
        return 0;
    if (a->mDepth != b->mDepth)
        return a->mDepth < b->mDepth ? -1 : 1;
    // The instance ID breaks ties, so panels of equal depth keep one fixed order from sort to sort
    // and do not swap render queues.
    return a->GetInstanceID() < b->GetInstanceID() ? -1 : 1;
}

void UIPanel::set_depth(int32_t value)
{
    if (mDepth == value)
        return;
    mDepth = value;
    // LateUpdate hands out render queues in list order, so a new depth has no effect on drawing
    // until the list is sorted again.
    SortList();
}

void UIPanel::set_sortingOrder(int32_t value)
{
    if (mSortingOrder == value)
        return;
    mSortingOrder = value;
    UpdateDrawCalls();
}

void UIPanel::set_alpha(float value)
{
    // Clamping lets a value that is no number through: it is refused.
    if (!std::isfinite(value))
        return;
    // Clamped before the comparison, so setting 1.5 on a panel already at 1 counts as no change.
    value = Mathf::Clamp01(value);
    if (mAlpha == value)
        return;
    // Drops the alpha cached for this frame, and mResized below makes UpdateWidgets check widgets
    // that have not moved, since they may now fade in or out of sight.
    mAlphaFrameID = -1;
    mResized = true;
    mAlpha = value;
    SetDirty();
}

float UIPanel::CalculateFinalAlpha(int32_t frameID)
{
    if (mAlphaFrameID == frameID)
        return finalAlpha;
    mAlphaFrameID = frameID;
    UIRect* p = get_parent();
    finalAlpha = p != nullptr ? p->CalculateFinalAlpha(frameID) * mAlpha : mAlpha;
    return finalAlpha;
}

void UIPanel::Invalidate(bool includeChildren)
{
    mAlphaFrameID = -1;
    UIRect::Invalidate(includeChildren);
}

void UIPanel::SetDirty()
{
    // Only marks the batches; UpdateSelf refills them in the next pass.
    for (int32_t i = 0; i < drawCalls->size; ++i)
        drawCalls->get_Item(i)->isDirty = true;
    Invalidate(true);
}

// Runs a full pass at once instead of waiting for the frame's own. Resetting mUpdateFrame lifts
// the once-a-frame guard, and LateUpdate on the first panel updates them all. With no panels in
// the list, the rebuild flag simply stays set.
void UIPanel::Refresh()
{
    mRebuild = true;
    mUpdateFrame = -1;
    BetterList<UIPanel*>* panels = PanelList();
    if (panels->size > 0)
        panels->get_Item(0)->LateUpdate();
}

void UIPanel::SortWidgets()
{
    widgets->SortWith(&UIWidget::PanelCompareFunc);
}

// Keeps widgets sorted by inserting at the right place, so no full sort is needed. The new widget
// then joins a fitting draw call or asks for a rebuild.
void UIPanel::AddWidget(UIWidget* w)
{
    mUpdateScroll = true;
    if (widgets->size == 0)
        widgets->Add(w);
    else if (UIWidget::PanelCompareFunc(w, widgets->get_Item(0)) == -1)
        widgets->Insert(0, w);
    else
    {
        // Walks back to the last widget that w does not sort before and inserts behind it, so ties
        // keep their order of arrival. If w sorts before the third of three but not before the
        // second, it goes in at index 2. The check against item 0 above means the walk finds a
        // place.
        for (int32_t i = widgets->size; i > 0;)
        {
            if (UIWidget::PanelCompareFunc(w, widgets->get_Item(--i)) == -1)
                continue;
            widgets->Insert(i + 1, w);
            break;
        }
    }
    FindDrawCall(w);
}

void UIPanel::RemoveWidget(UIWidget* w)
{
    // A widget that was not in the list, or that is in no batch, leaves nothing to redraw.
    if (!widgets->Remove(w) || w->drawCall == nullptr)
        return;
    UIDrawCall* dc = w->drawCall;
    const int32_t depth = w->get_depth();
    // A widget at either end of the batch's depth range may have been what set that range, so the
    // ranges have to be built again. One from the middle needs only the refill asked for below.
    if (depth == dc->depthStart || depth == dc->depthEnd)
        mRebuild = true;
    dc->isDirty = true;
    w->drawCall = nullptr;
}

// Looks for the batch whose depth span takes the widget. It returns that batch if material and
// texture match and the widget is visible, otherwise null, with mRebuild set when the batches have
// to be regrouped.
UIDrawCall* UIPanel::FindDrawCall(UIWidget* w)
{
    LudraEngine::Material* mat = w->get_material();
    LudraEngine::Texture* tex = w->get_mainTexture();
    const int32_t depth = w->get_depth();
    for (int32_t i = 0; i < drawCalls->size; ++i)
    {
        UIDrawCall* dc = drawCalls->get_Item(i);
        // A span also covers the gaps beside the batch, and the first and last are open-ended.
        // With batches at 0-2, 5-7 and 10-12, the middle one accepts 3 to 9; a depth of 4 still
        // goes to the first, which accepts up to 4 and is tried earlier.
        const int32_t low = i == 0 ? INT32_MIN : drawCalls->get_Item(i - 1)->depthEnd + 1;
        const int32_t high = i + 1 == drawCalls->size ? INT32_MAX : drawCalls->get_Item(i + 1)->depthStart - 1;
        if (low > depth || high < depth)
            continue;
        if (Same(dc->get_baseMaterial(), mat) && Same(dc->get_mainTexture(), tex))
        {
            // A hidden widget adds nothing to the batch, so neither a link nor a rebuild is
            // needed.
            if (!w->get_isVisible())
                return nullptr;
            w->drawCall = dc;
            if (w->get_hasVertices())
                dc->isDirty = true;
            return dc;
        }
        // Another material or texture at this depth would have to split the batch, which only a
        // rebuild can do.
        mRebuild = true;
        return nullptr;
    }
    // Reached when the panel has no draw calls yet, or none whose span takes the depth.
    mRebuild = true;
    return nullptr;
}

UIPanel* UIPanel::Find(Transform* trans, bool createIfMissing, int32_t layer)
{
    UIPanel* panel = WexoTools::FindInParents<UIPanel>(trans);
    if (panel == nullptr && createIfMissing)
    {
        // The new panel is made from the topmost transform, not from trans itself, so that it can
        // serve the whole hierarchy.
        Transform* top = trans;
        while (top->get_parent() != nullptr)
            top = top->get_parent();
        panel = WexoTools::CreateUI(top, false, layer);
    }
    return panel;
}

void UIPanel::Awake()
{
    SanitizeStored();
    mGo = get_gameObject();
    mTrans = get_transform();
    // Only the desktop platforms need the half-pixel offset; this system's
    // platform never does, so the refinement by graphics device family and
    // shader level that those platforms take is left out.
    using LudraEngine::RuntimePlatform;
    mHalfPixelOffset = LudraEngine::PlatformIsOneOf(LudraEngine::Application::get_platform(),
                                                    RuntimePlatform::WindowsPlayer, RuntimePlatform::WindowsWebPlayer,
                                                    RuntimePlatform::WindowsEditor, RuntimePlatform::XBOX360);
}

void UIPanel::OnStart()
{
    // Only records the layer. Widgets are moved later, when UpdateLayers finds that the object's
    // layer differs from this one.
    mLayer = get_cachedGameObject()->get_layer();
}

void UIPanel::OnEnable()
{
    mRebuild = true;
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
    OnStart();
    UIRect::OnEnable();
    // Reset a second time, so a matrix stamped while UIRect::OnEnable ran is not taken for this
    // frame's final one.
    mMatrixFrame = -1;
}

void UIPanel::FindParent()
{
    // The search starts at the parent transform, because starting at its own would find this
    // panel.
    Transform* up = get_cachedTransform()->get_parent();
    UIPanel* parent = up != nullptr ? WexoTools::FindInParents<UIPanel>(up) : nullptr;
    if (parent == mParentPanel.Get())
        return;
    // An enabled panel moves to its new parent's child panels.
    const bool linked = UnlinkFromParent();
    // The unlink above finds the old parent through mParentPanel, so it has to come before this
    // assignment.
    mParentPanel = parent;
    if (linked)
        LinkToParent();
}

void UIPanel::LinkToParent()
{
    UIPanel* parent = mParentPanel;
    // A panel listed as its own child would make InvalidateClipping recurse without end.
    if (parent == nullptr || parent == this)
        return;
    if (parent->mChildPanels == nullptr)
        parent->mChildPanels = Kelto::New<BetterList<UIPanel*>>();
    parent->mChildPanels->Add(this);
}

// True only if this panel really was in its parent's list, which FindParent uses to decide whether
// to link it again.
bool UIPanel::UnlinkFromParent()
{
    UIPanel* parent = mParentPanel;
    return parent != nullptr && parent->mChildPanels != nullptr && parent->mChildPanels->Remove(this);
}

void UIPanel::OnInit()
{
    BetterList<UIPanel*>* panels = PanelList();
    // A second entry in the list would update the panel twice a frame and use up render queues
    // twice.
    if (panels->Contains(this))
        return;
    UIRect::OnInit();
    // Must come before the next call, which gives a body only to panels without a parent panel,
    // and before LinkToParent, which needs the parent to be known.
    FindParent();
    AddBodyFor3DEvents();
    mRebuild = true;
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
    panels->Add(this);
    LinkToParent();
    SortList();
}

// A top panel seen by a camera that casts 3D rays gets a kinematic body
// without gravity, so its widgets' colliders move as one body with it.
void UIPanel::AddBodyFor3DEvents()
{
    LudraEngine::GameObject* go = get_cachedGameObject();
    if (Alive(go->GetComponent<LudraEngine::Rigidbody>()) || Alive(mParentPanel))
        return;
    LudraEngine::Camera* cam = get_anchorCamera();
    UICamera* events = Alive(cam) ? cam->GetComponent<UICamera>() : nullptr;
    if (!Alive(events) ||
        (events->eventType != UICamera::EventType::World_3D && events->eventType != UICamera::EventType::UI_3D))
        return;
    // A player built without 3D physics cannot make the body (the engine
    // logs why); it has no colliders for one to carry either.
    LudraEngine::Rigidbody* body = go->AddComponent<LudraEngine::Rigidbody>();
    if (body == nullptr)
        return;
    body->set_isKinematic(true);
    body->set_useGravity(false);
}

void UIPanel::ParentHasChanged()
{
    UIRect::ParentHasChanged();
    FindParent();
}

void UIPanel::OnDisable()
{
    // Hands the batches back first; clearing the list alone would leave them active with no panel
    // to manage them.
    for (int32_t i = 0; i < drawCalls->size; ++i)
        UIDrawCall::Destroy(drawCalls->get_Item(i));
    drawCalls->Clear();
    BetterList<UIPanel*>* panels = PanelList();
    panels->Remove(this);
    UnlinkFromParent();
    mAlphaFrameID = -1;
    mMatrixFrame = -1;
    // With the last panel gone, the whole draw call pool is freed. Resetting the frame stamp lets
    // a panel enabled later in the same frame still be updated.
    if (panels->size == 0)
    {
        UIDrawCall::ReleaseAll();
        mUpdateFrame = -1;
    }
    UIRect::OnDisable();
}

// The first panel called in a frame does the work for the whole list, and calls on the others
// return at once.
void UIPanel::LateUpdate()
{
    const int32_t frame = LudraEngine::Time::get_frameCount();
    if (mUpdateFrame == frame)
        return;
    mUpdateFrame = frame;
    BetterList<UIPanel*>* panels = PanelList();
    // All panels finish UpdateSelf before queues are given out, since it adds and removes draw
    // calls and the counts below must be final.
    for (int32_t i = 0; i < panels->size; ++i)
        panels->get_Item(i)->UpdateSelf();
    // Automatic panels stack their queues: one with 3 draw calls takes 3000 to 3002 and the next
    // starts at 3003. A StartAt panel at 3100 with 2 draw calls then pushes the next free queue to
    // 3102.
    int32_t rq = 3000;
    for (int32_t i = 0; i < panels->size; ++i)
    {
        UIPanel* p = panels->get_Item(i);
        const int32_t count = p->drawCalls->size;
        if (p->renderQueue == RenderQueue::Automatic)
        {
            p->startingRenderQueue = rq;
            p->UpdateDrawCalls();
            rq += count;
        }
        else if (p->renderQueue == RenderQueue::StartAt)
        {
            p->UpdateDrawCalls();
            if (count != 0)
                rq = Mathf::Max(rq, p->startingRenderQueue + count);
        }
        else
        {
            p->UpdateDrawCalls();
            // An Explicit panel puts all its draw calls in one queue, so it reserves a single
            // number however many it has. An empty panel reserves none.
            if (count != 0)
                rq = Mathf::Max(rq, p->startingRenderQueue + 1);
        }
    }
}

void UIPanel::UpdateSelf()
{
    // The matrix and clip bounds come first because the visibility tests in UpdateWidgets rely on
    // them. UpdateWidgets comes before the mRebuild check because it can set that flag itself.
    UpdateTransformMatrix();
    UpdateLayers();
    UpdateWidgets();
    if (mRebuild)
    {
        mRebuild = false;
        FillAllDrawCalls();
    }
    else
    {
        for (int32_t i = 0; i < drawCalls->size;)
        {
            UIDrawCall* dc = drawCalls->get_Item(i);
            // Only batches marked dirty are refilled. One that comes out empty is dropped, and the
            // index stays put because the next batch has moved into its place.
            if (dc->isDirty && !FillDrawCall(dc))
            {
                UIDrawCall::Destroy(dc);
                drawCalls->RemoveAt(i);
                continue;
            }
            ++i;
        }
    }
    if (mUpdateScroll)
    {
        // Cleared before the call, so a request raised while the scrollbars update is kept for the
        // next pass.
        mUpdateScroll = false;
        if (UIScrollView* view = get_gameObject()->GetComponent<UIScrollView>(); view != nullptr)
            view->UpdateScrollbars();
    }
}

void UIPanel::UpdateLayers()
{
    const int32_t layer = get_cachedGameObject()->get_layer();
    if (mLayer == layer)
        return;
    mLayer = layer;
    for (int32_t i = 0; i < widgets->size; ++i)
    {
        UIWidget* w = widgets->get_Item(i);
        // Moves only living widgets whose parent rectangle is this very panel; those nested under
        // another rectangle are not set here.
        if (Alive(w) && w->get_parent() == this)
            w->get_gameObject()->set_layer(layer);
    }
    ResetAnchors();
    for (int32_t i = 0; i < drawCalls->size; ++i)
        drawCalls->get_Item(i)->get_gameObject()->set_layer(layer);
}

void UIPanel::UpdateWidgets()
{
    const int32_t clipCount = get_clipCount();
    bool forced = false;
    // With culling during drags turned off, a scroll view of this panel that is being dragged
    // makes all its widgets count as visible.
    if (!cullWhileDragging)
    {
        BetterList<UIScrollView*>* views = UIScrollView::Enabled();
        for (int32_t i = 0; i < views->size && !forced; ++i)
            if (UIScrollView* view = views->get_Item(i); view->get_panel() == this && view->get_isDragging())
                forced = true;
    }
    // Both the start and the end of forcing change what counts as visible, so either one makes the
    // widgets be checked again, even those that stayed still.
    if (forced != mForced)
    {
        mForced = forced;
        mResized = true;
    }
    const int32_t frame = LudraEngine::Time::get_frameCount();
    bool changed = false;
    for (int32_t i = 0; i < widgets->size; ++i)
    {
        UIWidget* w = widgets->get_Item(i);
        // The list can hold widgets that now belong to another panel or are disabled, and these
        // are left alone.
        if (w->panel.Get() != this || !w->get_enabled())
            continue;
        // UpdateTransform stands first so that it runs for every widget handled here; with the
        // operands swapped, a resize would skip it.
        if (w->UpdateTransform(frame) || mResized)
        {
            const bool visibleByAlpha = forced || w->CalculateCumulativeAlpha(frame) > 0.001f;
            // The corner test runs only when some panel up the chain clips or the widget asks to
            // be hidden off screen.
            const bool visibleByPanel = forced || (clipCount == 0 && !w->hideIfOffScreen) || IsVisible(w);
            w->UpdateVisibility(visibleByAlpha, visibleByPanel);
        }
        if (w->UpdateGeometry(frame))
        {
            changed = true;
            // Once a rebuild is due, and FindDrawCall may request one during this loop, all
            // batches are made anew, so marking single ones would be wasted.
            if (!mRebuild)
            {
                if (w->drawCall != nullptr)
                    w->drawCall->isDirty = true;
                else
                    FindDrawCall(w);
            }
        }
    }
    if (changed && onGeometryUpdated != nullptr)
        onGeometryUpdated->Invoke();
    // Kept until the loop is over, because each widget in it tests the flag.
    mResized = false;
}

void UIPanel::WriteWidget(UIWidget* w, UIDrawCall* dc)
{
    if (generateNormals)
        w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, dc->norms, dc->tans);
    else
        w->WriteToBuffers(dc->verts, dc->uvs, dc->cols, nullptr, nullptr);
    // Gathers the callbacks of all widgets in the batch being filled. CloseDrawCall hands them
    // over and resets the field, so batches must be filled one after another and never
    // interleaved.
    if (w->mOnRender != nullptr)
        mOnRender = UIDrawCall::OnRenderCallback::Combine(mOnRender, w->mOnRender);
}

void UIPanel::CloseDrawCall(UIDrawCall* dc, int32_t count)
{
    dc->UpdateGeometry(count);
    dc->onRender = mOnRender;
    mOnRender = nullptr;
}

// Walks the sorted widgets and starts a new draw call wherever material, texture or shader
// changes. Only neighbours are merged, to keep the drawing order: widgets using A, A, B, A give
// three draw calls, not two.
void UIPanel::FillAllDrawCalls()
{
    // Old draw calls are given back before new ones are created, so that Create can take them from
    // the pool again.
    for (int32_t i = 0; i < drawCalls->size; ++i)
        UIDrawCall::Destroy(drawCalls->get_Item(i));
    drawCalls->Clear();
    LudraEngine::Material* mat = nullptr;
    LudraEngine::Texture* tex = nullptr;
    LudraEngine::Shader* sdr = nullptr;
    UIDrawCall* dc = nullptr;
    int32_t count = 0;
    for (int32_t i = 0; i < widgets->size; ++i)
    {
        UIWidget* w = widgets->get_Item(i);
        if (!w->get_isVisible() || !w->get_hasVertices())
        {
            // Without the link, UpdateWidgets searches for a batch again once the widget's
            // geometry changes.
            w->drawCall = nullptr;
            continue;
        }
        LudraEngine::Material* wm = w->get_material();
        LudraEngine::Texture* wt = w->get_mainTexture();
        LudraEngine::Shader* ws = w->get_shader();
        if (!Same(mat, wm) || !Same(tex, wt) || !Same(sdr, ws))
        {
            if (dc != nullptr && dc->verts->size != 0)
            {
                drawCalls->Add(dc);
                CloseDrawCall(dc, count);
                count = 0;
                dc = nullptr;
            }
            mat = wm;
            tex = wt;
            sdr = ws;
        }
        // Without material, texture and shader there is nothing to draw with, so the widget gets
        // no batch.
        if (!Alive(mat) && !Alive(tex) && !Alive(sdr))
            continue;
        if (dc == nullptr)
        {
            dc = UIDrawCall::Create(this, mat, tex, sdr);
            dc->depthStart = w->get_depth();
            dc->depthEnd = dc->depthStart;
            dc->panel = this;
        }
        else
        {
            const int32_t depth = w->get_depth();
            // Widens the range to take in this widget's depth. FindDrawCall later reads both ends
            // to decide where a new widget belongs.
            if (depth < dc->depthStart)
                dc->depthStart = depth;
            if (depth > dc->depthEnd)
                dc->depthEnd = depth;
        }
        w->drawCall = dc;
        ++count;
        WriteWidget(w, dc);
    }
    // The loop closes a batch only when the next one begins, so the last is closed here.
    if (dc != nullptr && dc->verts->size != 0)
    {
        drawCalls->Add(dc);
        CloseDrawCall(dc, count);
    }
}

// Refills one batch from the widgets linked to it, without regrouping. False means it ended up
// with no vertices, and the caller then destroys it and takes it off the list.
bool UIPanel::FillDrawCall(UIDrawCall* dc)
{
    if (dc == nullptr)
        return false;
    dc->isDirty = false;
    int32_t count = 0;
    for (int32_t i = 0; i < widgets->size;)
    {
        UIWidget* w = widgets->get_Item(i);
        // Dead widgets are dropped on the way, and the index stays put because the next widget
        // slides into the gap.
        if (!Alive(w))
        {
            widgets->RemoveAt(i);
            continue;
        }
        if (w->drawCall.Get() == dc)
        {
            if (w->get_isVisible() && w->get_hasVertices())
            {
                ++count;
                WriteWidget(w, dc);
            }
            else
                w->drawCall = nullptr;
        }
        ++i;
    }
    if (dc->verts->size == 0)
        return false;
    CloseDrawCall(dc, count);
    return true;
}

void UIPanel::UpdateDrawCalls()
{
    Transform* trans = get_cachedTransform();
    const bool clipped = mClipping != Clipping::None;
    if (clipped)
    {
        const Vector4 cr = get_finalClipRegion();
        // The draw calls take a centre and half extents: a 400 by 200 region centred on (10, 20)
        // becomes (10, 20, 200, 100).
        drawCallClipRange = Vector4(cr.x, cr.y, cr.z * 0.5f, cr.w * 0.5f);
    }
    else
        drawCallClipRange = Vector4(0, 0, 0, 0);
    // A zero extent is replaced by half the screen. That includes every panel without clipping: on
    // a 1280 by 720 screen it gets 640 and 360.
    if (drawCallClipRange.z == 0.0f)
        drawCallClipRange.z = LudraEngine::Screen::get_width() * 0.5f;
    if (drawCallClipRange.w == 0.0f)
        drawCallClipRange.w = LudraEngine::Screen::get_height() * 0.5f;
    if (mHalfPixelOffset)
    {
        drawCallClipRange.x -= 0.5f;
        drawCallClipRange.y += 0.5f;
    }
    Vector3 pos;
    if (get_usedForUI())
    {
        pos = trans->get_localPosition();
        if (clipped)
        {
            // Rounded while still in the parent's space, where the units are those of the layout;
            // after TransformPoint a whole number would mean something else.
            pos.x = Mathf::Round(pos.x);
            pos.y = Mathf::Round(pos.y);
        }
        if (Transform* up = trans->get_parent(); up != nullptr)
            pos = up->TransformPoint(pos);
        pos = pos + get_drawCallOffset();
    }
    else
        pos = trans->get_position();
    const LudraEngine::Quaternion rot = trans->get_rotation();
    const Vector3 scale = trans->get_lossyScale();
    for (int32_t i = 0; i < drawCalls->size; ++i)
    {
        UIDrawCall* dc = drawCalls->get_Item(i);
        Transform* t = dc->get_cachedTransform();
        t->set_position(pos);
        t->set_rotation(rot);
        t->set_localScale(scale);
        // Draw calls are numbered in list order: a start of 3000 gives 3000, 3001, 3002. Explicit
        // mode gives all of them the same queue.
        dc->set_renderQueue(renderQueue == RenderQueue::Explicit ? startingRenderQueue : startingRenderQueue + i);
        // A panel that really cuts off its contents does not pass the flag on.
        dc->alwaysOnScreen =
            alwaysOnScreen && (mClipping == Clipping::None || mClipping == Clipping::ConstrainButDontClip);
        dc->set_sortingOrder(mSortingOrder);
        dc->clipTexture = mClipTexture;
    }
}

// --- The rectangle side: clipping, sizes, visibility, anchoring.

void UIPanel::InvalidateClipping()
{
    mResized = true;
    // Makes UpdateTransformMatrix work out the clip bounds again, even if it already ran this
    // frame.
    mMatrixFrame = -1;
    // A widget is tested against each clipping panel above it, so a clip area that moves here can
    // hide or show widgets in child panels too.
    if (BetterList<UIPanel*>* children = mChildPanels; children != nullptr)
        for (int32_t i = 0; i < children->size; ++i)
            children->get_Item(i)->InvalidateClipping();
}

void UIPanel::set_clipping(Clipping value)
{
    if (mClipping == value)
        return;
    mResized = true;
    mClipping = value;
    mMatrixFrame = -1;
}

void UIPanel::set_clipOffset(Vector2 value)
{
    // Moves of up to 0.001 on both axes are ignored and not stored. Small steps measured against
    // the stored value still add up and get through in the end.
    if (Mathf::Abs(mClipOffset.x - value.x) <= 0.001f && Mathf::Abs(mClipOffset.y - value.y) <= 0.001f)
        return;
    mClipOffset = value;
    InvalidateClipping();
    // Called last, so listeners already see the new offset and a reset matrix stamp.
    if (onClipMove != nullptr)
        onClipMove->Invoke(this);
}

void UIPanel::set_baseClipRegion(Vector4 value)
{
    if (Mathf::Abs(mClipRange.x - value.x) <= 0.001f && Mathf::Abs(mClipRange.y - value.y) <= 0.001f &&
        Mathf::Abs(mClipRange.z - value.z) <= 0.001f && Mathf::Abs(mClipRange.w - value.w) <= 0.001f)
        return;
    mResized = true;
    mClipRange = value;
    mMatrixFrame = -1;
    if (UIScrollView* view = get_gameObject()->GetComponent<UIScrollView>(); view != nullptr)
        view->UpdatePosition();
    if (onClipMove != nullptr)
        onClipMove->Invoke(this);
}

// Gives the centre and size of the visible area in the panel's space. A range of (0, 0, 300, 200)
// with an offset of (0, -50) gives (0, -50, 300, 200); without clipping it is the screen size
// around zero.
Vector4 UIPanel::get_finalClipRegion()
{
    const Vector2 size = GetViewSize();
    if (mClipping != Clipping::None)
        return Vector4(mClipRange.x + mClipOffset.x, mClipRange.y + mClipOffset.y, size.x, size.y);
    return Vector4(0, 0, size.x, size.y);
}

void UIPanel::set_clipSoftness(Vector2 value)
{
    mClipSoftness = value;
}

void UIPanel::set_clipTexture(LudraEngine::Texture2D* value)
{
    // Only stored here; UpdateDrawCalls passes it on to the draw calls.
    if (!Same(mClipTexture.Get(), value))
        mClipTexture = value;
}

// Counts the panels from this one upwards that really cut off their contents. SoftClip inside an
// unclipped panel inside another SoftClip gives 2; ConstrainButDontClip does not count.
int32_t UIPanel::get_clipCount()
{
    if (!Alive(this))
        return 0;
    int32_t count = 0;
    for (UIPanel* p = this; p != nullptr; p = p->mParentPanel)
        if (p->mClipping == Clipping::TextureMask || p->mClipping == Clipping::SoftClip)
            ++count;
    return count;
}

Vector2 UIPanel::GetViewSize()
{
    if (mClipping != Clipping::None)
        return Vector2(mClipRange.z, mClipRange.w);
    return WexoTools::get_screenSize();
}

Vector2 UIPanel::GetWindowSize()
{
    Vector2 size = WexoTools::get_screenSize();
    if (UIRoot* r = get_root(); r != nullptr)
        size = size * r->GetPixelSizeAdjustment(Mathf::RoundToInt(size.y));
    // The root's adjustment turns screen pixels into its own units: a 1440 pixel high screen with
    // a factor of 0.5 counts as 720.
    return size;
}

bool UIPanel::get_usedForUI()
{
    LudraEngine::Camera* cam = get_anchorCamera();
    return cam != nullptr && cam->get_orthographic();
}

Vector3 UIPanel::get_drawCallOffset()
{
    LudraEngine::Camera* cam = get_anchorCamera();
    if (cam == nullptr || !cam->get_orthographic())
        return Vector3(0, 0, 0);
    const Vector2 window = GetWindowSize();
    UIRoot* r = get_root();
    const float ps = r != nullptr ? r->get_pixelSizeAdjustment() : 1.0f;
    // Without a root, a 720 pixel high screen and an orthographic size of 1 give 1/720, which is
    // half a pixel in a view two units high.
    const float m = ps / window.y / cam->get_orthographicSize();
    const bool oddX = (Mathf::RoundToInt(window.x) & 1) == 1;
    const bool oddY = (Mathf::RoundToInt(window.y) & 1) == 1;
    // An axis is shifted when exactly one of the two holds, an odd size or the half-pixel offset;
    // together they cancel out. A 1281 by 720 window without the offset moves by -m in x and not
    // at all in y.
    return Vector3(oddX != mHalfPixelOffset ? -m : 0.0f, oddY != mHalfPixelOffset ? m : 0.0f, 0.0f);
}

void UIPanel::UpdateTransformMatrix()
{
    const int32_t frame = LudraEngine::Time::get_frameCount();
    // The matrix and bounds are worked out once a frame. Code that changes the clip area must set
    // mMatrixFrame to -1, or the old bounds stay in use until the next frame.
    if (mMatrixFrame == frame)
        return;
    mMatrixFrame = frame;
    worldToLocal = get_cachedTransform()->get_worldToLocalMatrix();
    const Vector2 size = GetViewSize() * 0.5f;
    const float cx = mClipOffset.x + mClipRange.x;
    const float cy = mClipOffset.y + mClipRange.y;
    // Bounds in the panel's own space: a range of (0, 0, 300, 200) with an offset of (0, -50) runs
    // from (-150, -150) to (150, 50).
    mMin = Vector2(cx - size.x, cy - size.y);
    mMax = Vector2(cx + size.x, cy + size.y);
}

bool UIPanel::IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
{
    UpdateTransformMatrix();
    a = worldToLocal.MultiplyPoint3x4(a);
    b = worldToLocal.MultiplyPoint3x4(b);
    c = worldToLocal.MultiplyPoint3x4(c);
    d = worldToLocal.MultiplyPoint3x4(d);
    // Compares the box around the four corners with the clip area. A rotated quad may therefore
    // pass when only its box overlaps, but one that does overlap is not rejected. Touching edges
    // count as visible.
    const float minX = Mathf::Min(Mathf::Min(a.x, b.x), Mathf::Min(c.x, d.x));
    const float maxX = Mathf::Max(Mathf::Max(a.x, b.x), Mathf::Max(c.x, d.x));
    const float minY = Mathf::Min(Mathf::Min(a.y, b.y), Mathf::Min(c.y, d.y));
    const float maxY = Mathf::Max(Mathf::Max(a.y, b.y), Mathf::Max(c.y, d.y));
    return !(maxX < mMin.x || maxY < mMin.y || minX > mMax.x || minY > mMax.y);
}

bool UIPanel::IsVisible(Vector3 worldPos)
{
    // Looks at this panel's own alpha only, not at the product with its parents'.
    if (mAlpha < 0.001f)
        return false;
    if (mClipping == Clipping::None || mClipping == Clipping::ConstrainButDontClip)
        return true;
    UpdateTransformMatrix();
    const Vector3 p = worldToLocal.MultiplyPoint3x4(worldPos);
    return !(p.x < mMin.x || p.y < mMin.y || p.x > mMax.x || p.y > mMax.y);
}

// The widget must overlap the area of each panel up the chain that clips. With hideIfOffScreen
// set, panels that do not clip are tested as well.
bool UIPanel::IsVisible(UIWidget* w)
{
    Kelto::Array<Vector3>* corners = nullptr;
    Vector3 c[4];
    for (UIPanel* p = this; p != nullptr; p = p->mParentPanel)
    {
        if ((p->mClipping == Clipping::None || p->mClipping == Clipping::ConstrainButDontClip) && !w->hideIfOffScreen)
            continue;
        // Corners are fetched at the first panel that needs them and kept for the rest, so a chain
        // without tests costs nothing.
        if (corners == nullptr)
        {
            corners = w->get_worldCorners();
            for (int32_t i = 0; i < 4; ++i)
                c[i] = corners->Elements()[i];
        }
        if (!p->IsVisible(c[0], c[1], c[2], c[3]))
            return false;
    }
    return true;
}

// Climbs from this panel until it meets the widget's own panel. The climb gives up as soon as
// neither the panel reached nor any above it clips.
bool UIPanel::Affects(UIWidget* w)
{
    if (w == nullptr || w->panel == nullptr || !Alive(this))
        return false;
    for (UIPanel* p = this; p != nullptr;)
    {
        if (p == w->panel.Get())
            return true;
        if (p->get_clipCount() == 0)
            return false;
        p = p->mParentPanel;
    }
    return false;
}

Vector4 UIPanel::ClipEdges() const
{
    const float x0 = mClipOffset.x + mClipRange.x - 0.5f * mClipRange.z;
    const float y0 = mClipOffset.y + mClipRange.y - 0.5f * mClipRange.w;
    // Lowest x, lowest y, highest x, highest y in the panel's space: a range of (0, 0, 300, 200)
    // without offset gives (-150, -100, 150, 100).
    return Vector4(x0, y0, x0 + mClipRange.z, y0 + mClipRange.w);
}

Kelto::Array<Vector3>* UIPanel::get_localCorners()
{
    if (mClipping == Clipping::None)
    {
        Kelto::Array<Vector3>* world = get_worldCorners();
        Transform* t = get_cachedTransform();
        // Converts in place: world is this panel's own mCorners, so local and world corners share
        // one array and each call overwrites the last result. Callers that need both must copy the
        // first.
        for (int32_t i = 0; i < 4; ++i)
            world->Elements()[i] = t->InverseTransformPoint(world->Elements()[i]);
        return world;
    }
    if (mCorners == nullptr)
        mCorners = Kelto::Array<Vector3>::New(4);
    FillCorners(mCorners, ClipEdges(), nullptr);
    return mCorners;
}

Kelto::Array<Vector3>* UIPanel::get_worldCorners()
{
    if (mCorners == nullptr)
        mCorners = Kelto::Array<Vector3>::New(4);
    Vector3* c = mCorners->Elements();
    Transform* t = get_cachedTransform();
    if (mClipping != Clipping::None)
    {
        FillCorners(mCorners, ClipEdges(), t);
        return mCorners;
    }
    if (LudraEngine::Camera* cam = get_anchorCamera(); cam != nullptr)
    {
        Kelto::Array<Vector3>* view = WexoTools::GetWorldCorners(cam, get_cameraRayDistance());
        // Copied into the panel's own array, because get_localCorners writes over the result and
        // must not change the one WexoTools returned.
        for (int32_t i = 0; i < 4; ++i)
            c[i] = view->Elements()[i];
        return mCorners;
    }
    const Vector2 size = GetViewSize();
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    // The order is bottom left, top left, top right, bottom right.
    c[0] = Vector3(-hx, -hy, 0);
    c[1] = Vector3(-hx, hy, 0);
    c[2] = Vector3(hx, hy, 0);
    c[3] = Vector3(hx, -hy, 0);
    if (anchorOffset)
    {
        const Vector3 pos = t->get_position();
        for (int32_t i = 0; i < 4; ++i)
            c[i] = c[i] + pos;
    }
    return mCorners;
}

Kelto::Array<Vector3>* UIPanel::GetSides(Transform* relativeTo)
{
    if (mClipping != Clipping::None)
    {
        Kelto::Array<Vector3>* sides = SharedSides();
        FillSides(sides, ClipEdges(), get_cachedTransform(), relativeTo);
        return sides;
    }
    if (LudraEngine::Camera* cam = get_anchorCamera(); cam != nullptr && anchorOffset)
    {
        Kelto::Array<Vector3>* sides = WexoTools::GetSides(cam, get_cameraRayDistance());
        const Vector3 pos = get_cachedTransform()->get_position();
        for (int32_t i = 0; i < 4; ++i)
        {
            Vector3 p = sides->Elements()[i] + pos;
            // Without a transform to relate to, the sides stay in world space.
            sides->Elements()[i] = relativeTo != nullptr ? relativeTo->InverseTransformPoint(p) : p;
        }
        return sides;
    }
    return UIRect::GetSides(relativeTo);
}

void UIPanel::OnAnchor()
{
    // Without clipping the panel has no rectangle of its own for the anchors to move.
    if (mClipping == Clipping::None)
        return;
    Transform* trans = get_cachedTransform();
    Transform* parent = trans->get_parent();
    const Vector2 view = GetViewSize();
    const Vector3 offset = trans->get_localPosition();
    float lt = 0, rt = 0, bt = 0, tt = 0, z = 0;
    // A zero result means the edges were not all taken from one shared target, so each is worked
    // out alone; an edge without a living target is taken from the current clip range.
    if (SharedTargetEdges(parent, lt, bt, rt, tt, z) == 0)
    {
        lt = Alive(leftAnchor->target) ? AnchoredEdge(leftAnchor, parent, true) : mClipRange.x - 0.5f * view.x;
        rt = Alive(rightAnchor->target) ? AnchoredEdge(rightAnchor, parent, true) : mClipRange.x + 0.5f * view.x;
        bt = Alive(bottomAnchor->target) ? AnchoredEdge(bottomAnchor, parent, false) : mClipRange.y - 0.5f * view.y;
        tt = Alive(topAnchor->target) ? AnchoredEdge(topAnchor, parent, false) : mClipRange.y + 0.5f * view.y;
    }
    // Turns edges in the parent's space into clip range values, which exclude the panel's position
    // and clip offset. Edges at 100 and 500 with the panel at x 50 become 50 and 450, so the
    // centre is 250 and the width 400.
    lt -= offset.x + mClipOffset.x;
    rt -= offset.x + mClipOffset.x;
    bt -= offset.y + mClipOffset.y;
    tt -= offset.y + mClipOffset.y;
    const float newX = Mathf::Lerp(lt, rt, 0.5f);
    const float newY = Mathf::Lerp(bt, tt, 0.5f);
    float w = rt - lt;
    float h = tt - bt;
    // Anchors that cross would give a negative size, so it is held at 2 or more, and never below
    // the softness.
    const float minX = Mathf::Max(2.0f, mClipSoftness.x);
    const float minY = Mathf::Max(2.0f, mClipSoftness.y);
    if (w < minX)
        w = minX;
    if (h < minY)
        h = minY;
    set_baseClipRegion(Vector4(newX, newY, w, h));
}

void UIPanel::SetRect(float x, float y, float width, float height)
{
    int32_t w = Mathf::FloorToInt(width + 0.5f);
    int32_t h = Mathf::FloorToInt(height + 0.5f);
    // Rounds down to an even size, so half of it is whole and the edges fall on whole units around
    // a whole centre: a width of 301.2 becomes 301, then 300.
    w = (w >> 1) << 1;
    h = (h >> 1) << 1;
    if (w < 2)
        w = 2;
    if (h < 2)
        h = 2;
    const float cx = static_cast<float>(Mathf::FloorToInt(x + 0.5f));
    const float cy = static_cast<float>(Mathf::FloorToInt(y + 0.5f));
    set_baseClipRegion(Vector4(cx, cy, static_cast<float>(w), static_cast<float>(h)));
    if (get_isAnchored())
        AnchorsTakeRect(get_cachedTransform()->get_parent(), x, y, width, height);
}

Vector3 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max)
{
    const Vector4 cr = get_finalClipRegion();
    Vector2 minArea(cr.x - cr.z * 0.5f, cr.y - cr.w * 0.5f);
    Vector2 maxArea(cr.x + cr.z * 0.5f, cr.y + cr.w * 0.5f);
    if (softBorderPadding && mClipping == Clipping::SoftClip)
    {
        // Keeps contents out of the fading border: a 300 by 200 region at zero with a softness of
        // 4 leaves -146 to 146 and -96 to 96.
        minArea = minArea + mClipSoftness;
        maxArea = maxArea - mClipSoftness;
    }
    const Vector2 offset = WexoMath::ConstrainRect(min, max, minArea, maxArea);
    return Vector3(offset.x, offset.y, 0);
}

bool UIPanel::ConstrainTargetToBounds(LudraEngine::Transform* target, LudraEngine::Bounds& targetBounds, bool immediate)
{
    Vector3 vMin = targetBounds.get_min();
    Vector3 vMax = targetBounds.get_max();
    float ps = 1.0f;
    if (mClipping == Clipping::None)
        if (UIRoot* root = get_root(); root != nullptr)
            ps = root->get_pixelSizeAdjustment();
    if (ps != 1.0f)
    {
        // An unclipped panel's region is measured in screen pixels, so the bounds are converted to
        // match and the offset is scaled back. With a factor of 0.5, an edge at 400 is compared as
        // 800, and a correction of 10 pixels moves the target by 5 units.
        vMin = vMin / ps;
        vMax = vMax / ps;
    }
    const Vector3 offset = CalculateConstrainOffset(Vector2(vMin.x, vMin.y), Vector2(vMax.x, vMax.y)) * ps;
    // Already inside: nothing moves, and the caller learns so from false.
    if (offset.get_sqrMagnitude() == 0.0f)
        return false;
    if (immediate)
    {
        target->set_localPosition(target->get_localPosition() + offset);
        // The caller's bounds move along with the target and stay valid. The spring branch below
        // leaves them as they were, since the target has not moved yet.
        targetBounds.set_center(targetBounds.get_center() + offset);
        // A spring still running would pull the target away from the place just set.
        if (auto* sp = target->GetComponent<SpringPosition>(); sp != nullptr)
            sp->set_enabled(false);
        return true;
    }
    SpringPosition* sp = SpringPosition::Begin(target->get_gameObject(), target->get_localPosition() + offset, 13.0f);
    sp->ignoreTimeScale = true;
    // The goal was worked out from localPosition, so the spring has to move in local space.
    sp->worldSpace = false;
    return true;
}

bool UIPanel::ConstrainTargetToBounds(LudraEngine::Transform* target, bool immediate)
{
    // Measured in this panel's space, the same one the clip region is given in.
    LudraEngine::Bounds bounds = WexoMath::CalculateRelativeWidgetBounds(get_cachedTransform(), target);
    return ConstrainTargetToBounds(target, bounds, immediate);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIPanel)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIPanel::RenderQueue, ::Kelto::kGameAssembly, "vask.widgets", "UIPanel/RenderQueue")
}
