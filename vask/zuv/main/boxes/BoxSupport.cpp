/*
 * Gives the box scripts their click sound, label writing and resource lookup as free functions
 * without state, so a box can call them at any time.
 */
#include "vask/zuv/main/boxes/BoxSupport.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::main
{
void PlayBoxSound(System::String* sound)
{
    if (AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}

void WriteLabel(LudraEngine::GameObject* label, const std::string& text)
{
    basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), vask::widgets::UILabel::Effect::Shadow);
}

basal::domain::Resource* ResourceRecord(basal::domain::ResourcesType type)
{
    basal::domain::ResourceOwner* owner = basal::domain::DomainUtil::get_ResourceOwner();
    // A missing owner and a type it does not hold both give null, so callers test one result.
    return owner != nullptr && owner->HasResource(type) ? owner->GetResourceByType(type) : nullptr;
}
}  // namespace vask::zuv::main
