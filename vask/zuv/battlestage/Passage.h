// Passages and branches: the timed playback of recorded motions. A passage
// is a run of motions the stage plays as one unit; when it starts it splits
// them into branches, a new one at every action start, and each motion
// files its commands into its branch under a phase. All branches play at
// once; a branch walks the phases from round start to round end, one frame
// at least each, running the commands of a phase side by side.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battlestage/battle/BattleMotion.h"

namespace vask::zuv::battle
{
class BattleReport;
}

namespace vask::zuv::battlestage
{
class StageBattlefield;
class StageCmd;

class Branch : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using CmdList = System::Collections::Generic::List<StageCmd*>;
    using CmdMap = System::Collections::Generic::Dictionary<skill::StageLifecycle, CmdList*>;

    KELTO_METHOD_DECL(static Branch*, Create, (StageBattlefield * battlefield));
    KELTO_PROPERTY_GET_DECL(StageBattlefield*, Battlefield, { return battlefield; })
    // Files a command under its phase, in filing order; READY is refused.
    KELTO_METHOD_DECL(void, AddCmd, (skill::StageLifecycle lifecycle, StageCmd* cmd));
    // The phases 1 to 12, each at least one frame, then one more frame.
    KELTO_METHOD_DECL(Kelto::Enumerator, Start, ());
    // The phase's commands side by side; ends with the longest.
    KELTO_METHOD_DECL(Kelto::Enumerator, ExecuteCmdList, (CmdList * cmdList, skill::StageLifecycle lifecycle));
    // One command to its end, then disposed.
    KELTO_METHOD_DECL(Kelto::Enumerator, ExecuteCmd, (StageCmd * cmd, skill::StageLifecycle lifecycle));
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    // The commands filed under a phase and not yet played, or none.
    CmdList* CmdsOf(skill::StageLifecycle lifecycle);

    // Told of every command's start and end (the playback log).
    static inline void (*cmdObserver)(StageCmd* cmd, skill::StageLifecycle lifecycle, bool started) = nullptr;

    KELTO_MEMBER(StageBattlefield*, battlefield);
    KELTO_MEMBER(CmdMap*, cmdMap);
};

class Passage : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using BranchList = System::Collections::Generic::List<Branch*>;
    using MotionList = System::Collections::Generic::List<battle::BattleMotion*>;
    // A wheel's passage holds about a dozen motions.
    static constexpr int32_t kMotionRoom = 16;

    KELTO_METHOD_DECL(static Passage*, Create, (StageBattlefield * battlefield));
    // A passage holding the run of `count` motions of the report from the
    // index: the one a recorded passage end opens is empty, so that the next
    // motion extends its run at once (no report: Create's).
    static Passage* CreateRun(StageBattlefield* battlefield, battle::BattleReport* source, int32_t index,
                              int32_t count = 0);
    // Refused once the passage is ready.
    KELTO_METHOD_DECL(void, AddMotion, (battle::BattleMotion * motion));
    // The report's motion at the index, taken by its place: a passage of a
    // recorded battle is a run of the report's motions, whose objects it
    // asks for only when it plays or is asked for its list. Refused once
    // the passage is ready.
    void AddRecorded(battle::BattleReport* report, int32_t index);
    // AddRecorded's common case: the motion that follows the passage's run
    // in its report, taken when the passage is open; false leaves it as it is.
    bool TakeNextRecorded(battle::BattleReport* source, int32_t index)
    {
        if (ready || report != source || source == nullptr || index != firstRecorded + recordedCount)
            return false;
        ++recordedCount;
        return true;
    }
    KELTO_METHOD_DECL(void, MotionEnd, ()) { ready = true; }
    KELTO_PROPERTY_GET_DECL(bool, Ready, { return ready; })
    // None before the passage starts, then its branches.
    KELTO_PROPERTY_GET_DECL(BranchList*, BranchList, { return branchList; })
    KELTO_PROPERTY_GET_DECL(MotionList*, MotionList, { return Motions(); })
    // Splits the motions into branches and plays them all; an empty
    // passage ends at once.
    KELTO_METHOD_DECL(Kelto::Enumerator, Start, ());
    KELTO_METHOD_DECL(Branch*, NewBranch, ());
    // Every branch a fiber of its own, started in the same frame; ends
    // when the last has ended.
    KELTO_METHOD_DECL(Kelto::Enumerator, StartBranchList, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(StageBattlefield*, battlefield);
    KELTO_MEMBER(BranchList*, branchList);
    KELTO_MEMBER(MotionList*, motionList);
    KELTO_MEMBER(bool, ready);
    // The run of the report's motions it holds while it holds no list.
    KELTO_MEMBER(battle::BattleReport*, report);
    KELTO_MEMBER(int32_t, firstRecorded);
    KELTO_MEMBER(int32_t, recordedCount);

private:
    // The motions as a list, the run's objects read into it first.
    MotionList* Motions();
};
}  // namespace vask::zuv::battlestage
