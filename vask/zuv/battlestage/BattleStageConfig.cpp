#include "vask/zuv/battlestage/BattleStageConfig.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Literals/LiteralRegistry.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/battle/BattleFlows.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/main/shared/AudioManager.h"

namespace vask::zuv::battlestage
{
namespace
{
namespace L = LudraLiterals;

System::String* LoadingTag()
{
    return Kelto::Str(L::kStageLoadingTag);
}

System::String* CameraTag()
{
    return Kelto::Str(L::kStageCameraTag);
}

void SetDefaultUIActive(bool active)
{
    if (LudraEngine::GameObject* container = basal::ZuvLudraUtil::GetDefaultUIContainer())
        container->SetActive(active);
}
}  // namespace

void BattleStageConfig::ConfigEventHandler()
{
    Zuv::AddEventHandler(Kelto::New<BattleStageEventHandler>());
}

void BattleStageConfig::ConfigOther()
{
    battle::LocalBattleService* service = Zuv::GetService<battle::LocalBattleService>();
    if (service == nullptr)
    {
        LogContext::GetLogger(Kelto::Str("BattleStageConfig"))
            ->Error(Kelto::Str("No battle service to stage battles for: the battle module is configured after the stage"),
                    nullptr);
        return;
    }
    battle::StagedBattle::Install(service);
}

void BattleStageEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    static Kelto::Handle<BattleStageEvents::StageEvent::Handler> closed(
        BattleStageEvents::StageEvent::Handler::Bind<&BattleStageEventHandler::OnStageClosed>());
    static Kelto::Handle<BattleStageEvents::FieldEvent::Handler> standing(
        BattleStageEvents::FieldEvent::Handler::Bind<&BattleStageEventHandler::OnWillRunToStandingPoint>());
    BattleStageEvents* e = BattleStageEvents::get_Instance();
    e->onReadyToStartBattle->Add(
        BattleStageEvents::FieldEvent::Handler::Bind<&BattleStageEventHandler::OnReadyToStartBattle>(this));
    e->onStageClosed->Add(closed.Get());
    e->onWillRunToStandingPoint->Add(standing.Get());
}

battle::LocalBattleService* BattleStageEventHandler::get_Service()
{
    if (service == nullptr)
        service = Zuv::GetService<battle::LocalBattleService>();
    return service;
}

void BattleStageEventHandler::OnReadyToStartBattle(FieldInfo* info)
{
    StageBattlefield* field = info->Sender;
    if (field == nullptr || field->get_CurrWaveNum() != 1)
        return;
    if (field->get_Type() != battle::BattleType::DRAMA)
    {
        Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DelayShowStage(field)));
        return;
    }
    // A story scene resumes its battle when its script says so.
    if (BattleStage* stage = BattleStage::GetCurrent())
        stage->Pause();
}

Kelto::Enumerator BattleStageEventHandler::DelayShowStage(StageBattlefield* battlefield)
{
    Kelto::Ref<StageBattlefield> field = battlefield;
    Zuv::IsInBattle = true;
    co_yield nullptr;
    co_yield nullptr;
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (views != nullptr)
    {
        if (views->HasView(Kelto::Str(basal::ViewKeys::FORMATION_VIEW)))
            co_yield static_cast<System::Object*>(views->CloseView(Kelto::Str(basal::ViewKeys::FORMATION_VIEW)));
        if (views->IsOpened(Kelto::Str(basal::ViewKeys::CHALLENGE_VIEW)))
            co_yield static_cast<System::Object*>(views->CloseView(Kelto::Str(basal::ViewKeys::CHALLENGE_VIEW)));
        views->HideLoading(LoadingTag());
    }
    field->NextBGM();
    SetDefaultUIActive(false);
    if (views != nullptr)
        views->CloseMainCamera(CameraTag());
    if (BattlefieldRoot* root = field->get_Root())
        root->OpenWidgetUIView();
}

void BattleStageEventHandler::OnStageClosed(StageInfo*)
{
    SetDefaultUIActive(true);
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->OpenMainCamera(CameraTag());
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->StopCurrMusic();
}

void BattleStageEventHandler::OnWillRunToStandingPoint(FieldInfo* info)
{
    StageBattlefield* field = info->Sender;
    if (field == nullptr || field->get_CurrWaveNum() == 1)
        return;
    StageTeam* defenders = field->GetTeam(battle::Camp::DEFEND);
    if (defenders != nullptr && defenders->HasBGMTrigger(field->get_CurrWaveNum()))
        field->NextBGM();
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleStageConfig)
KELTO_DEFINE(vask::zuv::battlestage::BattleStageEventHandler)
