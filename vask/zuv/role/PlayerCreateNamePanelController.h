// The create-name panel of a new player: it opens with a drawn name of the
// player's gender, draws another on its random button, cuts a typed name to
// the maximum length on submit, and sends the name unless it holds a
// blocked word; a successful reply closes it and lets the loading go on.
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
class PlayerCreateNamePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // The player whose gender the drawn names take; a drawn name follows on
    // the next frame.
    KELTO_METHOD_DECL(void, set_Player, (player::Player * value));
    // A drawn name once after each opening.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickRandomBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ChangeNameCallback, (basal::ZuvResponse * response));
    // The input loses the focus; a longer text is cut to maxLen.
    KELTO_METHOD_DECL(void, OnSulbMit, ());

    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, inputLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, randomBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(vask::widgets::UIInput*, uiInput);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(player::Player*, player);
    KELTO_MEMBER(int32_t, maxLen);
};
}  // namespace vask::zuv::role
