// The battle stage: the playing side of a client battle. It files the
// recorded motions into passages as they come, closing one at each passage
// end, and plays the ready passages one after another in a loop fiber of
// its own, polling every 0.2 s of game time. The battle screen, the story
// scenes and the flows pause and resume it; the battle service closes it.
// One stage per battle; it registers itself as the context's current stage
// and makes its element manager the current one.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/battlestage/battle/BattleMotion.h"
#include "vask/zuv/core/AppContext.h"

namespace dto
{
class BattlefieldDTO;
}

namespace vask::zuv::battle
{
class BattleReport;
}

namespace vask::zuv::battlestage
{
class Passage;
class StageBattlefield;
class StageElementManager;

class BattleStage : public vask::core::AbstractElement
{
    KELTO_SCRIPT_CLASS(vask::core::AbstractElement)
public:
    using PassageQueue = System::Collections::Generic::List<Passage*>;

    // An empty queue and a new element manager; nothing plays yet.
    KELTO_METHOD_DECL(static BattleStage*, Create, ());
    // The context's current stage, or none.
    KELTO_METHOD_DECL(static BattleStage*, GetCurrent, ());
    // The battlefield of the description, the stage's creation announced,
    // and the loop started.
    KELTO_METHOD_DECL(void, CreateBattle, (dto::BattlefieldDTO * dto));
    // Files one motion; a passage end closes the passage and opens the next.
    // Ignored once closed.
    KELTO_METHOD_DECL(void, ProcessMotion, (battle::BattleMotion * motion));
    // Files the report's motion at the index, of the kind given, as
    // ProcessMotion does: the passage takes it by its place in the report,
    // and reads its object only when it plays. Inline: every motion of a
    // recorded battle comes this way, and most only extend the run.
    void FileRecorded(battle::BattleReport* report, int32_t index, battle::BattleMotionType type)
    {
        if (index == runNext && runReport == report && report != nullptr)
        {
            ++runNext;
            if (type == battle::BattleMotionType::PASSAGE_END)
                ++runReady;
            return;
        }
        FileRecordedOff(report, index, type);
    }
    KELTO_METHOD_DECL(void, Pause, ());
    KELTO_METHOD_DECL(void, Resume, ());
    KELTO_METHOD_DECL(bool, IsPausing, ()) { return paused; }
    // Stops the loop, disposes the passages, announces the close, then
    // disposes the battlefield and the element manager.
    KELTO_METHOD_DECL(void, CloseBattle, ());
    KELTO_PROPERTY_GET_DECL(StageBattlefield*, Battlefield, { return battlefield; })
    KELTO_PROPERTY_GET_DECL(StageElementManager*, ElementManager, { return elementManager; })
    // Every passage waiting, those of a recorded run made first.
    KELTO_PROPERTY_GET_DECL(PassageQueue*, PassageQueue, {
        MakePassages();
        return passageQueue;
    })
    KELTO_PROPERTY_GET_DECL(Passage*, CurrPassage, { return currPassage; })
    KELTO_PROPERTY_GET_DECL(uint32_t, LoopID, { return loopID; })

    KELTO_MEMBER(StageBattlefield*, battlefield);
    KELTO_MEMBER(StageElementManager*, elementManager);
    KELTO_MEMBER(PassageQueue*, passageQueue);
    KELTO_MEMBER(Passage*, currPassage);
    KELTO_MEMBER(bool, paused);
    KELTO_MEMBER(uint32_t, loopID);  // 0: no loop
    // The queue's last passage as the stage last filed into it, or none
    // while the last passages are a recorded run not made yet.
    KELTO_MEMBER(Passage*, filing);
    // A recorded battle files far ahead of the playback, and every passage
    // but the one playing only waits: the passages after the queue's, while
    // their motions follow one another in one report, are kept as a run of
    // the report and made as objects only when one plays or the queue is
    // read. After the queue come the `runReady` ready ones, each ending at
    // the first passage end of the report's rows from where it begins (the
    // rows hold the kinds the stage was given), then the open one up to
    // `runNext`; the first begins at `runFirst`. No report: none.
    KELTO_MEMBER(battle::BattleReport*, runReport);
    KELTO_MEMBER(int32_t, runReady);
    KELTO_MEMBER(int32_t, runFirst);
    KELTO_MEMBER(int32_t, runNext);

private:
    // The passage motions go into: the queue's last, or a new one.
    Passage* OpenPassage();
    // FileRecorded of a motion off the run not made yet.
    void FileRecordedOff(battle::BattleReport* report, int32_t index, battle::BattleMotionType type);
    void FileRecordedApart(battle::BattleReport* report, int32_t index, battle::BattleMotionType type);
    // Closes the passage and files the next; after a recorded passage end
    // (a report given) the next one's run begins at the report's place `next`.
    void EndPassageOn(Passage* passage, battle::BattleReport* report = nullptr, int32_t next = 0);
    // The run's passages made and queued after the queue's, the open one
    // last and filed into; nothing without a run.
    void MakePassages();
    // The run's first ready passage, made and taken from the run.
    Passage* TakeReadyRun();
    bool PopPassage();
    Kelto::Enumerator Loop();
};
}  // namespace vask::zuv::battlestage
