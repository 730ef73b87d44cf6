/*
 * Drives a battle in which a simulated field runs ahead of its playback on a stage, from creation
 * through waves and rounds to settlement and the result view. StagedBattle builds the stage, then
 * the recorder and flow that depend on it, and picks the flow by battle type. Each flow's Run is a
 * coroutine that steps the field and yields on stage events to keep the two in step. The default
 * flow stops between rounds for a skill choice and settles after playback, while the other
 * simulates everything at once and settles before playback goes on. Both share RequestSettle and
 * ShowResult, with a null result as the sign that settlement gave nothing to show.
 */
#include "vask/zuv/battlestage/battle/BattleFlows.h"

#include "LudraEngine/YieldInstructions.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattleResultDTO.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battlestage/battle/BattleRecorder.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageCmds.h"
#include "vask/zuv/battlestage/StageSpeed.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battle
{
namespace
{
namespace L = LudraLiterals;
using battlestage::BattleStageEvents;

// Passes 0 as the fallback, and SelectSkill still waits one tick for a time of 0.
int32_t WaitingTime(const char* key)
{
    return Zuv::GetPValue()->GetInt(Kelto::Str(key), 0);
}

// With no current setting the battle counts as manual.
bool AutoBattle(BattleType type)
{
    battlestage::BattleSetting* setting = battlestage::BattleSetting::get_Current();
    return setting != nullptr && setting->IsAutoBattle(type);
}

// Leaves the time scale as it is when there is no current setting. CloseWidgetView resets the
// scale when the battle ends.
void SetBattleSpeed()
{
    if (battlestage::BattleSetting* setting = battlestage::BattleSetting::get_Current())
        Zuv::set_TimeScale(setting->get_Speed()->get_Speed());
}

battlestage::StageBattlefield* FieldOf(battlestage::BattleStage* stage)
{
    return stage != nullptr ? stage->get_Battlefield() : nullptr;
}

// Null at either step, stage or battlefield, gives a null root, so callers need just one check.
battlestage::BattlefieldRoot* RootOf(battlestage::BattleStage* stage)
{
    battlestage::StageBattlefield* field = FieldOf(stage);
    return field != nullptr ? field->get_Root() : nullptr;
}
}  // namespace

// UNION_WAR and COLOSSEO share the flow without skill choices; every other type, DRAMA included,
// gets the default one.
BattleFlow* StagedBattle::CreateBattleFlow(BattleType type, ZuvBattlefield* field, battlestage::BattleStage* stage)
{
    if (type == BattleType::UNION_WAR || type == BattleType::COLOSSEO)
        return Kelto::New<ColosseoBattleFlow>(field, stage);
    return Kelto::New<DefaultBattleFlow>(field, stage);
}

battlestage::BattleStage* StageBattleFlow::get_Stage()
{
    // The cast down to BattleStage is unchecked, so the field must hold nothing but a BattleStage
    // or null.
    return static_cast<battlestage::BattleStage*>(static_cast<System::Object*>(stage));
}

System::Object* StageBattleFlow::WaitFor(BattleStageEvents::FieldEvent* event)
{
    return basal::Catcher::ForEvent(event);
}

// The time scale is reset even when there is no root, so a missing view cannot leave the battle's
// speed in force.
void StageBattleFlow::CloseWidgetView()
{
    if (battlestage::BattlefieldRoot* root = RootOf(get_Stage()))
        root->CloseWidgetUIView();
    Zuv::ResetTimeScale();
}

void StageBattleFlow::CloseFromRun()
{
    // The run's own fiber is the one the close would stop.
    runID = 0;
    Kelto::NotNull(service)->Close();
}

Kelto::Enumerator StageBattleFlow::RequestSettle()
{
    // Clearing first means a failed request cannot show an earlier result: Run reads null as
    // failure.
    result = nullptr;
    dto::BattleFinishDTO* finishDTO = BattleSettlement::CreateBattleFinishDTO(battlefield);
    Kelto::Ref<basal::ServiceCatcher> c = basal::Catcher::ForService();
    // The catcher must outlive the wait, because its Response is read after the yield; it is
    // disposed by hand below.
    c->set_AutoDispose(false);
    Kelto::NotNull(service)->Settle(finishDTO, c->get_ResponseCallback());
    // A reply that came back at once needs no wait.
    if (c->Response == nullptr)
        co_yield static_cast<basal::ServiceCatcher*>(c);
    // A flow held while it waited for the reply is not held by the fiber (a
    // waiting fiber cannot be paused) and the reply's arrival lets it go on:
    // it goes on only once it is released.
    while (paused)
        co_yield nullptr;
    // Taken before Dispose, while the catcher still holds it. A missing response or an empty DTO
    // leaves result null.
    basal::ZuvResponse* response = c->Response;
    c->Dispose();
    dto::BattleResultDTO* resultDTO = response != nullptr ? response->GetDTO<dto::BattleResultDTO>() : nullptr;
    if (resultDTO != nullptr)
        result = BattleResult::Create(resultDTO);
}

// The field's grade picks the music, while the view is filled from the settled result. Run calls
// this only when result is not null.
Kelto::Enumerator StageBattleFlow::ShowResult()
{
    const bool won = basal::domain::BattleMarks::IsWin(static_cast<basal::domain::BattleMark>(battlefield->Grade()));
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayMusic(Kelto::Str(won ? L::kVictoryMusicName : L::kDefeatMusicName), true, false);
    const float delay = Zuv::GetPValue()->GetFloat(Kelto::Str(L::kFlowResultDelayKey), 1.0f);
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(delay);
    // The stage is looked up again after the delay, and if it has no root by then the view is
    // skipped.
    if (battlestage::BattlefieldRoot* root = RootOf(battlestage::BattleStage::GetCurrent()))
        root->OpenResultView(result);
}

// Handlers are kept in fields so that the same objects can be removed later. The lord handler is
// created here but not added, since SelectSkill subscribes it only for the length of a wait.
void DefaultBattleFlow::Ctor(ZuvBattlefield* field, battlestage::BattleStage* battleStage)
{
    BattleFlow::Ctor(field, battleStage);
    bse = BattleStageEvents::get_Instance();
    skillSelectedHandler = BattleStageEvents::BattlerEvent::Handler::Bind<&DefaultBattleFlow::OnSkillSelected>(this);
    lordSelectedHandler = BattleStageEvents::BattlerEvent::Handler::Bind<&DefaultBattleFlow::HandleOnSkillSelected>(this);
    pausedHandler = BattleStageEvents::FieldEvent::Handler::Bind<&DefaultBattleFlow::OnBattlePaused>(this);
    resumedHandler = BattleStageEvents::FieldEvent::Handler::Bind<&DefaultBattleFlow::OnBattleResumed>(this);
    bse->onSkillSelected->Add(skillSelectedHandler);
    bse->onBattlePaused->Add(pausedHandler);
    bse->onBattleResumed->Add(resumedHandler);
    roundWaittingTimeAuto = WaitingTime(L::kFlowRoundWaitAutoKey);
    roundWaittingTimeManual = WaitingTime(L::kFlowRoundWaitManualKey);
    battleWaittingTimeAuto = WaitingTime(L::kFlowBattleWaitAutoKey);
    battleWaittingTimeManual = WaitingTime(L::kFlowBattleWaitManualKey);
}

void DefaultBattleFlow::Dispose()
{
    BattleFlow::Dispose();
    if (BattleStageEvents* events = bse)
    {
        events->onSkillSelected->Remove(skillSelectedHandler);
        // Needed when the flow is disposed in the middle of a wait, where SelectSkill never
        // reaches its own removal.
        events->onSkillSelected->Remove(lordSelectedHandler);
        events->onBattlePaused->Remove(pausedHandler);
        events->onBattleResumed->Remove(resumedHandler);
    }
}

bool DefaultBattleFlow::get_IsAutoBattle()
{
    battlestage::StageBattlefield* field = FieldOf(get_Stage());
    return field != nullptr && AutoBattle(field->get_Type());
}

// The mode is read on each call, so a switch between auto and manual takes effect from the next
// wait.
int32_t DefaultBattleFlow::get_RoundWaittingTime()
{
    return get_IsAutoBattle() ? roundWaittingTimeAuto : roundWaittingTimeManual;
}

int32_t DefaultBattleFlow::get_BattleWaittingTime()
{
    return get_IsAutoBattle() ? battleWaittingTimeAuto : battleWaittingTimeManual;
}

// No choice is asked for in a DRAMA battle, or once the player's lord is missing or has no HP
// left.
bool DefaultBattleFlow::get_NeedSelectSkill()
{
    if (battlefield == nullptr || battlefield->type == BattleType::DRAMA)
        return false;
    battlestage::StageBattlefield* field = FieldOf(get_Stage());
    battlestage::StageBattler* lord = field != nullptr ? field->get_SelfLord() : nullptr;
    return lord != nullptr && lord->get_HP() > 0;
}

// Carries a choice made on the stage over to the simulation, finding the matching battler by camp
// and position. It stays subscribed for the whole flow, so it handles every battler and not just
// the lord.
void DefaultBattleFlow::OnSkillSelected(BattleStageEvents::BattlerEvent::Info* info)
{
    battlestage::StageBattler* sender = info->Sender;
    if (sender == nullptr || battlefield == nullptr)
        return;
    BattleFormation* formation = battlefield->GetCurrFormation(sender->get_Camp());
    ZuvBattler* battler = formation != nullptr ? formation->GetBattler(sender->get_Position()) : nullptr;
    // The simulation runs ahead of the playback: at the last round's end of
    // a wave it already fights the next one, whose battler at the place is
    // another, and the choice of the one played is no longer asked for.
    if (battler == nullptr || battler->get_ID() != sender->get_ID())
        return;
    if (battlestage::StageSkill* skill = sender->get_SelectedSkill())
        battler->SelectSkill(skill->get_ID());
}

// Only ends the wait in SelectSkill; the skill itself reaches the simulation through
// OnSkillSelected.
void DefaultBattleFlow::HandleOnSkillSelected(BattleStageEvents::BattlerEvent::Info* info)
{
    battlestage::StageBattlefield* field = FieldOf(get_Stage());
    if (field != nullptr && info->Sender == field->get_SelfLord())
        skillSelected = true;
}

void DefaultBattleFlow::OnBattlePaused(BattleStageEvents::FieldEvent::Info*)
{
    Pause();
}

void DefaultBattleFlow::OnBattleResumed(BattleStageEvents::FieldEvent::Info*)
{
    Resume();
}

// Waits until the lord's skill is chosen, time runs out or auto battle is switched on, then picks
// a skill if none was chosen. The countdown runs whether or not it is shown.
Kelto::Enumerator DefaultBattleFlow::SelectSkill(bool show, bool autoBattle, int32_t waitTime)
{
    battlestage::BattleStage* s = get_Stage();
    battlestage::StageBattlefield* sb = Kelto::NotNull(s)->get_Battlefield();
    battlestage::BattlefieldRoot* root = Kelto::NotNull(sb)->get_Root();
    battlestage::StageBattler* selfLord = sb->get_SelfLord();
    // Reset before subscribing, or a choice from the previous round would end this wait at once.
    skillSelected = false;
    bse->onSkillSelected->Add(lordSelectedHandler);
    sb->OnWaitSelectSkillStart();
    if (show && root != nullptr)
    {
        root->ShowWaitingTime();
        root->UpdateWaitingTime(waitTime);
    }
    int32_t remaining = waitTime;
    battlestage::SecondTicks ticks;
    // Zero still counts as time left: a waitTime of 2 goes 2, 1, 0 and ends at the third tick. A
    // negative time skips the loop.
    while (remaining >= 0 && !skillSelected)
    {
        // A paused stage counts nothing; the first frame after it counts at
        // most one tick.
        bool wasPaused = false;
        do
        {
            wasPaused = s->IsPausing();
            co_yield nullptr;
            ticks.Frame();
        } while (wasPaused);
        if (ticks.Passed())
        {
            --remaining;
            if (show && root != nullptr)
                root->UpdateWaitingTime(remaining);
        }
        // Turning auto on during a manual wait ends it early. A wait that began in auto runs its
        // full time.
        if (!autoBattle && get_IsAutoBattle())
            break;
    }
    if (root != nullptr)
        root->HideWaitingTime();
    bse->onSkillSelected->Remove(lordSelectedHandler);
    if (skillSelected || selfLord == nullptr)
        co_return;
    // The mode is read again because it may have changed during the wait, so the autoBattle
    // argument could be stale.
    if (get_IsAutoBattle())
        selfLord->SelectSkill(false, 0, false);
    else
        selfLord->SelectNormalSkill(false);
}

// Each yield on a stage event holds the simulation until playback has caught up with that point.
Kelto::Enumerator DefaultBattleFlow::Run()
{
    ZuvBattlefield* field = Kelto::NotNull(battlefield);
    field->Create();
    co_yield WaitFor(bse->onBattleCreated);
    SetBattleSpeed();
    int32_t wave = 0;
    while (field->NextBattle())
    {
        co_yield WaitFor(bse->onReadyToStartBattle);
        ++wave;
        if (get_NeedSelectSkill())
        {
            const bool automatic = get_IsAutoBattle();
            // The first wave uses the battle waiting time and shows the countdown even in auto.
            // Later waves use the round time and show it only in manual.
            if (wave == 1)
                co_yield static_cast<System::Collections::IEnumerator*>(
                    SelectSkill(true, automatic, get_BattleWaittingTime()));
            else
                co_yield static_cast<System::Collections::IEnumerator*>(
                    SelectSkill(!automatic, automatic, get_RoundWaittingTime()));
        }
        // A failed start ends the waves, but the battle is still finished and, unless it is a
        // DRAMA, settled.
        if (!field->Start())
            break;
        co_yield WaitFor(bse->onBattleStart);
        for (;;)
        {
            WheelReport* report = field->Fight();
            // A wheel that ends the wave goes straight on to the next one.
            if (report == nullptr || report->get_BattleEnd())
                break;
            // Wheels inside a round are fought back to back without yielding; playback is waited
            // for only at the round's end.
            if (!report->get_RoundEnd())
                continue;
            co_yield WaitFor(bse->onRoundEnd);
            if (get_NeedSelectSkill())
            {
                const bool automatic = get_IsAutoBattle();
                co_yield static_cast<System::Collections::IEnumerator*>(
                    SelectSkill(!automatic, automatic, get_RoundWaittingTime()));
            }
            else
                co_yield nullptr;
        }
    }
    field->Finish();
    co_yield WaitFor(bse->onBattleFinished);
    CloseWidgetView();
    // A DRAMA battle ends here, with no settlement and no result view.
    if (field->type == BattleType::DRAMA)
        co_return;
    co_yield static_cast<System::Collections::IEnumerator*>(RequestSettle());
    if (result == nullptr)
    {
        CloseFromRun();
        co_return;
    }
    co_yield static_cast<System::Collections::IEnumerator*>(ShowResult());
}

void ColosseoBattleFlow::Ctor(ZuvBattlefield* field, battlestage::BattleStage* battleStage)
{
    BattleFlow::Ctor(field, battleStage);
}

// Fights all waves in one go without yielding, as no skill choice is needed.
Kelto::Enumerator ColosseoBattleFlow::Run()
{
    ZuvBattlefield* field = Kelto::NotNull(battlefield);
    field->Create();
    co_yield WaitFor(BattleStageEvents::get_Instance()->onBattleCreated);
    SetBattleSpeed();
    battlestage::BattleStage* s = Kelto::NotNull(get_Stage());
    // Holds playback while the outcome is computed and settled, so it resumes only once a result
    // exists.
    s->Pause();
    while (field->NextBattle())
    {
        if (!field->Start())
            break;
        WheelReport* report = nullptr;
        // Here a null report ends the wave, and the reports themselves are not looked at.
        do
            report = field->Fight();
        while (report != nullptr);
    }
    field->Finish();
    co_yield static_cast<System::Collections::IEnumerator*>(RequestSettle());
    // Without a result the battle closes with its playback never resumed.
    if (result == nullptr)
    {
        CloseFromRun();
        co_return;
    }
    s->Resume();
    co_yield WaitFor(BattleStageEvents::get_Instance()->onBattleFinished);
    CloseWidgetView();
    co_yield static_cast<System::Collections::IEnumerator*>(ShowResult());
}

// The service gets a maker rather than an instance, so each call yields a new StagedBattle with
// its own stage and recorder.
void StagedBattle::Install(LocalBattleService* service)
{
    Kelto::NotNull(service)->SetStagingMaker(
        LocalBattleService::StagingMaker::FromLambda([]() -> BattleStaging* { return Kelto::New<StagedBattle>(); }));
}

BattleFlow* StagedBattle::Open(ZuvBattlefield* field, dto::BattlefieldDTO* message)
{
    // The stage has to come first, since both the recorder and the flow are given it.
    stage = battlestage::BattleStage::Create();
    recorder = BattleRecorder::Create(field, message, stage);
    return CreateBattleFlow(field->type, field, stage);
}

// The pointer is kept after disposal and cleared only in CloseStage.
void StagedBattle::DisposeRecorder()
{
    if (BattleRecorder* r = recorder)
        r->Dispose();
}

// Clearing both fields makes a second call do nothing. The recorder is dropped here without being
// disposed, so DisposeRecorder has to run before this.
void StagedBattle::CloseStage()
{
    if (battlestage::BattleStage* s = stage)
        s->CloseBattle();
    stage = nullptr;
    recorder = nullptr;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::StageBattleFlow)
KELTO_DEFINE(vask::zuv::battle::DefaultBattleFlow)
KELTO_DEFINE(vask::zuv::battle::ColosseoBattleFlow)
KELTO_DEFINE(vask::zuv::battle::StagedBattle)
