// The tween kinds: each blends its own start and end value of one property
// of the object it drives (alpha, colour, field of view, orthographic size,
// widget width or height, position, rotation, scale, a whole transform) by
// the shaped factor, and starts a single run towards a target with Begin.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/tween/UITweener.h"

namespace LudraEngine
{
class AudioSource;
class Camera;
class Light;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIRect;
class UITable;
class UIWidget;

class TweenAlpha : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(float, from);
    KELTO_MEMBER(float, to);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(float, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(float, alpha, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(static TweenAlpha*, Begin, (LudraEngine::GameObject * go, float duration, float alpha));

private:
    KELTO_MEMBER(bool, mCached, WEXO_STATE);
    KELTO_MEMBER(UIRect*, mRect, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Material*, mMat, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::SpriteRenderer*, mSr, WEXO_STATE);
    void Cache();
};

class TweenColor : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(LudraEngine::Color, from);
    KELTO_MEMBER(LudraEngine::Color, to);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_DECL(LudraEngine::Color, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(LudraEngine::Color, color, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(void, SetCurrentValueToStart, ()) { set_value(from); }
    KELTO_METHOD_DECL(void, SetCurrentValueToEnd, ()) { set_value(to); }
    KELTO_METHOD_DECL(static TweenColor*, Begin, (LudraEngine::GameObject * go, float duration, LudraEngine::Color color));

private:
    KELTO_MEMBER(bool, mCached, WEXO_STATE);
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Material*, mMat, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Light*, mLight, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::SpriteRenderer*, mSr, WEXO_STATE);
    void Cache();
};

// The field of view (degrees) or the orthographic size of the camera on the object.
class TweenFOV : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(float, from);
    KELTO_MEMBER(float, to);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, cachedCamera, ;)
    KELTO_PROPERTY_DECL(float, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(float, fov, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(void, SetCurrentValueToStart, ()) { set_value(from); }
    KELTO_METHOD_DECL(void, SetCurrentValueToEnd, ()) { set_value(to); }
    KELTO_METHOD_DECL(static TweenFOV*, Begin, (LudraEngine::GameObject * go, float duration, float to));

private:
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
};

class TweenOrthoSize : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(float, from);
    KELTO_MEMBER(float, to);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, cachedCamera, ;)
    KELTO_PROPERTY_DECL(float, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(float, orthoSize, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(static TweenOrthoSize*, Begin, (LudraEngine::GameObject * go, float duration, float to));

private:
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
};

// A widget's width or height, in whole pixels, optionally laying the table
// above out again after each change.
class TweenWidth : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(int32_t, from);
    KELTO_MEMBER(int32_t, to);
    KELTO_MEMBER(bool, updateTable);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(UIWidget*, cachedWidget, ;)
    KELTO_PROPERTY_DECL(int32_t, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(int32_t, width, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(void, SetCurrentValueToStart, ()) { set_value(from); }
    KELTO_METHOD_DECL(void, SetCurrentValueToEnd, ()) { set_value(to); }
    KELTO_METHOD_DECL(static TweenWidth*, Begin, (UIWidget * widget, float duration, int32_t width));

private:
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
    KELTO_MEMBER(UITable*, mTable, WEXO_STATE);
};

class TweenHeight : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(int32_t, from);
    KELTO_MEMBER(int32_t, to);
    KELTO_MEMBER(bool, updateTable);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(UIWidget*, cachedWidget, ;)
    KELTO_PROPERTY_DECL(int32_t, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(int32_t, height, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(void, SetCurrentValueToStart, ()) { set_value(from); }
    KELTO_METHOD_DECL(void, SetCurrentValueToEnd, ()) { set_value(to); }
    KELTO_METHOD_DECL(static TweenHeight*, Begin, (UIWidget * widget, float duration, int32_t height));

private:
    KELTO_MEMBER(UIWidget*, mWidget, WEXO_STATE);
    KELTO_MEMBER(UITable*, mTable, WEXO_STATE);
};

// The volume of the audio source on the object, 0 to 1. The source plays only
// while the volume is audible.
class TweenVolume : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(float, from);
    KELTO_MEMBER(float, to);
    KELTO_METHOD_DECL(void, Ctor, ());
    // Null without a source; an enabled tween then logs once and stops.
    KELTO_PROPERTY_GET_DECL(LudraEngine::AudioSource*, audioSource, ;)
    KELTO_PROPERTY_DECL(float, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(float, volume, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    // Even with no time to run it ends through its first update and the
    // finished list, unlike the other kinds.
    KELTO_METHOD_DECL(static TweenVolume*, Begin, (LudraEngine::GameObject * go, float duration, float targetVolume));

private:
    KELTO_MEMBER(LudraEngine::AudioSource*, mSource, WEXO_STATE);
};

// The local (or world) position; an anchored rect moves with its anchors.
class TweenPosition : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(LudraEngine::Vector3, from);
    KELTO_MEMBER(LudraEngine::Vector3, to);
    KELTO_MEMBER(bool, worldSpace);
    KELTO_PROPERTY_GET_DECL(LudraEngine::Transform*, cachedTransform, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector3, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(LudraEngine::Vector3, position, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(void, SetCurrentValueToStart, ()) { set_value(from); }
    KELTO_METHOD_DECL(void, SetCurrentValueToEnd, ()) { set_value(to); }
    KELTO_STATIC_OVERLOAD_DECL(TweenPosition*, Begin,
                               (LudraEngine::GameObject * go, float duration, LudraEngine::Vector3 pos));
    KELTO_STATIC_OVERLOAD_DECL(TweenPosition*, Begin,
                               (LudraEngine::GameObject * go, float duration, LudraEngine::Vector3 pos, bool worldSpace));

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UIRect*, mRect, WEXO_STATE);
};

// The local rotation, from Euler angles: per angle, or along the shortest arc.
class TweenRotation : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(LudraEngine::Vector3, from);
    KELTO_MEMBER(LudraEngine::Vector3, to);
    KELTO_MEMBER(bool, quaternionLerp);
    KELTO_PROPERTY_GET_DECL(LudraEngine::Transform*, cachedTransform, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Quaternion, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(LudraEngine::Quaternion, rotation, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override;
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override;
    KELTO_METHOD_DECL(void, SetCurrentValueToStart, ());
    KELTO_METHOD_DECL(void, SetCurrentValueToEnd, ());
    KELTO_METHOD_DECL(static TweenRotation*, Begin,
                      (LudraEngine::GameObject * go, float duration, LudraEngine::Quaternion rot));

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
};

class TweenScale : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(LudraEngine::Vector3, from);
    KELTO_MEMBER(LudraEngine::Vector3, to);
    KELTO_MEMBER(bool, updateTable);
    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(LudraEngine::Transform*, cachedTransform, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Vector3, value, ;, ;)
    // Kept for older callers, marked obsolete.
    KELTO_PROPERTY_WITH_DECL(LudraEngine::Vector3, scale, (.Attribute(UseValueInstead())), { return get_value(); },
                             { set_value(value); })
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_METHOD_DECL(void, SetStartToCurrentValue, ()) override { from = get_value(); }
    KELTO_METHOD_DECL(void, SetEndToCurrentValue, ()) override { to = get_value(); }
    KELTO_METHOD_DECL(void, SetCurrentValueToStart, ()) { set_value(from); }
    KELTO_METHOD_DECL(void, SetCurrentValueToEnd, ()) { set_value(to); }
    KELTO_METHOD_DECL(static TweenScale*, Begin, (LudraEngine::GameObject * go, float duration, LudraEngine::Vector3 scale));

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UITable*, mTable, WEXO_STATE);
};

// From one transform's pose (or the object's own at the first update) to
// another's, optionally ending as its child.
class TweenTransform : public UITweener
{
    KELTO_SCRIPT_CLASS(UITweener)
public:
    KELTO_MEMBER(LudraEngine::Transform*, from);
    KELTO_MEMBER(LudraEngine::Transform*, to);
    KELTO_MEMBER(bool, parentWhenFinished);
    KELTO_METHOD_DECL(void, OnUpdate, (float factor, bool isFinished)) override;
    KELTO_STATIC_OVERLOAD_DECL(TweenTransform*, Begin,
                               (LudraEngine::GameObject * go, float duration, LudraEngine::Transform* to))
    {
        return Begin(go, duration, nullptr, to);
    }
    KELTO_STATIC_OVERLOAD_DECL(TweenTransform*, Begin,
                               (LudraEngine::GameObject * go, float duration, LudraEngine::Transform* from,
                                LudraEngine::Transform* to));

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mPos, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Quaternion, mRot, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mScale, WEXO_STATE);
};
}  // namespace vask::widgets
