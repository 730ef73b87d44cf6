// The game's entry behaviour: GameInitiator::Init builds the context once
// and makes the scene object whose GameInitiator roots every fiber of the
// game, runs the system configuration and then calls the entry's callback.
// The system configuration lives above the context (it names the views, the
// sound and the login road), so the game's entry installs how to make it.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/fiber/Config.h"

namespace vask::zuv
{
class GameInitiator : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Callback = Kelto::Delegate<void()>;
    using ConfigFactory = Kelto::Delegate<basal::Config*()>;

    // Makes the configuration DoInit runs first; set before Init.
    static void SetSystemConfig(ConfigFactory* factory) { systemConfig = factory; }

    // Once: while inited, a later call does nothing and drops its callback.
    // InvalidOperationException when no system configuration is installed.
    KELTO_METHOD_DECL(static void, Init, (Callback* callback));

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    // The back key: onRequestBack of the main events once per press.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoInit, ());

    KELTO_STATIC_MEMBER(bool, inited);
    KELTO_STATIC_MEMBER(Callback*, initedCallback);
    KELTO_STATIC_MEMBER(ConfigFactory*, systemConfig);
};
}  // namespace vask::zuv
