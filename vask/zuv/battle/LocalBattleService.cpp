/*
 * Opens, runs, settles and closes battles, one at a time; a non-null battlefield in the service
 * marks one as open. CreateBattle seeds the random numbers, builds the field from its description,
 * and starts either the flow a staging opens or a headless one. The headless flow fights the whole
 * battle inside Start, passes the result to Settle and closes the service. A flow run by
 * BattleFlow::Start lives in a fiber instead, with runID 0 meaning that none is running.
 */
#include "vask/zuv/battle/LocalBattleService.h"

#include <chrono>
#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/builder/BattlefieldBuilder.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battle
{
namespace
{
bool SideFights(BattleTeam* team)
{
    return team != nullptr && team->get_Live();
}
}  // namespace

void BattleFlow::Ctor(ZuvBattlefield* field, System::Object* battleStage)
{
    battlefield = field;
    stage = battleStage;
}

void BattleFlow::Start(Callback* onEnd)
{
    callback = onEnd;
    runID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoRun()));
}

Kelto::Enumerator BattleFlow::DoRun()
{
    co_yield static_cast<System::Collections::IEnumerator*>(Run());
    // Cleared before the callback, so a Pause or Dispose made from it finds no fiber to act on.
    runID = 0;
    if (Callback* onEnd = callback)
        onEnd->Invoke();
}

void BattleFlow::Pause()
{
    // Nothing is paused without a fiber, and a second Pause does not reach the fiber again.
    if (paused || runID == 0)
        return;
    paused = true;
    Zuv::PauseFiber(runID);
}

void BattleFlow::Resume()
{
    if (!paused)
        return;
    paused = false;
    Zuv::ResumeFiber(runID);
}

void BattleFlow::Dispose()
{
    if (runID != 0)
    {
        // The id is cleared before the stop, so a Dispose reached again during StopFiber does not
        // stop the fiber twice.
        const uint32_t running = runID;
        runID = 0;
        Zuv::StopFiber(running);
    }
    battlefield = nullptr;
    stage = nullptr;
    callback = nullptr;
}

// Uses no fiber: the battle is over when this returns, and runID stays 0, so Pause has no effect.
void HeadlessBattleFlow::Start(Callback* onEnd)
{
    callback = onEnd;
    RunAll();
    // Read again after RunAll, since closing the service there disposes this flow and clears the
    // callback.
    if (Callback* ended = callback)
        ended->Invoke();
}

Kelto::Enumerator HeadlessBattleFlow::Run()
{
    RunAll();
    co_return;
}

void HeadlessBattleFlow::RunAll()
{
    // Held locally because Dispose clears the member, while the field is still needed for the
    // settlement and the comparison below.
    ZuvBattlefield* field = Kelto::NotNull(battlefield);
    {
        // What a battle makes goes with it: cut from the thread's chunks, an
        // object costs no call to the collector and a store into one no
        // report. The settlement, which outlives the battle, is made after.
        Kelto::CarvingScope carving;
        field->Create();
        while (field->NextBattle())
        {
            // A battle that does not start ends the whole loop, but Finish still runs.
            if (!field->Start())
                break;
            WheelReport* report = nullptr;
            // Fights at least once, until a report marks the battle's end or none comes back;
            // NextBattle then decides whether another follows.
            do
                report = field->Fight();
            while (report != nullptr && !report->get_BattleEnd());
        }
        field->Finish();
    }
    if (service == nullptr)
        return;
    // A DRAMA battle sends no settlement but is closed like the others.
    if (field->type != BattleType::DRAMA)
        service->Settle(BattleSettlement::CreateBattleFinishDTO(field));
    // Settle calls out to settleSender, which may have closed this battle or opened another, so
    // only this flow's own field is closed.
    if (service->get_Battlefield() == field)
        service->Close();
}

void LocalBattleService::Ctor()
{
    onOpened = Kelto::New<OpenedEvent>(Kelto::Str("BattleOpened"));
}

void LocalBattleService::CreateBattle(dto::BattlefieldDTO* message)
{
    // A seed source takes precedence; without one the seed is the clock's nanosecond count.
    if (seedSource != nullptr)
    {
        CreateBattle(message, seedSource->Invoke());
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    CreateBattle(message, static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void LocalBattleService::CreateBattle(dto::BattlefieldDTO* message, uint64_t battleSeed)
{
    if (battlefield != nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("A battle is open already; the battle description " +
                                                  std::to_string(Kelto::NotNull(message)->get_battlefieldID()) +
                                                  " is dropped"));
        return;
    }
    // Both resets follow the open-battle check, so a dropped description leaves the running
    // battle's buff ids and random numbers alone. They precede the build, so its random draws come
    // from this seed.
    BattleUtil::ResetBuffID();
    BattleUtil::SetRandomSeed(battleSeed);
    ZuvBattlefield* built = nullptr;
    {
        Kelto::CarvingScope carving;
        built = builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(message)->Build();
    }
    // Checked before the service stores anything, so after the exception no battle is open and
    // another can be created.
    if (!SideFights(built->attackTeam) || !SideFights(built->defendTeam))
        Kelto::Raise<System::ArgumentException>("The battle description " + std::to_string(built->battlefieldID) +
                                                " lacks a side with a live formation");
    seed = battleSeed;
    LudraEngine::Debug::Log(Kelto::Str("Battle " + std::to_string(built->battlefieldID) + " seeded with " +
                                       std::to_string(battleSeed)));
    battlefield = built;
    if (stagingMaker != nullptr)
    {
        staging = stagingMaker->Invoke();
        flow = staging->Open(built, message);
    }
    else
        flow = Kelto::New<HeadlessBattleFlow>(built);
    // Must be set before Start, because a headless flow without a service returns with neither
    // settlement nor close.
    flow->service = this;
    // Triggered before Start, as a headless battle would already be over and closed afterwards.
    onOpened->Trigger(this, built);
    // The flow may close the battle before it returns.
    Kelto::Ref<BattleFlow> running = flow;
    running->Start(nullptr);
}

void LocalBattleService::Settle(dto::BattleFinishDTO* finish, ResponseCallback* onReply)
{
    // Kept even without a sender, in which case onReply is not called.
    lastSettlement = finish;
    if (settleSender != nullptr)
        settleSender->Invoke(finish, onReply);
}

void LocalBattleService::Close()
{
    if (battlefield == nullptr)
        return;
    // The flow goes first, so its fiber no longer runs while the field is taken apart.
    if (flow != nullptr)
        flow->Dispose();
    flow = nullptr;
    // This reference keeps the staging alive after the member is cleared: its recorder is disposed
    // before the field, its stage closed only after.
    Kelto::Ref<BattleStaging> closing = static_cast<BattleStaging*>(staging);
    staging = nullptr;
    if (closing != nullptr)
        closing->DisposeRecorder();
    battlefield->Dispose();
    battlefield = nullptr;
    if (closing != nullptr)
        closing->CloseStage();
}

// Reads the live field, so it must run before Close disposes it. Entries list the attack team
// first, then the defenders, by formation and then by battler: attack formations of 3 and 2 and a
// defending one of 4 give 9 entries.
dto::BattleFinishDTO* BattleSettlement::CreateBattleFinishDTO(ZuvBattlefield* field)
{
    Kelto::NotNull(field);
    auto* finish = Kelto::New<dto::BattleFinishDTO>();
    finish->set_battlefieldID(field->battlefieldID);
    auto* settlements = Kelto::New<System::Collections::Generic::List<dto::BattlerSettlementDTO*>>();
    for (BattleTeam* team : {field->attackTeam, field->defendTeam})
    {
        // A missing team adds no entries.
        if (team == nullptr)
            continue;
        BattleTeam::Formations* formations = team->get_FormationList();
        for (int32_t f = 0, nf = formations->get_Count(); f < nf; ++f)
        {
            BattleFormation::Battlers* placed = formations->get_Item(f)->get_TotalBattlerList();
            for (int32_t b = 0, nb = placed->get_Count(); b < nb; ++b)
            {
                ZuvBattler* battler = placed->get_Item(b);
                auto* settlement = Kelto::New<dto::BattlerSettlementDTO>();
                settlement->set_battlerID(battler->sBattlerID);
                settlement->set_HP(battler->get_HP());
                settlement->set_MP(battler->get_MP());
                settlement->set_live(battler->get_Live());
                settlement->set_lowestHP(battler->get_LowestHP());
                settlements->Add(settlement);
            }
        }
    }
    finish->set_battlerSettlements(settlements);
    finish->set_mark(static_cast<int32_t>(field->Grade()));
    finish->set_timeout(field->IsTimeout());
    return finish;
}

LocalBattleService* BattleSettlement::GetLocalService()
{
    return Zuv::GetService<LocalBattleService>();
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleStaging)
KELTO_DEFINE(vask::zuv::battle::BattleFlow)
KELTO_DEFINE(vask::zuv::battle::HeadlessBattleFlow)
KELTO_DEFINE(vask::zuv::battle::LocalBattleService)
KELTO_DEFINE(vask::zuv::battle::BattleSettlement)
