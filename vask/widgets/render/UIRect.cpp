#include "vask/widgets/render/UIRect.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/render/UIRoot.h"

namespace vask::widgets
{
using LudraEngine::Camera;
using LudraEngine::Mathf;
using LudraEngine::Transform;
using LudraEngine::Vector3;

void AnchorPoint::Set(float rel, float abs)
{
    relative = rel;
    absolute = Mathf::FloorToInt(abs + 0.5f);
}

void AnchorPoint::Set(Transform* t, float rel, float abs)
{
    target = t;
    Set(rel, abs);
}

void AnchorPoint::SetToNearest(float rel0, float rel1, float rel2, float abs0, float abs1, float abs2)
{
    const float a0 = Mathf::Abs(abs0);
    const float a1 = Mathf::Abs(abs1);
    const float a2 = Mathf::Abs(abs2);
    if (a0 < a1 && a0 < a2)
        Set(rel0, abs0);
    else if (a1 < a0 && a1 < a2)
        Set(rel1, abs1);
    else
        Set(rel2, abs2);
}

float AnchorPoint::TargetCoordinate(Transform* parent, bool horizontal)
{
    if (Alive(rect))
    {
        Kelto::Array<Vector3>* sides = rect->GetSides(parent);
        Vector3* s = sides->Elements();
        return horizontal ? Mathf::Lerp(s[0].x, s[2].x, relative) : Mathf::Lerp(s[3].y, s[1].y, relative);
    }
    Vector3 p = target->get_position();
    if (parent != nullptr)
        p = parent->InverseTransformPoint(p);
    return horizontal ? p.x : p.y;
}

void AnchorPoint::SetHorizontal(Transform* parent, float localPos)
{
    absolute = Mathf::FloorToInt(localPos - TargetCoordinate(parent, true) + 0.5f);
}

void AnchorPoint::SetVertical(Transform* parent, float localPos)
{
    absolute = Mathf::FloorToInt(localPos - TargetCoordinate(parent, false) + 0.5f);
}

Kelto::Array<Vector3>* AnchorPoint::GetSides(Transform* relativeTo)
{
    if (!Alive(target))
        return nullptr;
    if (Alive(rect))
        return rect->GetSides(relativeTo);
    Camera* cam = target->GetComponent<Camera>();
    if (Alive(cam))
        return WexoTools::GetSides(cam, relativeTo);
    return nullptr;
}

void UIRect::Ctor()
{
    KeltoBehaviour::Ctor();
    leftAnchor = Kelto::New<AnchorPoint>();
    rightAnchor = Kelto::New<AnchorPoint>(1.0f);
    bottomAnchor = Kelto::New<AnchorPoint>();
    topAnchor = Kelto::New<AnchorPoint>(1.0f);
    updateAnchors = AnchorUpdate::OnUpdate;
    finalAlpha = 1.0f;
    mChildren = Kelto::New<BetterList<UIRect*>>();
    mChanged = true;
    mUpdateAnchors = true;
    mUpdateFrame = -1;
}

void UIRect::SanitizeAnchors()
{
    for (AnchorPoint* a : {leftAnchor.Get(), rightAnchor.Get(), bottomAnchor.Get(), topAnchor.Get()})
        if (a != nullptr)
            a->relative = Finite(a->relative, a == rightAnchor.Get() || a == topAnchor.Get() ? 1.0f : 0.0f);
    if (leftAnchor == nullptr)
        leftAnchor = Kelto::New<AnchorPoint>();
    if (rightAnchor == nullptr)
        rightAnchor = Kelto::New<AnchorPoint>(1.0f);
    if (bottomAnchor == nullptr)
        bottomAnchor = Kelto::New<AnchorPoint>();
    if (topAnchor == nullptr)
        topAnchor = Kelto::New<AnchorPoint>(1.0f);
    const int32_t mode = static_cast<int32_t>(updateAnchors);
    if (mode < 0 || mode > 2)
        updateAnchors = AnchorUpdate::OnUpdate;
    if (mChildren == nullptr)
        mChildren = Kelto::New<BetterList<UIRect*>>();
}

Kelto::Array<Vector3>* UIRect::SharedSides()
{
    if (mSides == nullptr)
        mSides = Kelto::Array<Vector3>::New(4);
    return mSides;
}

LudraEngine::GameObject* UIRect::get_cachedGameObject()
{
    if (!Alive(mGo))
        mGo = get_gameObject();
    return mGo;
}

Transform* UIRect::get_cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = get_transform();
    return mTrans;
}

Camera* UIRect::get_anchorCamera()
{
    if (!mAnchorsCached)
        ResetAnchors();
    return mCam;
}

bool UIRect::get_isFullyAnchored()
{
    return Alive(leftAnchor->target) && Alive(rightAnchor->target) && Alive(topAnchor->target) &&
           Alive(bottomAnchor->target);
}

bool UIRect::get_isAnchoredHorizontally()
{
    return Alive(leftAnchor->target) || Alive(rightAnchor->target);
}

bool UIRect::get_isAnchoredVertically()
{
    return Alive(bottomAnchor->target) || Alive(topAnchor->target);
}

bool UIRect::get_isAnchored()
{
    return (Alive(leftAnchor->target) || Alive(rightAnchor->target) || Alive(bottomAnchor->target) ||
            Alive(topAnchor->target)) &&
           get_canBeAnchored();
}

UIRect* UIRect::FindParentRect()
{
    Transform* up = get_cachedTransform()->get_parent();
    return up == nullptr ? nullptr : WexoTools::FindInParents<UIRect>(up);
}

UIRect* UIRect::get_parent()
{
    if (!mParentFound)
    {
        mParentFound = true;
        mParent = FindParentRect();
    }
    return mParent;
}

UIRoot* UIRect::get_root()
{
    if (UIRect* p = get_parent(); p != nullptr)
        return p->get_root();
    if (!mRootSet)
    {
        mRootSet = true;
        mRoot = WexoTools::FindInParents<UIRoot>(get_cachedTransform());
    }
    return mRoot;
}

float UIRect::get_cameraRayDistance()
{
    if (!mAnchorsCached)
        ResetAnchors();
    if (!Alive(mCam))
        return 0.0f;
    const float middle = Mathf::Lerp(mCam->get_nearClipPlane(), mCam->get_farClipPlane(), 0.5f);
    if (mCam->get_orthographic())
        return middle;
    Transform* ct = mCam->get_transform();
    Transform* t = get_cachedTransform();
    LudraEngine::Plane plane(t->get_rotation() * Vector3::get_back(), t->get_position());
    LudraEngine::Ray ray(ct->get_position(), ct->get_rotation() * Vector3::get_forward());
    float distance = 0.0f;
    return plane.Raycast(ray, distance) ? distance : middle;
}

void UIRect::Invalidate(bool includeChildren)
{
    mChanged = true;
    if (includeChildren)
        for (int32_t i = 0; i < mChildren->size; ++i)
            mChildren->get_Item(i)->Invalidate(true);
}

Kelto::Array<Vector3>* UIRect::GetSides(Transform* relativeTo)
{
    if (!mAnchorsCached)
        ResetAnchors();
    if (Alive(mCam))
        return WexoTools::GetSides(mCam, get_cameraRayDistance(), relativeTo);
    Kelto::Array<Vector3>* sides = SharedSides();
    const Vector3 pos = get_cachedTransform()->get_position();
    for (int32_t i = 0; i < 4; ++i)
        sides->Elements()[i] = relativeTo != nullptr ? relativeTo->InverseTransformPoint(pos) : pos;
    return sides;
}

Vector3 UIRect::GetLocalPos(AnchorPoint* ac, Transform* trans)
{
    if (!mAnchorsCached)
        ResetAnchors();
    if (!Alive(mCam) || !Alive(ac->targetCam))
        return get_cachedTransform()->get_localPosition();
    const LudraEngine::Rect r = ac->targetCam->get_rect();
    Vector3 v = ac->targetCam->WorldToViewportPoint(ac->target->get_position());
    v = Vector3(v.x * r.get_width() + r.get_x(), v.y * r.get_height() + r.get_y(), v.z);
    v = mCam->ViewportToWorldPoint(v);
    if (trans != nullptr)
        v = trans->InverseTransformPoint(v);
    v.x = static_cast<float>(Mathf::FloorToInt(v.x + 0.5f));
    v.y = static_cast<float>(Mathf::FloorToInt(v.y + 0.5f));
    return v;
}

void UIRect::OnEnable()
{
    SanitizeAnchors();
    mUpdateFrame = -1;
    if (updateAnchors == AnchorUpdate::OnEnable)
    {
        mAnchorsCached = false;
        mUpdateAnchors = true;
    }
    if (mStarted)
        OnInit();
    mUpdateFrame = -1;
}

void UIRect::OnInit()
{
    mChanged = true;
    mRootSet = false;
    mParentFound = false;
    if (UIRect* p = get_parent(); p != nullptr)
        p->mChildren->Add(this);
}

void UIRect::OnDisable()
{
    if (Alive(mParent))
        mParent->mChildren->Remove(this);
    mParent = nullptr;
    mRoot = nullptr;
    mRootSet = false;
    mParentFound = false;
}

void UIRect::Start()
{
    mStarted = true;
    OnInit();
    OnStart();
}

void UIRect::Update()
{
    if (!mAnchorsCached)
        ResetAnchors();
    const int32_t frame = LudraEngine::Time::get_frameCount();
    if (mUpdateFrame == frame)
        return;
    if (updateAnchors == AnchorUpdate::OnUpdate || mUpdateAnchors)
        UpdateAnchorsInternal(frame);
    OnUpdate();
}

void UIRect::UpdateAnchorsInternal(int32_t frame)
{
    mUpdateFrame = frame;
    mUpdateAnchors = false;
    bool anchored = false;
    for (AnchorPoint* a : {leftAnchor.Get(), bottomAnchor.Get(), rightAnchor.Get(), topAnchor.Get()})
    {
        if (!Alive(a->target))
            continue;
        anchored = true;
        if (Alive(a->rect) && a->rect->mUpdateFrame != frame)
            a->rect->Update();
    }
    if (anchored)
        OnAnchor();
}

void UIRect::UpdateAnchors()
{
    if (!get_isAnchored())
        return;
    mUpdateFrame = -1;
    mUpdateAnchors = true;
    UpdateAnchorsInternal(LudraEngine::Time::get_frameCount());
}

void UIRect::ResetAnchors()
{
    mAnchorsCached = true;
    for (AnchorPoint* a : {leftAnchor.Get(), bottomAnchor.Get(), rightAnchor.Get(), topAnchor.Get()})
        a->rect = Alive(a->target) ? a->target->GetComponent<UIRect>() : nullptr;
    mCam = WexoTools::FindCameraForLayer(get_cachedGameObject()->get_layer());
    for (AnchorPoint* a : {leftAnchor.Get(), bottomAnchor.Get(), rightAnchor.Get(), topAnchor.Get()})
        FindCameraFor(a);
    mUpdateAnchors = true;
}

void UIRect::FindCameraFor(AnchorPoint* ap)
{
    if (!Alive(ap->target) || Alive(ap->rect))
        ap->targetCam = nullptr;
    else
        ap->targetCam = WexoTools::FindCameraForLayer(ap->target->get_gameObject()->get_layer());
}

void UIRect::SetAnchor(Transform* t)
{
    for (AnchorPoint* a : {leftAnchor.Get(), rightAnchor.Get(), bottomAnchor.Get(), topAnchor.Get()})
        a->target = t;
    ResetAnchors();
    UpdateAnchors();
}

void UIRect::SetAnchor(LudraEngine::GameObject* go)
{
    SetAnchor(Alive(go) ? go->get_transform() : static_cast<Transform*>(nullptr));
}

void UIRect::SetAnchor(LudraEngine::GameObject* go, int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    Transform* t = Alive(go) ? go->get_transform() : nullptr;
    for (AnchorPoint* a : {leftAnchor.Get(), rightAnchor.Get(), bottomAnchor.Get(), topAnchor.Get()})
        a->target = t;
    leftAnchor->relative = 0.0f;
    rightAnchor->relative = 1.0f;
    bottomAnchor->relative = 0.0f;
    topAnchor->relative = 1.0f;
    leftAnchor->absolute = left;
    rightAnchor->absolute = right;
    bottomAnchor->absolute = bottom;
    topAnchor->absolute = top;
    ResetAnchors();
    UpdateAnchors();
}

void UIRect::ParentHasChanged()
{
    mParentFound = false;
    UIRect* found = FindParentRect();
    if (found == mParent.Get())
        return;
    if (Alive(mParent))
        mParent->mChildren->Remove(this);
    mParent = found;
    if (Alive(mParent))
        mParent->mChildren->Add(this);
    mRootSet = false;
}

void UIRect::AnchorsTakeRect(Transform* parent, float x, float y, float width, float height)
{
    if (Alive(leftAnchor->target))
        leftAnchor->SetHorizontal(parent, x);
    if (Alive(rightAnchor->target))
        rightAnchor->SetHorizontal(parent, x + width);
    if (Alive(bottomAnchor->target))
        bottomAnchor->SetVertical(parent, y);
    if (Alive(topAnchor->target))
        topAnchor->SetVertical(parent, y + height);
}

int32_t UIRect::SharedTargetEdges(Transform* parent, float& lt, float& bt, float& rt, float& tt, float& plainZ)
{
    Transform* target = leftAnchor->target;
    if (target == nullptr || target != bottomAnchor->target.Get() || target != rightAnchor->target.Get() ||
        target != topAnchor->target.Get())
        return 0;
    if (Kelto::Array<Vector3>* sides = leftAnchor->GetSides(parent); sides != nullptr)
    {
        Vector3* s = sides->Elements();
        lt = WexoMath::Lerp(s[0].x, s[2].x, leftAnchor->relative) + leftAnchor->absolute;
        rt = WexoMath::Lerp(s[0].x, s[2].x, rightAnchor->relative) + rightAnchor->absolute;
        bt = WexoMath::Lerp(s[3].y, s[1].y, bottomAnchor->relative) + bottomAnchor->absolute;
        tt = WexoMath::Lerp(s[3].y, s[1].y, topAnchor->relative) + topAnchor->absolute;
        return 1;
    }
    const Vector3 lp = GetLocalPos(leftAnchor, parent);
    lt = lp.x + leftAnchor->absolute;
    bt = lp.y + bottomAnchor->absolute;
    rt = lp.x + rightAnchor->absolute;
    tt = lp.y + topAnchor->absolute;
    plainZ = lp.z;
    return 2;
}

float UIRect::AnchoredEdge(AnchorPoint* a, Transform* parent, bool horizontal)
{
    if (Kelto::Array<Vector3>* sides = a->GetSides(parent); sides != nullptr)
    {
        Vector3* s = sides->Elements();
        return (horizontal ? WexoMath::Lerp(s[0].x, s[2].x, a->relative) : WexoMath::Lerp(s[3].y, s[1].y, a->relative)) +
               a->absolute;
    }
    const Vector3 p = GetLocalPos(a, parent);
    return (horizontal ? p.x : p.y) + a->absolute;
}

void UIRect::FillCorners(Kelto::Array<Vector3>* out, LudraEngine::Vector4 e, Transform* toWorld)
{
    Vector3* c = out->Elements();
    c[0] = Vector3(e.x, e.y, 0);
    c[1] = Vector3(e.x, e.w, 0);
    c[2] = Vector3(e.z, e.w, 0);
    c[3] = Vector3(e.z, e.y, 0);
    if (toWorld != nullptr)
        for (int32_t i = 0; i < 4; ++i)
            c[i] = toWorld->TransformPoint(c[i]);
}

void UIRect::FillSides(Kelto::Array<Vector3>* out, LudraEngine::Vector4 e, Transform* toWorld, Transform* relativeTo)
{
    const float cx = (e.x + e.z) * 0.5f;
    const float cy = (e.y + e.w) * 0.5f;
    Vector3* s = out->Elements();
    s[0] = Vector3(e.x, cy, 0);
    s[1] = Vector3(cx, e.w, 0);
    s[2] = Vector3(e.z, cy, 0);
    s[3] = Vector3(cx, e.y, 0);
    for (int32_t i = 0; i < 4; ++i)
    {
        if (toWorld != nullptr)
            s[i] = toWorld->TransformPoint(s[i]);
        if (relativeTo != nullptr)
            s[i] = relativeTo->InverseTransformPoint(s[i]);
    }
}

KELTO_DEFINE_ENUM(UIRect::AnchorUpdate, ::Kelto::kGameAssembly, "vask.widgets", "UIRect/AnchorUpdate")
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::AnchorPoint)
KELTO_DEFINE(vask::widgets::UIRect)
