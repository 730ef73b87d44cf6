// The settings screen and its switch rows. Of each button pair exactly one
// shows: the open button while the switch is on (the sound plays, the
// stored state is true), the close button otherwise; tapping the shown
// button flips the switch through the settings table.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/zuv/player/module/PlayerSysSet.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::player
{
class PlayerSysSetPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    // The pair from the audio manager's state (the stored choice without one).
    KELTO_METHOD_DECL(void, SetMusicBtnState, ());
    KELTO_METHOD_DECL(void, SetUIEffectAudioBtnState, ());
    // The open buttons mute, the close buttons play again.
    KELTO_METHOD_DECL(void, OnClickMusicOpenBtnBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickMusicCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, onClickUIEffectAudioOpenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, onClickUIEffectAudioCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, musicOpenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, musicCloseBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, uiEffectAudioOpenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, uiEffectAudioCloseBtn);
};

class PlayerSysSetItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    // The stored state of the row's switch ("True" is on).
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, SetBtnState, (bool state));
    // The close button turns the switch on, the open button off.
    KELTO_METHOD_DECL(void, OnClickOpenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, openBtn);
    KELTO_MEMBER(PlayerSysSetType, sysSetType);
};
}  // namespace vask::zuv::player
