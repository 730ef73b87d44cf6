// Small steps the stage's screens share: a part the prefab may leave out
// shown or hidden, a label's text with the shadow effect, a sprite's name,
// a sound of the game's audio, an item list's copies of its prototype and
// their grid, a message in the main module's tip box, and the buttons that
// leave the battle.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage::screenparts
{
// A part the screen's prefab leaves out stays out, and so does one already
// destroyed (when everything is torn down, a screen's parts may go before it).
inline void Show(LudraEngine::GameObject* part, bool shown)
{
    if (LudraEngine::Object::op_Implicit(part))
        part->SetActive(shown);
}

// Shown at the scale and tweened back to its own size over the seconds (the
// result screens' pop-in); a part left out or destroyed is passed over.
inline void PopIn(LudraEngine::GameObject* part, LudraEngine::Vector3 scale, float seconds)
{
    if (!LudraEngine::Object::op_Implicit(part))
        return;
    part->SetActive(true);
    part->get_transform()->set_localScale(scale);
    TweenKit::Tweens::Start(part, seconds,
                            TweenKit::TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitScale), LudraEngine::Vector3(1, 1, 1)));
}

inline void SetText(LudraEngine::GameObject* label, const std::string& text)
{
    if (label != nullptr)
        basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), vask::widgets::UILabel::Effect::Shadow);
}

inline void SetSprite(vask::widgets::UISprite* sprite, const std::string& name)
{
    if (sprite != nullptr)
        sprite->set_spriteName(Kelto::Str(name));
}

inline void Sound(System::String* name, bool stopTheSame)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(name, stopTheSame);
}

// An item of the list, or a copy of the prototype appended to it.
inline LudraEngine::GameObject* Reused(System::Collections::Generic::List<LudraEngine::GameObject*>* list,
                                       int32_t index, LudraEngine::GameObject* prototype)
{
    if (index < list->get_Count())
        return list->get_Item(index);
    LudraEngine::GameObject* made = basal::ZuvLudraUtil::Clone(Kelto::NotNull(prototype));
    list->Add(made);
    return made;
}

// Put in the grid (when there is one) at its own size.
inline void IntoGrid(vask::widgets::UIGrid* grid, LudraEngine::GameObject* item)
{
    if (grid != nullptr)
        grid->AddChild(item->get_transform());
    item->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
}

inline void Reposition(vask::widgets::UIGrid* grid)
{
    if (grid != nullptr)
        grid->set_repositionNow(true);
}

inline void ClickSound()
{
    Sound(main::ZuvAudioName::COMMON_CLICK(), false);
}

// How long a message stays in the tip box, in seconds.
inline constexpr float kTipSeconds = 1.5f;

inline void TipBox(System::Object* sender, System::String* text)
{
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(text, kTipSeconds));
}

inline void CloseBattle()
{
    if (auto* service = Zuv::GetService<battle::LocalBattleService>())
        service->Close();
}

// A result screen's sequence, the same steps on the victory and the totem
// result screens: its two timings from the game properties (a missing key
// puts every step on the next frame) and its item lists made; run again on
// the frame after new data (the lists made first when Start has not run);
// stopped when the screen is disabled.
template <class Screen>
void StartSequence(Screen* screen, const char* popKey, const char* intervalKey)
{
    screen->runTime = Zuv::GetPValue()->GetFloat(Kelto::Str(popKey), 0);
    screen->intervalTime = Zuv::GetPValue()->GetFloat(Kelto::Str(intervalKey), 0);
    using Items = System::Collections::Generic::List<LudraEngine::GameObject*>;
    if (screen->battlerItemList == nullptr)
        screen->battlerItemList = Kelto::New<Items>();
    if (screen->awardItemList == nullptr)
        screen->awardItemList = Kelto::New<Items>();
}

template <class Screen, class Sequence>
void RunSequenceOnChange(Screen* screen, Sequence sequence)
{
    if (!screen->changed)
        return;
    screen->changed = false;
    if (screen->battlerItemList == nullptr || screen->awardItemList == nullptr)
        screen->Start();
    screen->animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(sequence()));
}

template <class Screen>
void StopSequence(Screen* screen)
{
    if (screen->animeID != 0)
        Zuv::StopFiber(screen->animeID);
    screen->animeID = 0;
}

// The click, then the battle abandoned.
inline void LeaveBattle()
{
    ClickSound();
    CloseBattle();
}
}  // namespace vask::zuv::battlestage::screenparts
