/*
 * Drives the settings screen and the single switch rows, where each switch is a pair of buttons of
 * which one is visible. A tap plays a sound, sends the new state through
 * ZuvPlayerSysSetTypes::DoSysSet and then redraws the pair. The panel redraws from the audio
 * manager's live mute state, while a row redraws from the value it has just set and reads the
 * local data when it is enabled. A mute is the opposite of "on", so the panel negates it before
 * choosing the button.
 */
#include "vask/zuv/player/module/PlayerSysSetScreen.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::player
{
namespace
{
using LudraEngine::GameObject;
using Click = vask::widgets::UIEventListener::VoidDelegate;

void PlaySettingSound(System::String* sound)
{
    // Without an audio manager the tap still works, just without a sound.
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}

bool Stored(PlayerSysSetType type)
{
    // Anything but "True" reads as off, including missing local data and a key never written. The
    // table's default is not consulted here; ApplyStoredStates is what turns defaults into stored
    // text.
    util::LocalData* local = Zuv::LocalData;
    return local != nullptr &&
           Kelto::NotNull(local->GetString(ZuvPlayerSysSetTypes::GetLocalDataKey(type), Kelto::Str("")))->ToUTF8() ==
               "True";
}

// The open button while on, the close button otherwise.
void ShowPair(GameObject* open, GameObject* close, bool on)
{
    Kelto::NotNull(open)->SetActive(on);
    Kelto::NotNull(close)->SetActive(!on);
}

void Wire(GameObject* button, Click* handler)
{
    // The handler is assigned, not added, so wiring the same button again on the next OnEnable
    // replaces it and a tap still runs it once.
    vask::widgets::UIEventListener::Get(Kelto::NotNull(button))->onClick = handler;
}
}  // namespace

// Runs each time the panel is enabled, so mutes changed elsewhere while it was hidden show
// correctly when it opens again.
void PlayerSysSetPanelController::OnEnable()
{
    SetMusicBtnState();
    SetUIEffectAudioBtnState();
    Wire(closeBtn, Click::Bind<&PlayerSysSetPanelController::OnClickCloseBtnHandler>(this));
    Wire(musicOpenBtn, Click::Bind<&PlayerSysSetPanelController::OnClickMusicOpenBtnBtnHandler>(this));
    Wire(musicCloseBtn, Click::Bind<&PlayerSysSetPanelController::OnClickMusicCloseBtnHandler>(this));
    Wire(uiEffectAudioOpenBtn, Click::Bind<&PlayerSysSetPanelController::onClickUIEffectAudioOpenBtnHandler>(this));
    Wire(uiEffectAudioCloseBtn, Click::Bind<&PlayerSysSetPanelController::onClickUIEffectAudioCloseBtnHandler>(this));
}

void PlayerSysSetPanelController::SetMusicBtnState()
{
    main::AudioManager* audio = Zuv::AudioManager;
    // The manager's own flag wins over the stored text when there is a manager. With the music not
    // muted, the pair gets true and the open button shows.
    const bool muted = audio != nullptr ? audio->get_IsMuteMusic() : Stored(PlayerSysSetType::MUTE_MUSIC);
    ShowPair(musicOpenBtn, musicCloseBtn, !muted);
}

void PlayerSysSetPanelController::SetUIEffectAudioBtnState()
{
    main::AudioManager* audio = Zuv::AudioManager;
    const bool muted = audio != nullptr ? audio->get_IsMuteAudio() : Stored(PlayerSysSetType::MUTE_AUDIO);
    ShowPair(uiEffectAudioOpenBtn, uiEffectAudioCloseBtn, !muted);
}

void PlayerSysSetPanelController::OnClickMusicOpenBtnBtnHandler(GameObject*)
{
    PlaySettingSound(main::ZuvAudioName::COMMON_CLICK());
    ZuvPlayerSysSetTypes::DoSysSet(PlayerSysSetType::MUTE_MUSIC, true);
    // The pair is read back from the mute state instead of being set to the requested value, so it
    // shows what was really applied.
    SetMusicBtnState();
}

void PlayerSysSetPanelController::OnClickMusicCloseBtnHandler(GameObject*)
{
    PlaySettingSound(main::ZuvAudioName::COMMON_CLICK());
    ZuvPlayerSysSetTypes::DoSysSet(PlayerSysSetType::MUTE_MUSIC, false);
    SetMusicBtnState();
}

void PlayerSysSetPanelController::onClickUIEffectAudioOpenBtnHandler(GameObject*)
{
    // The click is requested before the mute changes, so it is handled under the old setting;
    // after the mute it would be asked of an already silenced manager.
    PlaySettingSound(main::ZuvAudioName::COMMON_CLICK());
    ZuvPlayerSysSetTypes::DoSysSet(PlayerSysSetType::MUTE_AUDIO, true);
    SetUIEffectAudioBtnState();
}

void PlayerSysSetPanelController::onClickUIEffectAudioCloseBtnHandler(GameObject*)
{
    PlaySettingSound(main::ZuvAudioName::COMMON_CLICK());
    ZuvPlayerSysSetTypes::DoSysSet(PlayerSysSetType::MUTE_AUDIO, false);
    SetUIEffectAudioBtnState();
}

void PlayerSysSetPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySettingSound(main::ZuvAudioName::COMMON_CLOSEUI());
    // Closing goes through the view manager by the view's key; without a manager the tap only
    // plays its sound.
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->CloseView(Kelto::Str(basal::ViewKeys::PLAYER_SYE_SET_VIEW));
}

void PlayerSysSetItemController::Start()
{
    Wire(closeBtn, Click::Bind<&PlayerSysSetItemController::OnClickCloseBtnHandler>(this));
    Wire(openBtn, Click::Bind<&PlayerSysSetItemController::OnClickOpenBtnHandler>(this));
}

// A row reads only the local data, never the audio manager, and takes "True" as on for whatever
// kind sysSetType names.
void PlayerSysSetItemController::OnEnable() { SetBtnState(Stored(sysSetType)); }

void PlayerSysSetItemController::SetBtnState(bool state) { ShowPair(openBtn, closeBtn, state); }

void PlayerSysSetItemController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySettingSound(main::ZuvAudioName::COMMON_CLICK());
    // The close button is the one visible while the switch is off, so tapping it turns the switch
    // on and stores true.
    ZuvPlayerSysSetTypes::DoSysSet(sysSetType, true);
    // The pair follows the requested state directly, without reading the local data back, so it
    // flips even when nothing could be stored.
    SetBtnState(true);
}

void PlayerSysSetItemController::OnClickOpenBtnHandler(GameObject*)
{
    PlaySettingSound(main::ZuvAudioName::COMMON_CLICK());
    ZuvPlayerSysSetTypes::DoSysSet(sysSetType, false);
    SetBtnState(false);
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PlayerSysSetPanelController)
KELTO_DEFINE(vask::zuv::player::PlayerSysSetItemController)
