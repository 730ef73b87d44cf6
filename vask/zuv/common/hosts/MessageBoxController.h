// The small box scripts of the main module: the message box host (one
// information panel beside what the player touched, closed by the next tap
// or drag), the default confirm box (a text, a confirm button with an
// optional action, a close button) and the plain word box.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class TweenScale;
}
namespace TweenKit
{
class TweenEvent;
}
namespace vask::zuv
{
class RequestMessageBoxOpenEventArgs;
class TipBoxArgs;
}  // namespace vask::zuv

namespace vask::zuv::main
{
class MessageBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using OpenInfo = vask::core::EventInfo<RequestMessageBoxOpenEventArgs*, System::Object*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    // Once the host has shrunk to nothing: the box goes and the view closes.
    KELTO_METHOD_DECL(void, Update, ());
    // One box at a time: a request while one is shown destroys its box.
    KELTO_METHOD_DECL(void, ToolTipOpenedHandler, (OpenInfo * eventInfo));
    KELTO_METHOD_DECL(void, OnClick, ()) { CloseToolTip(); }
    KELTO_METHOD_DECL(void, OnDrag, ()) { CloseToolTip(); }
    KELTO_METHOD_DECL(void, CloseToolTip, ());

    KELTO_MEMBER(LudraEngine::GameObject*, messageBox);
    KELTO_MEMBER(vask::widgets::TweenScale*, TS);
    KELTO_MEMBER(OpenInfo*, info);
};

class DefaultBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Action = Kelto::Delegate<void()>;

    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(void, UpdateData, (System::String * content, Action* handler, System::String* btnInfo));
    // Runs the action, if any, then asks the host to close the box.
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());
    KELTO_METHOD_DECL(void, CloseBtnClickHandler, ());

    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, btnLabel);
    KELTO_MEMBER(Action*, sureHandler);
};

class WordMsgBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_OVERLOAD_DECL(void, Update, ()) {}
    KELTO_OVERLOAD_DECL(void, Update, (System::String * text));
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
};
}  // namespace vask::zuv::main

namespace vask::zuv::tipbox
{
// The game's short floating text tip: shown for its time, faded in 0.5 s,
// restarted by a new tip, hidden at once by a tap on its background.
class TipBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kFadeSeconds = 0.5f;
    // The background is this much wider than the text.
    static constexpr int32_t kBgPadding = 15;

    using TipInfo = vask::core::EventInfo<TipBoxArgs*, System::Object*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, OnRequestTipBoxOpenHandler, (TipInfo * eventInfo));
    KELTO_METHOD_DECL(void, ShowTip, (float time));
    KELTO_METHOD_DECL(void, OnClickHandler, (LudraEngine::GameObject*)) { DisappearCallback(nullptr); }
    // The fade's completion, and the tap's.
    KELTO_METHOD_DECL(void, DisappearCallback, (TweenKit::TweenEvent * completed));

    KELTO_MEMBER(LudraEngine::GameObject*, container);
    KELTO_MEMBER(LudraEngine::GameObject*, tipLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(System::Object*, tw, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};
}  // namespace vask::zuv::tipbox
