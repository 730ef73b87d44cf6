// The change-name box of the player screen: it shows what the next rename
// costs (or that it is free), opens with a drawn name of the player's gender,
// draws another on its random button, cuts a typed name to the maximum
// length on submit and sends the name unless it holds a blocked word; a
// successful reply tips that the name changed and closes the box, which the
// asset storage then destroys.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIInput;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::player
{
class Player;
}

namespace vask::zuv::role
{
class PlayerChangedNamePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Pop-up box id of the box.
    static constexpr int32_t kBoxID = 1;

    // The change-name button's road: asks the server what the rename costs;
    // on success loads the box, hands it the player and asks for it as
    // pop-up box 1. A failed reply opens nothing.
    KELTO_METHOD_DECL(static void, Open, (player::Player * player));
    // The loaded box takes the player and asks to be shown.
    KELTO_METHOD_DECL(static void, LoadBoxCallback, (LudraEngine::GameObject * box, player::Player* player));

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, set_Player, (player::Player * value));
    // The cost line and a drawn name once after the player is set.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickRandomBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCancelBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ChangeNameCallback, (basal::ZuvResponse * response));
    // The input loses the focus; a longer text is cut to maxLen.
    KELTO_METHOD_DECL(void, OnSulbMit, ());

    KELTO_MEMBER(LudraEngine::GameObject*, cancelBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, inputLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, randomBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, changedNameDescLabel);
    KELTO_MEMBER(vask::widgets::UIInput*, uiInput);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(player::Player*, player);
    KELTO_MEMBER(int32_t, maxLen);
};
}  // namespace vask::zuv::role
