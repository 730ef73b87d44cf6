// The expedition map's guard panel: its challenge button opens the
// formation screen for the current level's expedition battle while the lord
// may still fight, else it shows the refusal tip for 1.5 seconds.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::expedition
{
class ExpeditionRightConController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnClickChallengeBtnHandler, (LudraEngine::GameObject * obj));
    // The button's work: the owner's kind set to the expedition levels and
    // the current level (when there is one) with the expedition formation
    // handed to the formation screen; nothing opens without one.
    static void Challenge();

    KELTO_MEMBER(LudraEngine::GameObject*, challengeBtn);
};
}  // namespace vask::zuv::expedition
