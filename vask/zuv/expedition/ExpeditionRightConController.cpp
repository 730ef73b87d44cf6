#include "vask/zuv/expedition/ExpeditionRightConController.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Literals/LiteralRegistry.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/main/shared/AudioManager.h"
#include "vask/zuv/main/shared/MainEvents.h"
#include "vask/zuv/main/shared/ZuvAudioName.h"

namespace vask::zuv::expedition
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

void ExpeditionRightConController::Start()
{
    if (challengeBtn != nullptr)
        vask::widgets::UIEventListener::Get(challengeBtn)->onClick =
            vask::widgets::UIEventListener::VoidDelegate::Bind<&ExpeditionRightConController::OnClickChallengeBtnHandler>(this);
}

void ExpeditionRightConController::OnClickChallengeBtnHandler(LudraEngine::GameObject*)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_CLICK(), false);
    Challenge();
}

void ExpeditionRightConController::Challenge()
{
    ExpeditionOwner* owner = Kelto::NotNull(DomainUtil::GD<ExpeditionOwner>());
    if (!owner->CanChallenge())
    {
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(
            nullptr, TipBoxArgs::Create(Kelto::Str(L::kExpeditionChallengeRefusedTip), 1.5f));
        return;
    }
    owner->Type = basal::domain::ZuvItemType::EXPEDITION_LEVELS;
    ExpeditionLevelInfo* level = owner->GetCurrentChallangeLevelsInfo();
    if (level == nullptr)
        return;
    auto* bag = Kelto::New<basal::Attr>();
    bag->Set(Kelto::Str(L::kExpeditionLevelKey), Kelto::Box(level->ID));
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::EXPEDITION)));
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(bag);
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionRightConController)
