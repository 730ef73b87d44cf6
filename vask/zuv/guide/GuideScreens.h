// The guide's screens: the pointer screen over the current step's target,
// which finishes the step when its pointer is tapped; the focus screen,
// which shrinks a ring onto the target and closes itself; and the
// introduction bubble, which explains the step. Each reads the guide
// manager's current step.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class TweenEvent;
}
namespace vask::zuv::basal
{
class GuideStep;
class IntroduceParam;

class GuideUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The pointer's size before the step's own scale.
    static constexpr float kPointerScale = 1.3f;
    // How long the hint of a tap beside the pointer stays.
    static constexpr float kHintSeconds = 1.5f;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ()) { changed = true; }
    // Lays the pointer out once after each enabling.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The pointer tapped: the step's operation, its screens closed, the next step.
    KELTO_METHOD_DECL(void, GuideContainerClickHandler, (LudraEngine::GameObject * tapped));
    // Beside the pointer: a hint, and the focus again.
    KELTO_METHOD_DECL(void, BgClickHandler, (LudraEngine::GameObject * tapped));

    KELTO_MEMBER(LudraEngine::GameObject*, identifyContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, funOpenContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, emptyContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(GuideStep*, step, .Flags(Kelto::kFieldPrivate));
};

class GuideAnimeUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kStartScale = 25;
    static constexpr float kSeconds = 0.7f;

    // The ring at 25 times its size on the step's target, shrinking to nothing.
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnComplete, (TweenKit::TweenEvent * done));
    KELTO_METHOD_DECL(void, OnDisable, ()) { OnComplete(nullptr); }

    KELTO_MEMBER(LudraEngine::GameObject*, anime);
};

// The introduction record of a step as the bubble reads it.
class GuideIntroduceContent : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static GuideIntroduceContent*, Create, (IntroduceParam * param));
    KELTO_METHOD_DECL(float, get_X, ());
    KELTO_METHOD_DECL(float, get_Y, ());
    KELTO_METHOD_DECL(bool, get_Reversal, ());
    KELTO_METHOD_DECL(System::String*, get_Content, ());
    KELTO_MEMBER(IntroduceParam*, param, .Flags(Kelto::kFieldPrivate));
};

class IntroduceBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The content shows on the frame after this many counted frames.
    static constexpr int32_t kWaitFrames = 3;

    void Ctor()
    {
        KeltoBehaviour::Ctor();
        infoX = 90;
    }
    KELTO_METHOD_DECL(void, OnEnable, ()) { changed = true; }
    // The current step's introduction on the fourth frame after enabling;
    // nothing while no step with one is current.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateContent, (GuideIntroduceContent * content));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(float, infoX);
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, rate, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::basal
