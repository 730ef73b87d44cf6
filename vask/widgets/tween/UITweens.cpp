#include "vask/widgets/tween/UITweens.h"

#include "LudraEngine/Audio.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIRect.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Color;
using LudraEngine::Mathf;
using LudraEngine::Quaternion;
using LudraEngine::Vector3;

namespace
{
Vector3 Blend(Vector3 from, Vector3 to, float f)
{
    return from * (1.0f - f) + to * f;
}

// A kind's Begin with no time to run applies the end value at once, without
// firing the finished list.
template <class T>
T* EndAtOnce(T* tween, float duration)
{
    if (tween != nullptr && duration <= 0.0f)
    {
        tween->Sample(1.0f, true);
        tween->set_enabled(false);
    }
    return tween;
}

// After a size or scale change: the table above lays its children out again;
// without one the tween stops asking.
void RepositionTable(LudraEngine::Component* self, bool& updateTable, Kelto::Ref<UITable>& table)
{
    if (!updateTable)
        return;
    if (table == nullptr)
    {
        table = WexoTools::FindInParents<UITable>(self->get_gameObject());
        if (table == nullptr)
        {
            updateTable = false;
            return;
        }
    }
    table->set_repositionNow(true);
}

// A widget size tween's step: the blend rounded to whole pixels, then the
// table above told to lay out again.
template <class K>
float SizeStep(K* k, Kelto::Ref<UITable>& table, float factor)
{
    const int32_t v =
        Mathf::RoundToInt(static_cast<float>(k->from) * (1.0f - factor) + static_cast<float>(k->to) * factor);
    k->set_value(v);
    bool update = k->updateTable;
    RepositionTable(k, update, table);
    k->updateTable = update;
    return static_cast<float>(v);
}

// The component of the object a kind drives, looked up again when gone.
template <class C>
C* Cached(LudraEngine::Component* self, Kelto::Ref<C>& kept)
{
    if (!Alive(kept))
        kept = self->GetComponent<C>();
    return kept;
}

// A size tween's Begin: from the widget's current size.
template <class K>
K* BeginSize(UIWidget* widget, float duration, int32_t from, int32_t to)
{
    K* comp = UITweener::Begin<K>(widget->get_gameObject(), duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = from;
    comp->to = to;
    return EndAtOnce(comp, duration);
}
}  // namespace

// ---- Alpha ------------------------------------------------------------------------

void TweenAlpha::Ctor()
{
    UITweener::Ctor();
    from = 1.0f;
    to = 1.0f;
}

void TweenAlpha::Cache()
{
    mCached = true;
    mRect = GetComponent<UIRect>();
    mSr = GetComponent<LudraEngine::SpriteRenderer>();
    if (mRect == nullptr && mSr == nullptr)
    {
        if (auto* ren = GetComponent<LudraEngine::Renderer>(); ren != nullptr)
            mMat = ren->get_material();
        if (mMat == nullptr)
            mRect = GetComponentInChildren<UIRect>();
    }
}

float TweenAlpha::get_value()
{
    if (!mCached)
        Cache();
    if (mRect != nullptr)
        return mRect->get_alpha();
    if (mSr != nullptr)
        return mSr->get_color().a;
    return mMat != nullptr ? mMat->get_color().a : 1.0f;
}

void TweenAlpha::set_value(float v)
{
    if (!mCached)
        Cache();
    if (mRect != nullptr)
        mRect->set_alpha(v);
    else if (mSr != nullptr)
    {
        Color c = mSr->get_color();
        c.a = v;
        mSr->set_color(c);
    }
    else if (mMat != nullptr)
    {
        Color c = mMat->get_color();
        c.a = v;
        mMat->set_color(c);
    }
}

void TweenAlpha::OnUpdate(float factor, bool)
{
    const float v = Mathf::Lerp(from, to, factor);
    set_value(v);
    Report("alpha", &v, 1, factor);
}

TweenAlpha* TweenAlpha::Begin(LudraEngine::GameObject* go, float duration, float alpha)
{
    TweenAlpha* comp = UITweener::Begin<TweenAlpha>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value();
    comp->to = alpha;
    return EndAtOnce(comp, duration);
}

// ---- Colour -----------------------------------------------------------------------

void TweenColor::Ctor()
{
    UITweener::Ctor();
    from = Color{1, 1, 1, 1};
    to = Color{1, 1, 1, 1};
}

void TweenColor::Cache()
{
    mCached = true;
    if ((mWidget = GetComponent<UIWidget>()) != nullptr)
        return;
    if ((mSr = GetComponent<LudraEngine::SpriteRenderer>()) != nullptr)
        return;
    if (auto* ren = GetComponent<LudraEngine::Renderer>(); ren != nullptr)
    {
        mMat = ren->get_material();
        return;
    }
    if ((mLight = GetComponent<LudraEngine::Light>()) == nullptr)
        mWidget = GetComponentInChildren<UIWidget>();
}

Color TweenColor::get_value()
{
    if (!mCached)
        Cache();
    if (mWidget != nullptr)
        return mWidget->get_color();
    if (mMat != nullptr)
        return mMat->get_color();
    if (mSr != nullptr)
        return mSr->get_color();
    return mLight != nullptr ? mLight->get_color() : Color{0, 0, 0, 1};
}

void TweenColor::set_value(Color v)
{
    if (!mCached)
        Cache();
    if (mWidget != nullptr)
        mWidget->set_color(v);
    else if (mMat != nullptr)
        mMat->set_color(v);
    else if (mSr != nullptr)
        mSr->set_color(v);
    else if (mLight != nullptr)
    {
        mLight->set_color(v);
        mLight->set_enabled(v.r + v.g + v.b > 0.01f);
    }
}

void TweenColor::OnUpdate(float factor, bool)
{
    const Color c = Color::Lerp(from, to, factor);
    set_value(c);
    const float values[4] = {c.r, c.g, c.b, c.a};
    Report("color", values, 4, factor);
}

TweenColor* TweenColor::Begin(LudraEngine::GameObject* go, float duration, Color color)
{
    TweenColor* comp = UITweener::Begin<TweenColor>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value();
    comp->to = color;
    return EndAtOnce(comp, duration);
}

// ---- Camera fields ----------------------------------------------------------------

void TweenFOV::Ctor()
{
    UITweener::Ctor();
    from = to = 45.0f;
}

LudraEngine::Camera* TweenFOV::get_cachedCamera()
{
    return Cached(this, mCam);
}

float TweenFOV::get_value()
{
    return get_cachedCamera()->get_fieldOfView();
}

void TweenFOV::set_value(float v)
{
    get_cachedCamera()->set_fieldOfView(v);
}

void TweenFOV::OnUpdate(float factor, bool)
{
    const float v = from * (1.0f - factor) + to * factor;
    set_value(v);
    Report("fov", &v, 1, factor);
}

TweenFOV* TweenFOV::Begin(LudraEngine::GameObject* go, float duration, float target)
{
    TweenFOV* comp = UITweener::Begin<TweenFOV>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value();
    comp->to = target;
    return EndAtOnce(comp, duration);
}

void TweenOrthoSize::Ctor()
{
    UITweener::Ctor();
    from = to = 1.0f;
}

LudraEngine::Camera* TweenOrthoSize::get_cachedCamera()
{
    return Cached(this, mCam);
}

float TweenOrthoSize::get_value()
{
    return get_cachedCamera()->get_orthographicSize();
}

void TweenOrthoSize::set_value(float v)
{
    get_cachedCamera()->set_orthographicSize(v);
}

void TweenOrthoSize::OnUpdate(float factor, bool)
{
    const float v = from * (1.0f - factor) + to * factor;
    set_value(v);
    Report("orthoSize", &v, 1, factor);
}

TweenOrthoSize* TweenOrthoSize::Begin(LudraEngine::GameObject* go, float duration, float target)
{
    TweenOrthoSize* comp = UITweener::Begin<TweenOrthoSize>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value();
    comp->to = target;
    return EndAtOnce(comp, duration);
}

// ---- Widget sizes -----------------------------------------------------------------

void TweenWidth::Ctor()
{
    UITweener::Ctor();
    from = to = 100;
}

UIWidget* TweenWidth::get_cachedWidget()
{
    return Cached(this, mWidget);
}

int32_t TweenWidth::get_value()
{
    return get_cachedWidget()->get_width();
}

void TweenWidth::set_value(int32_t v)
{
    get_cachedWidget()->set_width(v);
}

void TweenWidth::OnUpdate(float factor, bool)
{
    const float v = SizeStep(this, mTable, factor);
    Report("width", &v, 1, factor);
}

TweenWidth* TweenWidth::Begin(UIWidget* widget, float duration, int32_t width)
{
    return BeginSize<TweenWidth>(widget, duration, widget->get_width(), width);
}

void TweenHeight::Ctor()
{
    UITweener::Ctor();
    from = to = 100;
}

UIWidget* TweenHeight::get_cachedWidget()
{
    return Cached(this, mWidget);
}

int32_t TweenHeight::get_value()
{
    return get_cachedWidget()->get_height();
}

void TweenHeight::set_value(int32_t v)
{
    get_cachedWidget()->set_height(v);
}

void TweenHeight::OnUpdate(float factor, bool)
{
    const float v = SizeStep(this, mTable, factor);
    Report("height", &v, 1, factor);
}

TweenHeight* TweenHeight::Begin(UIWidget* widget, float duration, int32_t height)
{
    return BeginSize<TweenHeight>(widget, duration, widget->get_height(), height);
}

// ---- Volume -----------------------------------------------------------------------

void TweenVolume::Ctor()
{
    UITweener::Ctor();
    from = to = 1.0f;
}

LudraEngine::AudioSource* TweenVolume::get_audioSource()
{
    if (Alive(mSource))
        return mSource;
    mSource = GetComponent<LudraEngine::AudioSource>();
    // A disabled tween has already said so: it logs once and stays off.
    if (!Alive(mSource) && get_enabled())
    {
        LudraEngine::Debug::LogError(Kelto::Str(LudraLiterals::kWidgetTweenVolumeNoSource), this);
        set_enabled(false);
    }
    return mSource;
}

float TweenVolume::get_value()
{
    LudraEngine::AudioSource* source = get_audioSource();
    return Alive(source) ? source->get_volume() : 0.0f;
}

void TweenVolume::set_value(float v)
{
    LudraEngine::AudioSource* source = get_audioSource();
    if (Alive(source))
        source->set_volume(v);
}

void TweenVolume::OnUpdate(float factor, bool)
{
    const float v = from * (1.0f - factor) + to * factor;
    set_value(v);
    LudraEngine::AudioSource* source = mSource;
    if (Alive(source))
        source->set_enabled(source->get_volume() > 0.01f);
    Report("volume", &v, 1, factor);
}

TweenVolume* TweenVolume::Begin(LudraEngine::GameObject* go, float duration, float targetVolume)
{
    TweenVolume* comp = UITweener::Begin<TweenVolume>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value();
    comp->to = targetVolume;
    return comp;
}

// ---- Transforms -------------------------------------------------------------------

LudraEngine::Transform* TweenPosition::get_cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = get_transform();
    return mTrans;
}

void TweenPosition::Awake()
{
    mRect = GetComponent<UIRect>();
}

Vector3 TweenPosition::get_value()
{
    return worldSpace ? get_cachedTransform()->get_position() : get_cachedTransform()->get_localPosition();
}

void TweenPosition::set_value(Vector3 v)
{
    if (mRect != nullptr && mRect->get_isAnchored() && !worldSpace)
    {
        const Vector3 now = get_cachedTransform()->get_localPosition();
        WexoMath::MoveRect(mRect, v.x - now.x, v.y - now.y);
    }
    else if (worldSpace)
        get_cachedTransform()->set_position(v);
    else
        get_cachedTransform()->set_localPosition(v);
}

void TweenPosition::OnUpdate(float factor, bool)
{
    const Vector3 v = Blend(from, to, factor);
    set_value(v);
    const float values[3] = {v.x, v.y, v.z};
    Report("position", values, 3, factor);
}

TweenPosition* TweenPosition::Begin(LudraEngine::GameObject* go, float duration, Vector3 pos)
{
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value();
    comp->to = pos;
    return EndAtOnce(comp, duration);
}

TweenPosition* TweenPosition::Begin(LudraEngine::GameObject* go, float duration, Vector3 pos, bool worldSpace)
{
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->worldSpace = worldSpace;
    comp->from = comp->get_value();
    comp->to = pos;
    return EndAtOnce(comp, duration);
}

LudraEngine::Transform* TweenRotation::get_cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = get_transform();
    return mTrans;
}

Quaternion TweenRotation::get_value()
{
    return get_cachedTransform()->get_localRotation();
}

void TweenRotation::set_value(Quaternion v)
{
    get_cachedTransform()->set_localRotation(v);
}

void TweenRotation::SetStartToCurrentValue()
{
    from = get_value().get_eulerAngles();
}

void TweenRotation::SetEndToCurrentValue()
{
    to = get_value().get_eulerAngles();
}

void TweenRotation::SetCurrentValueToStart()
{
    set_value(Quaternion::Euler(from));
}

void TweenRotation::SetCurrentValueToEnd()
{
    set_value(Quaternion::Euler(to));
}

void TweenRotation::OnUpdate(float factor, bool)
{
    // Per angle, a turn from 0 to 350 goes the long way, as asked.
    const Vector3 angles(Mathf::Lerp(from.x, to.x, factor), Mathf::Lerp(from.y, to.y, factor),
                         Mathf::Lerp(from.z, to.z, factor));
    set_value(quaternionLerp ? Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), Mathf::Clamp01(factor))
                             : Quaternion::Euler(angles));
    const float values[3] = {angles.x, angles.y, angles.z};
    Report("rotation", values, 3, factor);
}

TweenRotation* TweenRotation::Begin(LudraEngine::GameObject* go, float duration, Quaternion rot)
{
    TweenRotation* comp = UITweener::Begin<TweenRotation>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value().get_eulerAngles();
    comp->to = rot.get_eulerAngles();
    return EndAtOnce(comp, duration);
}

void TweenScale::Ctor()
{
    UITweener::Ctor();
    from = to = Vector3(1, 1, 1);
}

LudraEngine::Transform* TweenScale::get_cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = get_transform();
    return mTrans;
}

Vector3 TweenScale::get_value()
{
    return get_cachedTransform()->get_localScale();
}

void TweenScale::set_value(Vector3 v)
{
    get_cachedTransform()->set_localScale(v);
}

void TweenScale::OnUpdate(float factor, bool)
{
    const Vector3 v = Blend(from, to, factor);
    set_value(v);
    bool update = updateTable;
    RepositionTable(this, update, mTable);
    updateTable = update;
    const float values[3] = {v.x, v.y, v.z};
    Report("scale", values, 3, factor);
}

TweenScale* TweenScale::Begin(LudraEngine::GameObject* go, float duration, Vector3 scale)
{
    TweenScale* comp = UITweener::Begin<TweenScale>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = comp->get_value();
    comp->to = scale;
    return EndAtOnce(comp, duration);
}

void TweenTransform::OnUpdate(float factor, bool isFinished)
{
    if (to == nullptr)
        return;
    if (mTrans == nullptr)
    {
        mTrans = get_transform();
        mPos = mTrans->get_position();
        mRot = mTrans->get_rotation();
        mScale = mTrans->get_localScale();
    }
    const Vector3 fromPos = from != nullptr ? from->get_position() : mPos;
    const Vector3 fromScale = from != nullptr ? from->get_localScale() : mScale;
    const Quaternion fromRot = from != nullptr ? from->get_rotation() : mRot;
    const Vector3 pos = Blend(fromPos, to->get_position(), factor);
    mTrans->set_position(pos);
    mTrans->set_localScale(Blend(fromScale, to->get_localScale(), factor));
    mTrans->set_rotation(Quaternion::Slerp(fromRot, to->get_rotation(), factor));
    if (parentWhenFinished && isFinished)
        mTrans->SetParent(to);
    const float values[3] = {pos.x, pos.y, pos.z};
    Report("transform", values, 3, factor);
}

TweenTransform* TweenTransform::Begin(LudraEngine::GameObject* go, float duration, LudraEngine::Transform* from,
                                      LudraEngine::Transform* to)
{
    TweenTransform* comp = UITweener::Begin<TweenTransform>(go, duration);
    if (comp == nullptr)
        return nullptr;
    comp->from = from;
    comp->to = to;
    return EndAtOnce(comp, duration);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::TweenAlpha)
KELTO_DEFINE(vask::widgets::TweenColor)
KELTO_DEFINE(vask::widgets::TweenFOV)
KELTO_DEFINE(vask::widgets::TweenOrthoSize)
KELTO_DEFINE(vask::widgets::TweenWidth)
KELTO_DEFINE(vask::widgets::TweenHeight)
KELTO_DEFINE(vask::widgets::TweenVolume)
KELTO_DEFINE(vask::widgets::TweenPosition)
KELTO_DEFINE(vask::widgets::TweenRotation)
KELTO_DEFINE(vask::widgets::TweenScale)
KELTO_DEFINE(vask::widgets::TweenTransform)
