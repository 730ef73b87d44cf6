#include "vask/zuv/common/ScreenSteps.h"

#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::common
{
void PlaySound(System::String* sound)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}

void SetOnClick(LudraEngine::GameObject* button, ClickHandler* handler)
{
    if (button != nullptr)
        vask::widgets::UIEventListener::Get(button)->onClick = handler;
}

void SetShown(LudraEngine::GameObject* part, bool shown)
{
    // A destroyed part is skipped too: when the game tears its objects down,
    // a screen's parts may go before the screen's own OnDisable runs.
    if (part != nullptr && LudraEngine::Object::op_Implicit(part))
        part->SetActive(shown);
}

void SetSprite(LudraEngine::GameObject* part, const std::string& name)
{
    if (part == nullptr || !LudraEngine::Object::op_Implicit(part))
        return;
    if (auto* sprite = part->GetComponent<vask::widgets::UISprite>())
        sprite->set_spriteName(Kelto::Str(name));
}
}  // namespace vask::zuv::common
