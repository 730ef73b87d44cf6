// The smaller developer scene scripts: a row of avatar-state buttons that
// set every child's animator trigger, an animation's state looped by hand,
// root motion logged and nudged, a JSON sample loaded from a bundle, a grid
// that gains a sprite per press, and a button and a tween controller that
// only trace.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class Animator;
class Sprite;
}

namespace vask::zuv::devscenes
{
class AvatarTrigger : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Starts the game framework (its completion does nothing) and takes the animator.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnGUI, ());
    // The state's trigger on the animator of every direct child.
    KELTO_METHOD_DECL(void, SetChildrenTrigger, (int32_t state));
    KELTO_MEMBER(LudraEngine::Animator*, a);
};

class TextLoad : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr const char* BUNDLE_NAME = "devscenes";
    static constexpr const char* ASSET_NAME = "TestInfo";
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, Load, ());
    // A line per entry, then the whole list as JSON again.
    KELTO_METHOD_DECL(void, LoadTest, (System::String* json));
};

class TestAnime : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr const char* STATE_NAME = "Idle";
    // Logs layer 0's normalized time; at its end the state plays again from its start.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_MEMBER(LudraEngine::Animator*, controller);
};

class TestS : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Logs the frame's delta time and moves the object 0.01 along world x.
    KELTO_METHOD_DECL(void, OnAnimatorMove, ());
};

class UIGridTest : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnGUI, ());
    // A pixel-perfect sprite of mySprite under this object; the grid lays it out next update.
    KELTO_METHOD_DECL(void, AddSprite, ());
    KELTO_MEMBER(LudraEngine::Sprite*, mySprite);
};

class TestButtonController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(void, Update, ()) {}
    KELTO_METHOD_DECL(void, OnClick, ()) {}
    KELTO_MEMBER(LudraEngine::GameObject*, btn);
};

class TestTweenController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(void, Update, ()) {}
    KELTO_METHOD_DECL(void, Move, ()) {}
    KELTO_METHOD_DECL(void, AnimationEnd, (System::String* what));
    KELTO_MEMBER(LudraEngine::GameObject*, t);
};

// Declares the developer scenes' script classes, for a front that opens the
// game's assembly.
void DeclareDevSceneClasses();
}  // namespace vask::zuv::devscenes
