// The expedition map's guard panel: the guard of the current level (or of
// the last one, once the chain is done) with its power, its name and level
// and what its fighters have left, and the revives the player has left. Its
// challenge button opens the formation screen for the current level's
// expedition battle while the lord may still fight, else it shows the
// refusal tip for 1.5 seconds.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::expedition
{
class ExpeditionOwner;

class ExpeditionRightConController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    // The redraw, once the panel has been given the owner and flagged.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickChallengeBtnHandler, (LudraEngine::GameObject * obj));
    // The button's work: the owner's kind set to the expedition levels and
    // the current level (when there is one) with the expedition formation
    // handed to the formation screen; nothing opens without one.
    static void Challenge();

    KELTO_MEMBER(LudraEngine::GameObject*, challengeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, formationerItem);
    KELTO_MEMBER(LudraEngine::GameObject*, powerLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, reviveTime);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(ExpeditionOwner*, owner);
    KELTO_MEMBER(bool, isChanged);
};
}  // namespace vask::zuv::expedition
