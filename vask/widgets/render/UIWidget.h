// The base of everything that draws: a rect with a size in pixels, a pivot,
// a depth, a tint and a geometry buffer that concrete widgets fill with quads.
// A widget belongs to the panel above it, which each frame asks whether it
// moved (re-transform), changed (refill) or became visible, and copies its
// transformed vertices into the draw call that batches it.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/core/Pivot.h"
#include "vask/widgets/render/UIDrawCall.h"
#include "vask/widgets/render/UIGeometry.h"
#include "vask/widgets/render/UIRect.h"

namespace LudraEngine
{
// CalculateBounds returns Bounds by value, which a declaration allows on an incomplete type, but
// code that calls or defines it needs the full Bounds definition. Material, Shader and Texture
// appear here as pointers, so a forward declaration is enough for them.
struct Bounds;
class Material;
class Shader;
class Texture;
}  // namespace LudraEngine

namespace vask::widgets
{
// The class holds and returns UIPanel by pointer, so this header compiles without the panel's
// definition. Code that reaches into the panel has to include it.
class UIPanel;

// Subclasses supply the content by overriding OnFill and the material, texture and shader
// accessors. Several overrides also call the base version, as UI2DSprite does for
// MakePixelPerfect, so a change in what a base method does reaches them too.
class UIWidget : public UIRect
{
    // The argument repeats the base class named in the declaration above, so the two have to
    // change together.
    KELTO_SCRIPT_CLASS(UIRect)
public:
    using Pivot = widgets::Pivot;
    // The numbers are written out, so reordering the names does not change the value that each one
    // holds.
    enum class AspectRatioSource : int32_t
    {
        Free = 0,
        BasedOnWidth = 1,
        BasedOnHeight = 2,
    };
    using OnDimensionsChanged = Kelto::Delegate<void()>;
    using OnPostFillCallback =
        Kelto::Delegate<void(UIWidget*, int32_t, BetterList<LudraEngine::Vector3>*, BetterList<LudraEngine::Vector2>*,
                             BetterList<LudraEngine::Color32>*)>;
    using HitCheck = Kelto::Delegate<bool(LudraEngine::Vector3)>;

protected:
    // Tint and the widget's own opacity share this one value: get_alpha returns mColor.a. A colour
    // of (1, 0, 0, 0.5) is a red tint and reads back as an alpha of 0.5.
    KELTO_MEMBER(LudraEngine::Color, mColor, WEXO_STORED);
    // Both the pivot and the rawPivot getter return this field, so the two properties can differ
    // in their setters but not in what they read.
    KELTO_MEMBER(Pivot, mPivot, WEXO_STORED);
    KELTO_MEMBER(int32_t, mWidth, WEXO_STORED);
    KELTO_MEMBER(int32_t, mHeight, WEXO_STORED);
    KELTO_MEMBER(int32_t, mDepth, WEXO_STORED);

public:
    KELTO_MEMBER(bool, autoResizeBoxCollider);
    KELTO_MEMBER(bool, hideIfOffScreen);
    KELTO_MEMBER(AspectRatioSource, keepAspectRatio);
    KELTO_MEMBER(float, aspectRatio);

    KELTO_MEMBER(OnDimensionsChanged*, onChange, WEXO_PUBLIC_STATE);
    // May be null. UI2DSprite::OnFill tests it, then passes the widget, the index of the first
    // vertex it is about to own, and the three lists it has just filled.
    KELTO_MEMBER(OnPostFillCallback*, onPostFill, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(UIDrawCall::OnRenderCallback*, mOnRender, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(HitCheck*, hitCheck, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(UIPanel*, panel, WEXO_PUBLIC_STATE);
    // WriteToBuffers dereferences this without a null test, so it must be set before the widget's
    // vertices are copied out.
    KELTO_MEMBER(UIGeometry*, geometry, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(bool, fillGeometry, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(UIDrawCall*, drawCall, WEXO_PUBLIC_STATE);

    // Default values are set here. UI2DSprite::Ctor calls its base Ctor before assigning its own
    // defaults, and a subclass should keep that order so that the base cannot overwrite them.
    KELTO_METHOD_DECL(void, Ctor, ());

    // Reading returns the stored field directly, while writing goes through a setter with its own
    // body. Assigning mWidth by hand skips that setter, which is why UI2DSprite::MakePixelPerfect
    // calls set_width.
    KELTO_PROPERTY_DECL(int32_t, width, const { return mWidth; }, ;)
    KELTO_PROPERTY_DECL(int32_t, height, const { return mHeight; }, ;)
    KELTO_PROPERTY_DECL(Pivot, pivot, const { return mPivot; }, ;)
    KELTO_PROPERTY_DECL(Pivot, rawPivot, const { return mPivot; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector2, pivotOffset, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Color, color, const { return mColor; }, ;)
    KELTO_PROPERTY_DECL(int32_t, depth, const { return mDepth; }, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, raycastDepth, ;)
    KELTO_PROPERTY_GET_DECL(bool, isVisible, ;)
    KELTO_PROPERTY_GET_DECL(bool, hasVertices, ;)
    KELTO_PROPERTY_GET_DECL(bool, hasBoxCollider, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector3, localCenter, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector3, worldCenter, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector4, drawRegion, const { return mDrawRegion; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Vector2, relativeSize, const { return LudraEngine::Vector2(1.0f, 1.0f); })
    KELTO_PROPERTY_DECL(UIDrawCall::OnRenderCallback*, onRender, { return mOnRender; }, ;)

    // UIRect's slots.
    KELTO_METHOD_DECL(float, get_alpha, ()) override { return mColor.a; }
    // The counterpart of get_alpha, which reads the alpha channel of mColor. There is no separate
    // alpha field to keep in step.
    KELTO_METHOD_DECL(void, set_alpha, (float value)) override;
    KELTO_METHOD_DECL(float, CalculateFinalAlpha, (int32_t frameID)) override;
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Vector3>*, get_localCorners, ()) override;
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Vector3>*, get_worldCorners, ()) override;
    KELTO_METHOD_DECL(void, Invalidate, (bool includeChildren)) override;
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Vector3>*, GetSides, (LudraEngine::Transform * relativeTo)) override;
    // Overrides clean up their own stored values first and then call the base, as UI2DSprite does,
    // so that base initialisation sees usable numbers.
    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnAnchor, ()) override;
    KELTO_METHOD_DECL(void, SetRect, (float x, float y, float width, float height)) override;
    KELTO_METHOD_DECL(void, ParentHasChanged, ()) override;
    KELTO_METHOD_DECL(void, OnStart, ()) override;
    // UI2DSprite swaps in a pending sprite before it calls the base update and refits its draw
    // region afterwards. Work added here therefore runs between those two steps.
    KELTO_METHOD_DECL(void, OnUpdate, ()) override;

    // Its own slots, in order.
    KELTO_METHOD_DECL(virtual LudraEngine::Vector2, get_localSize, ());
    KELTO_METHOD_DECL(virtual LudraEngine::Vector4, get_drawingDimensions, ());
    // Null is a valid answer and the default. PanelCompareFunc has to cope with it, since two
    // widgets without a material count as the same.
    KELTO_METHOD_DECL(virtual LudraEngine::Material*, get_material, ()) { return nullptr; }
    KELTO_METHOD_DECL(virtual void, set_material, (LudraEngine::Material * value));
    // An override may derive the texture rather than store it: UI2DSprite takes it from its
    // sprite, then from its material, and returns null when it has neither.
    KELTO_METHOD_DECL(virtual LudraEngine::Texture*, get_mainTexture, ());
    KELTO_METHOD_DECL(virtual void, set_mainTexture, (LudraEngine::Texture * value));
    KELTO_METHOD_DECL(virtual LudraEngine::Shader*, get_shader, ());
    KELTO_METHOD_DECL(virtual void, set_shader, (LudraEngine::Shader * value));
    // Setters call this after the new value is stored, as UI2DSprite::set_border does, and skip it
    // when the value is unchanged, which avoids needless work.
    KELTO_METHOD_DECL(virtual void, MarkAsChanged, ());
    KELTO_METHOD_DECL(virtual void, Awake, ());
    // A widget whose size was kept in its scale takes the size from it.
    KELTO_METHOD_DECL(virtual void, UpgradeFrom265, ());
    KELTO_METHOD_DECL(virtual void, MakePixelPerfect, ());
    // A constant that ignores the current size. It is virtual so that a widget type can ask for a
    // different minimum.
    KELTO_METHOD_DECL(virtual int32_t, get_minWidth, ()) { return 2; }
    KELTO_METHOD_DECL(virtual int32_t, get_minHeight, ()) { return 2; }
    // The default is no border. The matching setter below discards its argument, so a type that
    // supports borders must override both, or a value that was set still reads back as zeros.
    KELTO_METHOD_DECL(virtual LudraEngine::Vector4, get_border, ()) { return LudraEngine::Vector4(0, 0, 0, 0); }
    KELTO_METHOD_DECL(virtual void, set_border, (LudraEngine::Vector4)) {}
    // The base adds no vertices. An override fills the three lists, which may already hold
    // entries, so it should note verts->size first if it needs to know where its own vertices
    // begin.
    KELTO_METHOD_DECL(virtual void, OnFill,
                      (BetterList<LudraEngine::Vector3> * verts, BetterList<LudraEngine::Vector2>* uvs,
                       BetterList<LudraEngine::Color32>* cols))
    {
        (void)verts, (void)uvs, (void)cols;
    }

    KELTO_METHOD_DECL(float, CalculateCumulativeAlpha, (int32_t frameID));
    KELTO_METHOD_DECL(bool, UpdateVisibility, (bool visibleByAlpha, bool visibleByPanel));
    KELTO_OVERLOAD_DECL(LudraEngine::Bounds, CalculateBounds, ());
    KELTO_OVERLOAD_DECL(LudraEngine::Bounds, CalculateBounds, (LudraEngine::Transform * relativeParent));
    KELTO_METHOD_DECL(UIPanel*, CreatePanel, ());
    // Forms a pair with CreatePanel. UI2DSprite::set_sprite2D leaves the panel while the old
    // sprite is still in place, swaps it and then calls CreatePanel, because the sprite decides
    // which texture the widget draws with.
    KELTO_METHOD_DECL(void, RemoveFromPanel, ());
    KELTO_METHOD_DECL(void, CheckLayer, ());
    KELTO_METHOD_DECL(void, SetDirty, ());
    KELTO_METHOD_DECL(void, ResizeCollider, ());
    KELTO_METHOD_DECL(void, OnApplicationPause, (bool paused));
    KELTO_METHOD_DECL(void, OnDestroy, ());

    // Called by the panel each frame, in this order.
    KELTO_METHOD_DECL(bool, UpdateTransform, (int32_t frame));
    KELTO_METHOD_DECL(bool, UpdateGeometry, (int32_t frame));
    // Only forwards to the geometry buffer. Normals (n) come before tangents (t), and the two
    // lists have different element types, so swapping them does not compile.
    KELTO_METHOD_DECL(void, WriteToBuffers,
                      (BetterList<LudraEngine::Vector3> * v, BetterList<LudraEngine::Vector2>* u,
                       BetterList<LudraEngine::Color32>* c, BetterList<LudraEngine::Vector3>* n,
                       BetterList<LudraEngine::Vector4>* t))
    {
        geometry->WriteToBuffers(v, u, c, n, t);
    }

    // At equal depth: 0 for the same material (none included), else -1 when
    // left has one. Not antisymmetric: two different materials give -1 both
    // ways, so it only sorts with a sort that tolerates that.
    KELTO_METHOD_DECL(static int32_t, PanelCompareFunc, (UIWidget * left, UIWidget* right));
    KELTO_METHOD_DECL(static int32_t, FullCompareFunc, (UIWidget * left, UIWidget* right));

protected:
    KELTO_METHOD_DECL(void, SetDimensions, (int32_t w, int32_t h));
    KELTO_METHOD_DECL(void, UpdateFinalAlpha, (int32_t frameID));

    KELTO_MEMBER(bool, mPlayMode, WEXO_STATE);
    // The drawRegion getter returns this. It is not fixed by its setter alone: with a fixed
    // aspect, UI2DSprite::OnUpdate refits the region on each update while it has a sprite and a
    // texture.
    KELTO_MEMBER(LudraEngine::Vector4, mDrawRegion, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Matrix4x4, mLocalToPanel, WEXO_STATE);
    KELTO_MEMBER(bool, mIsVisibleByAlpha, WEXO_STATE);
    KELTO_MEMBER(bool, mIsVisibleByPanel, WEXO_STATE);
    KELTO_MEMBER(bool, mIsInFront, WEXO_STATE);
    KELTO_MEMBER(float, mLastAlpha, WEXO_STATE);
    KELTO_MEMBER(bool, mMoved, WEXO_STATE);
    KELTO_MEMBER(Kelto::Array<LudraEngine::Vector3>*, mCorners, WEXO_STATE);
    KELTO_MEMBER(int32_t, mAlphaFrameID, WEXO_STATE);
    KELTO_MEMBER(int32_t, mMatrixFrame, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mOldV0, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mOldV1, WEXO_STATE);

private:
    // x0, y0, x1, y1 of the rectangle in local space.
    LudraEngine::Vector4 LocalRect() const;
    // Both corners are results, written through the references, so whatever the caller held in
    // them is replaced.
    void PanelSpaceCorners(LudraEngine::Vector3& v0, LudraEngine::Vector3& v1);
    void RefreshMatrix(int32_t frame);
    void SanitizeStored();
    // Because it is declared noreturn, a caller needs no return statement after it. Its body must
    // throw or terminate on every path, as coming back would be undefined behaviour.
    [[noreturn]] void RaiseNotImplemented(const char* what);
    // This class can reach the private and protected members, so renaming or retyping a field here
    // can break it as well as the subclasses.
    friend class WexoMath;
};
KELTO_ENUM(UIWidget::AspectRatioSource)
}  // namespace vask::widgets
