// Reactions a designer adds beside a button: a target transform moved,
// turned or grown while hovered or pressed (always towards values computed
// from its rest pose, captured once), a named message sent on one event, and
// a sound played on one event.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class AudioClip;
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
template <class R>
struct ButtonReaction;

// The three transform reactions share their event logic (ButtonReaction in
// the .cpp); each supplies its rest, hovered and pressed values and its tween.
class UIButtonOffset : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Transform*, tweenTarget);
    KELTO_MEMBER(LudraEngine::Vector3, hover);
    KELTO_MEMBER(LudraEngine::Vector3, pressed);
    KELTO_MEMBER(float, duration);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnDragOver, ());
    KELTO_METHOD_DECL(void, OnDragOut, ());
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));

    LudraEngine::Vector3 Rest() const { return mPos; }
    LudraEngine::Vector3 Hovered() const { return mPos + hover; }
    LudraEngine::Vector3 Pushed() const { return mPos + pressed; }
    void Capture();
    void TweenTo(LudraEngine::Vector3 value);
    void Settle();

private:
    KELTO_MEMBER(LudraEngine::Vector3, mPos, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    KELTO_MEMBER(bool, mPressed, WEXO_STATE);
    template <class R>
    friend struct ButtonReaction;
};

class UIButtonRotation : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Transform*, tweenTarget);
    // Euler angles in degrees, applied after the rest rotation.
    KELTO_MEMBER(LudraEngine::Vector3, hover);
    KELTO_MEMBER(LudraEngine::Vector3, pressed);
    KELTO_MEMBER(float, duration);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));

    LudraEngine::Quaternion Rest() const { return mRot; }
    LudraEngine::Quaternion Hovered() const;
    LudraEngine::Quaternion Pushed() const;
    void Capture();
    void TweenTo(LudraEngine::Quaternion value);
    void Settle();

private:
    KELTO_MEMBER(LudraEngine::Quaternion, mRot, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    template <class R>
    friend struct ButtonReaction;
};

class UIButtonScale : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Transform*, tweenTarget);
    // Factors per axis.
    KELTO_MEMBER(LudraEngine::Vector3, hover);
    KELTO_MEMBER(LudraEngine::Vector3, pressed);
    KELTO_MEMBER(float, duration);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));

    LudraEngine::Vector3 Rest() const { return mScale; }
    LudraEngine::Vector3 Hovered() const { return LudraEngine::Vector3::Scale(mScale, hover); }
    LudraEngine::Vector3 Pushed() const { return LudraEngine::Vector3::Scale(mScale, pressed); }
    void Capture();
    void TweenTo(LudraEngine::Vector3 value);
    void Settle();

private:
    KELTO_MEMBER(LudraEngine::Vector3, mScale, WEXO_STATE);
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    template <class R>
    friend struct ButtonReaction;
};

// Sends `functionName` (with the sender's object) to a target on one event.
class UIButtonMessage : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Trigger : int32_t
    {
        OnClick = 0,
        OnMouseOver = 1,
        OnMouseOut = 2,
        OnPress = 3,
        OnRelease = 4,
        OnDoubleClick = 5,
    };
    KELTO_MEMBER(LudraEngine::GameObject*, target);
    KELTO_MEMBER(System::String*, functionName);
    KELTO_MEMBER(Trigger, trigger);
    // Every active object of the target's hierarchy receives the message.
    KELTO_MEMBER(bool, includeChildren);

    KELTO_METHOD_DECL(void, Start, ()) { mStarted = true; }
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnDoubleClick, ());
    KELTO_METHOD_DECL(void, Send, ());

private:
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
};

// Plays a clip through the toolkit's interface sound on one event.
class UIPlaySound : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Trigger : int32_t
    {
        OnClick = 0,
        OnMouseOver = 1,
        OnMouseOut = 2,
        OnPress = 3,
        OnRelease = 4,
        Custom = 5,
        OnEnable = 6,
        OnDisable = 7,
    };
    KELTO_MEMBER(LudraEngine::AudioClip*, audioClip);
    KELTO_MEMBER(Trigger, trigger);
    KELTO_MEMBER(float, volume);
    KELTO_MEMBER(float, pitch);

    KELTO_METHOD_DECL(void, Ctor, ());
    // Enabled, and its button (if any) takes touches.
    KELTO_PROPERTY_GET_DECL(bool, canPlay, ;)
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnPress, (bool isPressed));
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, OnSelect, (bool isSelected));
    KELTO_METHOD_DECL(void, Play, ());

private:
    KELTO_MEMBER(bool, mIsOver, WEXO_STATE);
};
KELTO_ENUM(UIButtonMessage::Trigger)
KELTO_ENUM(UIPlaySound::Trigger)
}  // namespace vask::widgets
