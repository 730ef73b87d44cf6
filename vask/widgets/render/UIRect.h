// The base of everything that occupies a rectangle (widgets and panels): its
// parent rect and root, the four edge anchors and when they apply, the
// per-frame entry that anchors rects in dependency order, and the alpha that
// derived classes chain down the hierarchy.
//
// An anchor pass stamps the frame before it visits its targets, so a cycle of
// rects anchored to each other ends: each anchors once per frame, and one
// reached again anchors against its target's state from before the pass.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Camera;
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIRect;
class UIRoot;

// One edge's tie to a target: a rect's side, a camera's view or a plain
// transform's position, at `relative` along the target's extent plus
// `absolute` pixels.
class AnchorPoint : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(LudraEngine::Transform*, target);
    KELTO_MEMBER(float, relative);
    KELTO_MEMBER(int32_t, absolute);
    KELTO_MEMBER(UIRect*, rect, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(LudraEngine::Camera*, targetCam, WEXO_PUBLIC_STATE);

    KELTO_OVERLOAD_DECL(void, Ctor, ()) {}
    KELTO_OVERLOAD_DECL(void, Ctor, (float relativeValue)) { relative = relativeValue; }

    // absolute is floor(value + 0.5).
    KELTO_OVERLOAD_DECL(void, Set, (float rel, float abs));
    KELTO_OVERLOAD_DECL(void, Set, (LudraEngine::Transform * t, float rel, float abs));
    // Picks the pair whose absolute is strictly nearest 0; ties fall through to
    // the later pairs.
    KELTO_OVERLOAD_DECL(void, SetToNearest, (float abs0, float abs1, float abs2)) { SetToNearest(0, 0.5f, 1, abs0, abs1, abs2); }
    KELTO_OVERLOAD_DECL(void, SetToNearest, (float rel0, float rel1, float rel2, float abs0, float abs1, float abs2));
    // Makes the anchor reproduce the local coordinate (in parent's space).
    KELTO_METHOD_DECL(void, SetHorizontal, (LudraEngine::Transform * parent, float localPos));
    KELTO_METHOD_DECL(void, SetVertical, (LudraEngine::Transform * parent, float localPos));
    // The target's sides relative to relativeTo, or null for a plain transform.
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Vector3>*, GetSides, (LudraEngine::Transform * relativeTo));

private:
    float TargetCoordinate(LudraEngine::Transform* parent, bool horizontal);
};

class UIRect : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class AnchorUpdate : int32_t
    {
        OnEnable = 0,
        OnUpdate = 1,
        OnStart = 2,
    };

    KELTO_MEMBER(AnchorPoint*, leftAnchor);
    KELTO_MEMBER(AnchorPoint*, rightAnchor);
    KELTO_MEMBER(AnchorPoint*, bottomAnchor);
    KELTO_MEMBER(AnchorPoint*, topAnchor);
    KELTO_MEMBER(AnchorUpdate, updateAnchors);

    // This rect's alpha times its parent rect's, for the current frame.
    KELTO_MEMBER(float, finalAlpha, WEXO_PUBLIC_STATE);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_GET_DECL(LudraEngine::GameObject*, cachedGameObject, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Transform*, cachedTransform, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, anchorCamera, ;)
    KELTO_PROPERTY_GET_DECL(bool, isFullyAnchored, ;)
    KELTO_PROPERTY_GET_DECL(bool, isAnchored, ;)
    KELTO_PROPERTY_GET_DECL(UIRect*, parent, ;)
    KELTO_PROPERTY_GET_DECL(UIRoot*, root, ;)
    KELTO_PROPERTY_GET_DECL(float, cameraRayDistance, ;)

    KELTO_METHOD_DECL(virtual bool, get_isAnchoredHorizontally, ());
    KELTO_METHOD_DECL(virtual bool, get_isAnchoredVertically, ());
    KELTO_METHOD_DECL(virtual bool, get_canBeAnchored, ()) { return true; }
    KELTO_METHOD_DECL(virtual float, get_alpha, ()) = 0;
    KELTO_METHOD_DECL(virtual void, set_alpha, (float value)) = 0;
    KELTO_METHOD_DECL(virtual float, CalculateFinalAlpha, (int32_t frameID)) = 0;
    KELTO_METHOD_DECL(virtual Kelto::Array<LudraEngine::Vector3>*, get_localCorners, ()) = 0;
    KELTO_METHOD_DECL(virtual Kelto::Array<LudraEngine::Vector3>*, get_worldCorners, ()) = 0;
    KELTO_METHOD_DECL(virtual void, Invalidate, (bool includeChildren));
    KELTO_METHOD_DECL(virtual Kelto::Array<LudraEngine::Vector3>*, GetSides, (LudraEngine::Transform * relativeTo));
    KELTO_METHOD_DECL(virtual void, OnEnable, ());
    KELTO_METHOD_DECL(virtual void, OnInit, ());
    KELTO_METHOD_DECL(virtual void, OnDisable, ());
    KELTO_METHOD_DECL(virtual void, OnAnchor, ()) = 0;
    KELTO_METHOD_DECL(virtual void, SetRect, (float x, float y, float width, float height)) = 0;
    KELTO_METHOD_DECL(virtual void, ParentHasChanged, ());
    KELTO_METHOD_DECL(virtual void, OnStart, ()) = 0;
    KELTO_METHOD_DECL(virtual void, OnUpdate, ()) {}

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, UpdateAnchors, ());
    KELTO_METHOD_DECL(void, ResetAnchors, ());
    KELTO_METHOD_DECL(void, ResetAndUpdateAnchors, ())
    {
        ResetAnchors();
        UpdateAnchors();
    }
    KELTO_OVERLOAD_DECL(void, SetAnchor, (LudraEngine::Transform * t));
    KELTO_OVERLOAD_DECL(void, SetAnchor, (LudraEngine::GameObject * go));
    KELTO_OVERLOAD_DECL(void, SetAnchor, (LudraEngine::GameObject * go, int32_t left, int32_t bottom, int32_t right, int32_t top));
    KELTO_METHOD_DECL(static void, FindCameraFor, (AnchorPoint * ap));

    // The anchors with live targets take up the rectangle (x, y, width,
    // height in parent's space) instead of restoring the old one.
    void AnchorsTakeRect(LudraEngine::Transform* parent, float x, float y, float width, float height);

    // The frame of the last anchor pass (-1: the next one runs).
    int32_t UpdateFrame() const { return mUpdateFrame; }
    bool HasChanged() const { return mChanged; }

protected:
    KELTO_MEMBER(LudraEngine::GameObject*, mGo, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(BetterList<UIRect*>*, mChildren, WEXO_STATE);
    KELTO_MEMBER(bool, mChanged, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    KELTO_MEMBER(bool, mParentFound, WEXO_STATE);
    KELTO_MEMBER(bool, mUpdateAnchors, WEXO_STATE);
    KELTO_MEMBER(int32_t, mUpdateFrame, WEXO_STATE);
    KELTO_MEMBER(bool, mAnchorsCached, WEXO_STATE);
    KELTO_MEMBER(UIRoot*, mRoot, WEXO_STATE);
    KELTO_MEMBER(UIRect*, mParent, WEXO_STATE);
    KELTO_MEMBER(bool, mRootSet, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
    KELTO_STATIC_MEMBER(Kelto::Array<LudraEngine::Vector3>*, mSides);

    // The rect's own local position unless both it and the anchor's target
    // have a camera: then the target projected through the cameras, whole x, y.
    KELTO_METHOD_DECL(LudraEngine::Vector3, GetLocalPos, (AnchorPoint * ac, LudraEngine::Transform* trans));
    // The edges (in parent's space) the anchors give. With one target for all
    // four: from its sides, or (a plain transform) from its projected local
    // position, whose z `plainZ` receives; the result says which (0: the
    // anchors do not share a target, 1: sides, 2: a plain transform).
    int32_t SharedTargetEdges(LudraEngine::Transform* parent, float& lt, float& bt, float& rt, float& tt, float& plainZ);
    // The corners (bottom left, top left, top right, bottom right) or the
    // side middles (left, top, right, bottom) of the rectangle x0, y0, x1, y1
    // into `out`, through `toWorld` when given.
    static void FillCorners(Kelto::Array<LudraEngine::Vector3>* out, LudraEngine::Vector4 edges,
                            LudraEngine::Transform* toWorld);
    static void FillSides(Kelto::Array<LudraEngine::Vector3>* out, LudraEngine::Vector4 edges,
                          LudraEngine::Transform* toWorld, LudraEngine::Transform* relativeTo);
    // One edge from its own anchor's target.
    float AnchoredEdge(AnchorPoint* a, LudraEngine::Transform* parent, bool horizontal);
    // Stored values that are not finite numbers read as their defaults.
    void SanitizeAnchors();
    static Kelto::Array<LudraEngine::Vector3>* SharedSides();

private:
    KELTO_METHOD_DECL(void, UpdateAnchorsInternal, (int32_t frame));
    UIRect* FindParentRect();
};
KELTO_ENUM(UIRect::AnchorUpdate)
}  // namespace vask::widgets
