/*
 * Collects the motions of a battle into passages and plays these one after another in a fiber.
 * Motions come in through ProcessMotion as objects or through the FileRecorded methods as places
 * in a report; a passage end closes the passage being filled. After a recorded end, what follows
 * is kept as a range of places and becomes Passage objects when Loop plays it or MakePassages
 * moves it into the queue. CreateBattle starts the loop, and CloseBattle stops it and disposes
 * what the stage holds.
 */
#include "vask/zuv/battlestage/BattleStage.h"

#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/Passage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
BattleStage* BattleStage::Create()
{
    auto* stage = Kelto::New<BattleStage>();
    stage->passageQueue = Kelto::New<PassageQueue>();
    stage->elementManager = StageElementManager::Create();
    StageElementManager::SetCurrent(stage->elementManager);
    Zuv::set_CurrBattleStage(stage);
    return stage;
}

BattleStage* BattleStage::GetCurrent()
{
    System::Object* current = Zuv::get_CurrBattleStage();
    return current != nullptr ? Kelto::Cast<BattleStage>(current) : nullptr;
}

void BattleStage::CreateBattle(dto::BattlefieldDTO* dto)
{
    // The battlefield exists before the event, so listeners can reach it, and the loop starts only
    // after they have been told.
    battlefield = StageBattlefield::Create(dto);
    BattleStageEvents::get_Instance()->onStageCreated->Trigger(this, nullptr);
    loopID = Zuv::RunFiber(static_cast<basal::StepSequence*>(Loop()));
}

Passage* BattleStage::OpenPassage()
{
    // A waiting run goes into the queue first, so that the last item is really the newest passage.
    MakePassages();
    const int32_t count = passageQueue->get_Count();
    Passage* passage = count > 0 ? passageQueue->get_Item(count - 1) : nullptr;
    if (passage == nullptr)
    {
        passage = Passage::Create(battlefield);
        passageQueue->Add(passage);
    }
    filing = passage;
    return passage;
}

void BattleStage::EndPassageOn(Passage* passage, battle::BattleReport* report, int32_t next)
{
    passage->MotionEnd();
    if (report != nullptr)
    {
        // After a recorded end the next passage is a run from the next place,
        // made when it plays or the queue is read. The passage closed was the
        // queue's last, so no run was waiting.
        filing = nullptr;
        runReport = report;
        runFirst = runNext = next;
        return;
    }
    // Without a report the next passage is made at once, so filing is set again when this returns.
    filing = Passage::Create(battlefield);
    passageQueue->Add(filing);
}

// Splits the first finished passage off the run. With runFirst 5, runNext 12 and a passage end at
// place 8, the loop stops at 8, the passage gets the 4 places 5 to 8, and runFirst moves to 9. The
// caller must make sure that runReady is above 0.
Passage* BattleStage::TakeReadyRun()
{
    battle::BattleReport* report = runReport;
    int32_t end = runFirst;
    while (end + 1 < runNext && report->TypeAt(end) != battle::BattleMotionType::PASSAGE_END)
        ++end;
    ++end;
    Passage* passage = Passage::CreateRun(battlefield, report, runFirst, end - runFirst);
    passage->MotionEnd();
    runFirst = end;
    --runReady;
    return passage;
}

// Turns the whole run into queue items: the finished passages in order, then one open passage for
// the places left, which may be none. That last one becomes filing, and clearing runReport marks
// the run as used up.
void BattleStage::MakePassages()
{
    if (runReport == nullptr)
        return;
    while (runReady > 0)
        passageQueue->Add(TakeReadyRun());
    filing = Passage::CreateRun(battlefield, runReport, runFirst, runNext - runFirst);
    passageQueue->Add(filing);
    runReport = nullptr;
}

void BattleStage::FileRecordedOff(battle::BattleReport* report, int32_t index, battle::BattleMotionType type)
{
    // Most of the rest go on the run of the passage filed last, and nothing
    // more; a passage end there closes it and opens the next.
    Passage* open = filing;
    if (open != nullptr && open->TakeNextRecorded(report, index))
    {
        if (type == battle::BattleMotionType::PASSAGE_END)
            EndPassageOn(open, report, index + 1);
        return;
    }
    FileRecordedApart(report, index, type);
}

void BattleStage::ProcessMotion(battle::BattleMotion* motion)
{
    if (passageQueue == nullptr)
        return;
    Passage* passage = OpenPassage();
    passage->AddMotion(motion);
    if (Kelto::NotNull(motion)->get_Type() == battle::BattleMotionType::PASSAGE_END)
        EndPassageOn(passage);
}

void BattleStage::FileRecordedApart(battle::BattleReport* report, int32_t index, battle::BattleMotionType type)
{
    if (passageQueue == nullptr)
        return;
    MakePassages();
    Passage* passage = filing;
    if (passage == nullptr || !passage->TakeNextRecorded(report, index))
    {
        passage = OpenPassage();
        passage->AddRecorded(report, index);
    }
    if (type == battle::BattleMotionType::PASSAGE_END)
        EndPassageOn(passage, report, index + 1);
}

bool BattleStage::PopPassage()
{
    currPassage = nullptr;
    if (passageQueue == nullptr)
        return false;
    if (passageQueue->get_Count() == 0)
    {
        // The run's passages come after the queue's; the first ready one is
        // made as it plays.
        if (runReport == nullptr || runReady == 0)
            return false;
        currPassage = TakeReadyRun();
        return true;
    }
    // Only the head is looked at, so a passage that is not ready holds back those behind it and
    // the order is kept.
    if (!passageQueue->get_Item(0)->get_Ready())
        return false;
    currPassage = passageQueue->get_Item(0);
    passageQueue->RemoveAt(0);
    return true;
}

Kelto::Enumerator BattleStage::Loop()
{
    for (;;)
    {
        if (!PopPassage())
        {
            co_yield Kelto::New<LudraEngine::WaitForSeconds>(0.2f);
            continue;
        }
        co_yield static_cast<basal::StepSequence*>(currPassage->Start());
        // CloseBattle sets currPassage to null, so it is tested again after the passage has
        // played.
        if (currPassage != nullptr)
            currPassage->Dispose();
        currPassage = nullptr;
    }
}

void BattleStage::Pause()
{
    if (paused)
        return;
    paused = true;
    Zuv::PauseFiber(loopID);
    // The pause and resume events carry the battlefield, while the created and closed events carry
    // the stage.
    BattleStageEvents::get_Instance()->onBattlePaused->Trigger(battlefield, nullptr);
}

void BattleStage::Resume()
{
    if (!paused)
        return;
    paused = false;
    Zuv::ResumeFiber(loopID);
    BattleStageEvents::get_Instance()->onBattleResumed->Trigger(battlefield, nullptr);
}

void BattleStage::CloseBattle()
{
    // The fiber is stopped first, so the loop does not take another passage while they are being
    // disposed.
    if (loopID != 0)
        Zuv::StopFiber(loopID);
    loopID = 0;
    paused = false;
    Zuv::IsInBattle = false;
    if (currPassage != nullptr)
        currPassage->Dispose();
    currPassage = nullptr;
    if (passageQueue != nullptr)
    {
        for (int32_t i = 0; i < passageQueue->get_Count(); ++i)
            passageQueue->get_Item(i)->Dispose();
        passageQueue->Clear();
    }
    // With no queue and no filing passage, motions that still arrive are dropped by ProcessMotion
    // and FileRecordedApart.
    passageQueue = nullptr;
    filing = nullptr;
    // The run's passages were never made: nothing of theirs to dispose.
    runReport = nullptr;
    runReady = 0;
    // Listeners are told while the battlefield is still there; it is disposed just after.
    BattleStageEvents::get_Instance()->onStageClosed->Trigger(this, nullptr);
    if (battlefield != nullptr)
        battlefield->Dispose();
    battlefield = nullptr;
    if (elementManager != nullptr)
    {
        if (StageElementManager::GetCurrent() == elementManager)
            StageElementManager::SetCurrent(nullptr);
        elementManager->Dispose();
    }
    elementManager = nullptr;
    if (Zuv::get_CurrBattleStage() == this)
        Zuv::set_CurrBattleStage(nullptr);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleStage)
