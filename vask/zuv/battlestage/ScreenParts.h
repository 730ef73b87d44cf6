// Small steps the stage's screens share: a part the prefab may leave out
// shown or hidden, a label's text with the shadow effect, a sprite's name,
// and a sound of the game's audio.
#pragma once

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/shared/AudioManager.h"

namespace vask::zuv::battlestage::screenparts
{
// A part the screen's prefab leaves out stays out.
inline void Show(LudraEngine::GameObject* part, bool shown)
{
    if (part != nullptr)
        part->SetActive(shown);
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
}  // namespace vask::zuv::battlestage::screenparts
