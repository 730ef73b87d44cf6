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
    KELTO_CLASS(SystemConfig, basal::Config)
};

class GameInitiator : public LudraEngine::KeltoBehaviour
{
    KELTO_CLASS(GameInitiator, LudraEngine::KeltoBehaviour)
public:
    using Callback = Kelto::Delegate<void()>;

    // Once: while inited, a later call does nothing and drops its callback.
    static void Init(Callback* callback);

    void Awake();
    void Start();
    // The back key: onRequestBack of the main events once per press.
    void Update();
    void OnDestroy();
    Kelto::Enumerator DoInit();

    KELTO_STATIC_MEMBER(bool, inited);
    KELTO_STATIC_MEMBER(Callback*, initedCallback);
};
}  // namespace vask::zuv
