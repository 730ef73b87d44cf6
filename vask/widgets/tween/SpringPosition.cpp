/*
 * Eases an object's position towards a target frame by frame, either as a plain transform or as
 * the content of a clipped panel. Begin finds or adds the component, stores target and strength,
 * drops the earlier finish delegate and enables it. The per-frame Update then blends, writes the
 * position, refreshes the scroll bars if a scroll view was found, and on arrival disables the
 * component and notifies. While listeners run, the static current names the spring that is
 * finishing.
 */
#include "vask/widgets/tween/SpringPosition.h"

#include <cmath>

#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIPanel.h"

namespace vask::widgets
{
using LudraEngine::Vector2;
using LudraEngine::Vector3;

void SpringPosition::Ctor()
{
    KeltoBehaviour::Ctor();
    strength = 10.0f;
}

void SpringPosition::Start()
{
    mTrans = get_transform();
    if (updateScrollView)
        mSv = WexoTools::FindInParents<UIScrollView>(get_gameObject());
}

void SpringPosition::Update()
{
    const float delta = ignoreTimeScale ? LudraEngine::Time::get_unscaledDeltaTime() : LudraEngine::Time::get_deltaTime();
    if (mTrans == nullptr)
        mTrans = get_transform();
    Vector3 p = worldSpace ? mTrans->get_position() : mTrans->get_localPosition();
    // Zero means not measured yet, so the first step fixes the squared snapping distance from the
    // whole way left. A local move of 100 units gives 10000 * 0.00001 = 0.1, which snaps within
    // about 0.32 units. When already on the target both sides are 0, and the >= below still
    // finishes.
    if (mThreshold == 0.0f)
        mThreshold = (target - p).get_sqrMagnitude() * (worldSpace ? 0.001f : 0.00001f);
    p = Vector3::Lerp(p, target, WexoMath::SpringLerp(strength, delta));
    // A target that is no number is never reached: the spring stops at once.
    const float left = (target - p).get_sqrMagnitude();
    if (mThreshold >= left || !std::isfinite(left))
    {
        if (std::isfinite(left))
            p = target;
        if (worldSpace)
            mTrans->set_position(p);
        else
            mTrans->set_localPosition(p);
        NotifyListeners();
        set_enabled(false);
    }
    else if (worldSpace)
        mTrans->set_position(p);
    else
        mTrans->set_localPosition(p);
    if (mSv != nullptr)
        mSv->UpdateScrollbars(true);
}

void SpringPosition::NotifyListeners()
{
    current = this;
    if (onFinished != nullptr)
        onFinished->Invoke();
    if (Alive(eventReceiver) && callWhenFinished != nullptr && callWhenFinished->get_Length() > 0)
        eventReceiver->SendMessage(callWhenFinished, this, LudraEngine::SendMessageOptions::DontRequireReceiver);
    current = nullptr;
}

SpringPosition* SpringPosition::Begin(LudraEngine::GameObject* go, Vector3 pos, float strength)
{
    SpringPosition* sp = WexoTools::AddMissingComponent<SpringPosition>(go);
    sp->target = pos;
    sp->strength = strength;
    // Listeners of the previous run are dropped, so a caller sets onFinished after Begin.
    sp->onFinished = nullptr;
    if (!sp->get_enabled())
    {
        sp->mThreshold = 0.0f;
        sp->set_enabled(true);
    }
    return sp;
}

void SpringPanel::Ctor()
{
    KeltoBehaviour::Ctor();
    strength = 10.0f;
}

void SpringPanel::Start()
{
    mPanel = GetComponent<UIPanel>();
    mDrag = GetComponent<UIScrollView>();
    mTrans = get_transform();
}

void SpringPanel::AdvanceTowardsPosition()
{
    // Its callers start it on panels only: without one there is nothing to move.
    if (mPanel == nullptr)
        Start();
    if (mPanel == nullptr)
    {
        set_enabled(false);
        return;
    }
    const float delta = LudraEngine::Time::get_unscaledDeltaTime();
    bool trigger = false;
    const Vector3 before = mTrans->get_localPosition();
    Vector3 after = Vector3::Lerp(before, target, WexoMath::SpringLerp(strength, delta));
    // The distance is squared, so 0.01 snaps within 0.1 units.
    if ((after - target).get_sqrMagnitude() < 0.01f || !std::isfinite(after.x + after.y + after.z))
    {
        after = target;
        // Disabled before the delegate runs, so a listener that calls Begin on this spring leaves
        // it running.
        set_enabled(false);
        trigger = true;
    }
    mTrans->set_localPosition(after);
    // Taken after the snap, so the clip offset also makes up for the last jump: a step of +3 in x
    // lowers its x by 3 and the window stays in place.
    const Vector3 moved = after - before;
    const Vector2 co = mPanel->get_clipOffset();
    mPanel->set_clipOffset(Vector2(co.x - moved.x, co.y - moved.y));
    if (mDrag != nullptr)
        mDrag->UpdateScrollbars(false);
    if (trigger && onFinished != nullptr)
    {
        current = this;
        onFinished->Invoke();
        current = nullptr;
    }
}

SpringPanel* SpringPanel::Begin(LudraEngine::GameObject* go, Vector3 pos, float strength)
{
    SpringPanel* sp = WexoTools::AddMissingComponent<SpringPanel>(go);
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    sp->set_enabled(true);
    return sp;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::SpringPosition)
KELTO_DEFINE(vask::widgets::SpringPanel)
