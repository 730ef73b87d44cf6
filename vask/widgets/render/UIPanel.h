// A panel collects the widgets below it, keeps them in draw order and turns
// runs of widgets that share material, texture and shader into draw calls.
// Once a frame the first panel to run updates every enabled panel in panel
// order, then hands out render queues counting up from 3000. As a rect it
// clips its contents to a region, anchors that region and answers visibility
// questions.
#pragma once

#include <cstdint>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/render/UIDrawCall.h"
#include "vask/widgets/render/UIRect.h"

namespace LudraEngine
{
class Texture2D;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIWidget;

class UIPanel : public UIRect
{
    KELTO_SCRIPT_CLASS(UIRect)
public:
    enum class RenderQueue : int32_t
    {
        Automatic = 0,
        StartAt = 1,
        Explicit = 2,
    };
    using Clipping = UIDrawCall::Clipping;
    using OnGeometryUpdated = Kelto::Delegate<void()>;
    using OnClippingMoved = Kelto::Delegate<void(UIPanel*)>;

    KELTO_MEMBER(OnGeometryUpdated*, onGeometryUpdated, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(bool, showInPanelTool);
    KELTO_MEMBER(bool, generateNormals);
    KELTO_MEMBER(bool, widgetsAreStatic);
    KELTO_MEMBER(bool, cullWhileDragging);
    KELTO_MEMBER(bool, alwaysOnScreen);
    KELTO_MEMBER(bool, anchorOffset);
    KELTO_MEMBER(bool, softBorderPadding);
    KELTO_MEMBER(RenderQueue, renderQueue);
    KELTO_MEMBER(int32_t, startingRenderQueue);
    KELTO_MEMBER(BetterList<UIWidget*>*, widgets, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BetterList<UIDrawCall*>*, drawCalls, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(LudraEngine::Matrix4x4, worldToLocal, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(LudraEngine::Vector4, drawCallClipRange, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(OnClippingMoved*, onClipMove, WEXO_PUBLIC_STATE);

protected:
    KELTO_MEMBER(LudraEngine::Texture2D*, mClipTexture, WEXO_STORED);
    KELTO_MEMBER(float, mAlpha, WEXO_STORED);
    KELTO_MEMBER(Clipping, mClipping, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Vector4, mClipRange, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Vector2, mClipSoftness, WEXO_STORED);
    KELTO_MEMBER(int32_t, mDepth, WEXO_STORED);
    KELTO_MEMBER(int32_t, mSortingOrder, WEXO_STORED);
    KELTO_MEMBER(bool, mRebuild, WEXO_STATE);
    KELTO_MEMBER(bool, mResized, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector2, mClipOffset, WEXO_STORED);
    KELTO_MEMBER(int32_t, mMatrixFrame, WEXO_STATE);
    KELTO_MEMBER(int32_t, mAlphaFrameID, WEXO_STATE);
    KELTO_MEMBER(int32_t, mLayer, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector2, mMin, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector2, mMax, WEXO_STATE);
    KELTO_MEMBER(bool, mHalfPixelOffset, WEXO_STATE);
    KELTO_MEMBER(bool, mUpdateScroll, WEXO_STATE);
    KELTO_MEMBER(UIPanel*, mParentPanel, WEXO_STATE);
    // The enabled panels whose parent panel this is, so that a change of the
    // clip reaches the panels under it without a walk of every panel.
    KELTO_MEMBER(BetterList<UIPanel*>*, mChildPanels, WEXO_STATE);
    KELTO_MEMBER(UIDrawCall::OnRenderCallback*, mOnRender, WEXO_STATE);
    KELTO_MEMBER(bool, mForced, WEXO_STATE);

public:
    // The enabled panels, in panel order.
    KELTO_STATIC_MEMBER(BetterList<UIPanel*>*, list);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_STATIC_PROPERTY_GET_DECL(int32_t, nextUnusedDepth, ;)
    // Lower depth first, then the lower instance identifier: two panels never
    // compare equal.
    KELTO_METHOD_DECL(static int32_t, CompareFunc, (UIPanel * a, UIPanel* b));
    KELTO_PROPERTY_DECL(int32_t, depth, const { return mDepth; }, ;)
    KELTO_PROPERTY_DECL(int32_t, sortingOrder, const { return mSortingOrder; }, ;)
    KELTO_PROPERTY_GET_DECL(UIPanel*, parentPanel, { return mParentPanel; })
    KELTO_PROPERTY_GET_DECL(bool, halfPixelOffset, const { return mHalfPixelOffset; })

    // Clipping, sizes and visibility.
    KELTO_PROPERTY_DECL(Clipping, clipping, const { return mClipping; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, clipOffset, const { return mClipOffset; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector4, baseClipRegion, const { return mClipRange; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector4, clipRange, const { return mClipRange; }, { set_baseClipRegion(value); })
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector4, finalClipRegion, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, clipSoftness, const { return mClipSoftness; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Texture2D*, clipTexture, { return mClipTexture; }, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, clipCount, ;)
    KELTO_PROPERTY_GET_DECL(bool, hasClipping, const {
        return mClipping == Clipping::TextureMask || mClipping == Clipping::SoftClip;
    })
    KELTO_PROPERTY_GET_DECL(bool, hasCumulativeClipping, { return get_clipCount() != 0; })
    KELTO_PROPERTY_GET_DECL(bool, clipsChildren, { return get_clipCount() != 0; })
    KELTO_PROPERTY_GET_DECL(float, width, { return GetViewSize().x; })
    KELTO_PROPERTY_GET_DECL(float, height, { return GetViewSize().y; })
    KELTO_METHOD_DECL(LudraEngine::Vector2, GetViewSize, ());
    KELTO_METHOD_DECL(LudraEngine::Vector2, GetWindowSize, ());
    KELTO_PROPERTY_GET_DECL(bool, usedForUI, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector3, drawCallOffset, ;)
    KELTO_OVERLOAD_DECL(bool, IsVisible,
                        (LudraEngine::Vector3 a, LudraEngine::Vector3 b, LudraEngine::Vector3 c, LudraEngine::Vector3 d));
    KELTO_OVERLOAD_DECL(bool, IsVisible, (LudraEngine::Vector3 worldPos));
    KELTO_OVERLOAD_DECL(bool, IsVisible, (UIWidget * w));
    KELTO_METHOD_DECL(bool, Affects, (UIWidget * w));

    // UIRect's slots.
    KELTO_METHOD_DECL(bool, get_canBeAnchored, ()) override { return mClipping != Clipping::None; }
    KELTO_METHOD_DECL(float, get_alpha, ()) override { return mAlpha; }
    KELTO_METHOD_DECL(void, set_alpha, (float value)) override;
    KELTO_METHOD_DECL(float, CalculateFinalAlpha, (int32_t frameID)) override;
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Vector3>*, get_localCorners, ()) override;
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Vector3>*, get_worldCorners, ()) override;
    KELTO_METHOD_DECL(void, Invalidate, (bool includeChildren)) override;
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Vector3>*, GetSides, (LudraEngine::Transform * relativeTo)) override;
    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnAnchor, ()) override;
    KELTO_METHOD_DECL(void, SetRect, (float x, float y, float width, float height)) override;
    KELTO_METHOD_DECL(void, ParentHasChanged, ()) override;
    KELTO_METHOD_DECL(void, OnStart, ()) override;
    // The offset that brings the box inside the clip area.
    KELTO_METHOD_DECL(virtual LudraEngine::Vector3, CalculateConstrainOffset, (LudraEngine::Vector2 min, LudraEngine::Vector2 max));
    // Brings the target inside the clip area, at once (its bounds moved too)
    // or by a spring; false when it is inside already.
    KELTO_OVERLOAD_DECL(bool, ConstrainTargetToBounds,
                        (LudraEngine::Transform * target, LudraEngine::Bounds& targetBounds, bool immediate));
    KELTO_OVERLOAD_DECL(bool, ConstrainTargetToBounds, (LudraEngine::Transform * target, bool immediate));

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, LateUpdate, ());
    KELTO_METHOD_DECL(void, SetDirty, ());
    KELTO_METHOD_DECL(void, RebuildAllDrawCalls, ()) { mRebuild = true; }
    // Runs the whole frame update again at once.
    KELTO_METHOD_DECL(void, Refresh, ());
    KELTO_METHOD_DECL(void, SortWidgets, ());
    KELTO_METHOD_DECL(void, AddWidget, (UIWidget * w));
    KELTO_METHOD_DECL(void, RemoveWidget, (UIWidget * w));
    KELTO_METHOD_DECL(UIDrawCall*, FindDrawCall, (UIWidget * w));
    KELTO_STATIC_OVERLOAD_DECL(UIPanel*, Find, (LudraEngine::Transform * trans)) { return Find(trans, false, -1); }
    KELTO_STATIC_OVERLOAD_DECL(UIPanel*, Find, (LudraEngine::Transform * trans, bool createIfMissing))
    {
        return Find(trans, createIfMissing, -1);
    }
    KELTO_STATIC_OVERLOAD_DECL(UIPanel*, Find, (LudraEngine::Transform * trans, bool createIfMissing, int32_t layer));

    // The frame of the last frame update (-1: the next LateUpdate runs it).
    static int32_t LastUpdateFrame() { return mUpdateFrame; }
    // The next LateUpdate runs the frame update again, within the same frame
    // (for measurements of the update alone).
    static void ForgetLastUpdate() { mUpdateFrame = -1; }

private:
    KELTO_METHOD_DECL(void, InvalidateClipping, ());
    KELTO_METHOD_DECL(void, UpdateTransformMatrix, ());
    KELTO_METHOD_DECL(void, UpdateSelf, ());
    KELTO_METHOD_DECL(void, UpdateLayers, ());
    KELTO_METHOD_DECL(void, UpdateWidgets, ());
    KELTO_METHOD_DECL(void, FillAllDrawCalls, ());
    KELTO_METHOD_DECL(bool, FillDrawCall, (UIDrawCall * dc));
    KELTO_METHOD_DECL(void, UpdateDrawCalls, ());
    KELTO_METHOD_DECL(void, FindParent, ());
    void AddBodyFor3DEvents();
    // Enters or leaves the parent panel's list of enabled child panels.
    void LinkToParent();
    bool UnlinkFromParent();
    void CloseDrawCall(UIDrawCall* dc, int32_t count);
    void WriteWidget(UIWidget* w, UIDrawCall* dc);
    void SanitizeStored();
    static void SortList();
    // x0, y0, x1, y1 of the clip region with its offset.
    LudraEngine::Vector4 ClipEdges() const;

    KELTO_STATIC_MEMBER_DECL(int32_t, mUpdateFrame);
    KELTO_STATIC_MEMBER(Kelto::Array<LudraEngine::Vector3>*, mCorners);
};
KELTO_ENUM(UIPanel::RenderQueue)
}  // namespace vask::widgets
