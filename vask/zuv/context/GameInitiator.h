// The game's entry behaviour: GameInitiator::Init builds the context once
// and makes the scene object whose GameInitiator roots every fiber of the
// game, runs the system configuration and then calls the entry's callback.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/fiber/Config.h"

namespace vask::zuv
{
// The system configuration (the server object, domains, service stubs, view
// manager, audio manager); its phases are filled by its own code.
class SystemConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
};

class GameInitiator : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Callback = Kelto::Delegate<void()>;

    // Once: while inited, a later call does nothing and drops its callback.
    KELTO_METHOD_DECL(static void, Init, (Callback* callback));

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    // The back key: onRequestBack of the main events once per press.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoInit, ());

    KELTO_STATIC_MEMBER(bool, inited);
    KELTO_STATIC_MEMBER(Callback*, initedCallback);
};
}  // namespace vask::zuv
