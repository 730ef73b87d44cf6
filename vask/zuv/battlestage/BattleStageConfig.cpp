/*
 * Connects the battle stage to the modules around it and changes the screen at either end of a
 * battle. Configuration adds the event handler, gives the result screens two lookups into the
 * roster and installs the staging on the battle service, which must exist by then. After that the
 * stage's events drive everything: the first wave standing ready starts a fiber that clears other
 * views and shows the battle, and the stage's close brings the interface and camera back. The main
 * camera is closed and opened under one tag, so both ends must keep using the same one.
 */
#include "vask/zuv/battlestage/BattleStageConfig.h"

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battlestage/battle/BattleFlows.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEventHandler.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/totemsecret/TotemSecretEventHandler.h"
#include "vask/zuv/trial/TrialEventsHandler.h"

namespace vask::zuv::battlestage
{
namespace
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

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

// The victory screen asks the fighter module's roster through these.
ResultFighter* ResultFighterOf(int32_t itemID)
{
    // No roster, or a fighter the player does not own, answers null, so the caller has to check
    // before reading the record.
    fighter::FighterOwner* roster = DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr || !roster->HasFighter(itemID))
        return nullptr;
    fighter::Fighter* owned = roster->GetFighter(itemID);
    auto* shown = Kelto::New<ResultFighter>();
    shown->Level = owned->get_Level();
    shown->OldLevel = owned->get_OldLevel();
    shown->TopLevel = owned->get_TopLevel();
    shown->Star = owned->get_Star();
    shown->Quality = owned->get_Quality();
    shown->Exp = owned->get_Exp();
    shown->OldExp = owned->get_OldExp();
    shown->MaxExp = owned->get_MaxExp();
    shown->Model = owned->get_Model();
    return shown;
}

// 1 when one of the listed fighters the player owns can wear the goods, 0
// when the player owns listed ones but none can, -1 when the player owns none.
int32_t WearableByRoster(basal::domain::Award* award)
{
    fighter::FighterOwner* roster = DomainUtil::GD<fighter::FighterOwner>();
    auto* goods = dynamic_cast<package::GoodsModel*>(Kelto::NotNull(award)->GetModel());
    if (roster == nullptr || goods == nullptr)
        return -1;
    // With three listed fighters, a first one not owned leaves -1, a second one owned but unable
    // to wear the goods makes it 0, and a third one able to wear them returns 1 at once. An absent
    // or empty list leaves -1.
    int32_t answer = -1;
    package::GoodsModel::Texts* aliases = goods->GetFighterAliasHashList();
    for (int32_t i = 0; aliases != nullptr && i < aliases->get_Count(); ++i)
    {
        basal::domain::ItemModel* row = nullptr;
        basal::domain::ItemModelOwner* registry = Kelto::NotNull(DomainUtil::get_ItemModelOwner());
        // An alias without a model row, or of a fighter the player lacks, is passed over without
        // touching the answer. Ownership is tested first, so GetFighter is asked only for fighters
        // the roster has.
        if (!registry->TryGetModel(aliases->get_Item(i), row) || row == nullptr || !roster->HasFighter(row->get_ItemID()))
            continue;
        if (roster->GetFighter(row->get_ItemID())->EquipSatisfy(award->get_ItemID()))
            return 1;
        answer = 0;
    }
    return answer;
}
}  // namespace

void BattleStageConfig::ConfigEventHandler()
{
    Zuv::AddEventHandler(Kelto::New<BattleStageEventHandler>());
    // Both hooks are static members and look the roster up at each call, so the roster need not be
    // there yet when they are set.
    ResultFighter::lookup = ResultFighter::Lookup::FromLambda(&ResultFighterOf);
    BattleAwardItemController::wearCheck = BattleAwardItemController::WearCheck::FromLambda(&WearableByRoster);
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
    // These three handlers need no instance, so one of each is built on the first call and used
    // again on a later one. The ready handler is bound to this object because OnReadyToStartBattle
    // is an instance method.
    static Kelto::Handle<BattleStageEvents::StageEvent::Handler> closed(
        BattleStageEvents::StageEvent::Handler::Bind<&BattleStageEventHandler::OnStageClosed>());
    static Kelto::Handle<BattleStageEvents::FieldEvent::Handler> standing(
        BattleStageEvents::FieldEvent::Handler::Bind<&BattleStageEventHandler::OnWillRunToStandingPoint>());
    static Kelto::Handle<BattleStageEvents::FieldEvent::Handler> finished(
        BattleStageEvents::FieldEvent::Handler::Bind<&BattleStageEventHandler::OnBattleFinished>());
    BattleStageEvents* e = BattleStageEvents::get_Instance();
    e->onReadyToStartBattle->Add(
        BattleStageEvents::FieldEvent::Handler::Bind<&BattleStageEventHandler::OnReadyToStartBattle>(this));
    e->onStageClosed->Add(closed.Get());
    e->onWillRunToStandingPoint->Add(standing.Get());
    e->onBattleFinished->Add(finished.Get());
}

void BattleStageEventHandler::OnBattleFinished(FieldInfo*)
{
    // The trial module sits below the stage as well: any finished battle
    // redraws an open trial screen.
    trial::TrialEventsHandler::OnBattleStageFinishedHandler();
}

battle::LocalBattleService* BattleStageEventHandler::get_Service()
{
    // A null result is not kept, so a later call asks for the service again.
    if (service == nullptr)
        service = Zuv::GetService<battle::LocalBattleService>();
    return service;
}

void BattleStageEventHandler::OnReadyToStartBattle(FieldInfo* info)
{
    StageBattlefield* field = info->Sender;
    // Only wave 1 brings the battle on screen; starting the fiber again for a later wave would
    // move the music on once more.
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
    // The fiber runs on after the call that starts it, so it holds its own reference to the
    // battlefield for the steps after the yields.
    Kelto::Ref<StageBattlefield> field = battlefield;
    Zuv::IsInBattle = true;
    co_yield nullptr;
    co_yield nullptr;
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (views != nullptr)
    {
        // The closes are waited for in turn and the loading mask goes only after both, so the mask
        // is not lifted on views still closing. Without a view manager these steps are skipped,
        // but the music and the default interface still change.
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

void BattleStageEventHandler::OnStageClosed(StageInfo* info)
{
    fighter::FighterEventHandler::ReportHeldLevelUps();
    // The totem module sits below the stage and cannot listen to it: the
    // stage hands it the closed battlefield's type, and a totem battle's
    // end asks for the totem list again.
    auto* stage = info != nullptr ? dynamic_cast<BattleStage*>(info->Sender.Get()) : nullptr;
    // The stage announces its close before it disposes the battlefield, so the type can still be
    // read here. A null info or a sender that is no battle stage skips only this hand-off; the
    // steps below still run.
    if (StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr)
        totemsecret::TotemSecretEventHandler::OnBattleStageClosedHandler(field->get_Type());
    SetDefaultUIActive(true);
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->OpenMainCamera(CameraTag());
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->StopCurrMusic();
}

void BattleStageEventHandler::OnWillRunToStandingPoint(FieldInfo* info)
{
    StageBattlefield* field = info->Sender;
    // DelayShowStage starts the music of the first wave, so moving on here as well would skip a
    // track. From wave 2 the defenders' triggers decide: with one for wave 3 alone, wave 2 keeps
    // the current music and wave 3 takes the next.
    if (field == nullptr || field->get_CurrWaveNum() == 1)
        return;
    StageTeam* defenders = field->GetTeam(battle::Camp::DEFEND);
    if (defenders != nullptr && defenders->HasBGMTrigger(field->get_CurrWaveNum()))
        field->NextBGM();
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleStageConfig)
KELTO_DEFINE(vask::zuv::battlestage::BattleStageEventHandler)
