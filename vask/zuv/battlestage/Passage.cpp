/*
 * Gathers motions and plays them back through nested coroutines. A passage holds its motions
 * either as a counted run of places in a report or as a list of objects, and Motions turns the
 * first form into the second. Passage::Start executes all motions before any branch runs, so the
 * commands they file are in place when the first phase begins. From there StartBranchList joins
 * one fiber per branch, and each branch joins one fiber per command of the current phase.
 */
#include "vask/zuv/battlestage/Passage.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageCmds.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"

namespace vask::zuv::battlestage
{
using skill::StageLifecycle;

Branch* Branch::Create(StageBattlefield* battlefield)
{
    auto* branch = Kelto::New<Branch>();
    branch->battlefield = battlefield;
    branch->cmdMap = Kelto::New<CmdMap>();
    return branch;
}

void Branch::AddCmd(StageLifecycle lifecycle, StageCmd* cmd)
{
    // Start steps on from READY before it looks for commands, so one filed there would never be
    // reached.
    if (lifecycle == StageLifecycle::READY)
        Kelto::Raise<System::ArgumentException>("no stage command plays in the phase READY");
    CmdList* list = nullptr;
    if (!Kelto::NotNull(cmdMap)->TryGetValue(lifecycle, list))
    {
        list = Kelto::New<CmdList>();
        cmdMap->set_Item(lifecycle, list);
    }
    list->Add(cmd);
}

Branch::CmdList* Branch::CmdsOf(StageLifecycle lifecycle)
{
    CmdList* list = nullptr;
    // After Dispose there is no map and each phase counts as empty, so a branch still walking
    // finds nothing more to run.
    if (cmdMap != nullptr)
        cmdMap->TryGetValue(lifecycle, list);
    return list;
}

Kelto::Enumerator Branch::Start()
{
    StageLifecycle lifecycle = StageLifecycle::READY;
    while (StageBattlerLifecycles::HasNext(lifecycle))
    {
        lifecycle = StageBattlerLifecycles::GetNext(lifecycle);
        // Looked up when the phase is reached, so commands filed for a later phase during playback
        // are still found.
        if (CmdsOf(lifecycle) != nullptr)
        {
            // The reference holds the list while this coroutine is suspended, since Dispose can
            // clear the map in the meantime.
            Kelto::Ref<CmdList> list = CmdsOf(lifecycle);
            co_yield static_cast<basal::StepSequence*>(ExecuteCmdList(list.Get(), lifecycle));
            // ExecuteCmd has already disposed the commands that ran to their end, so a command's
            // Dispose has to bear a second call.
            for (int32_t i = 0; i < list->get_Count(); ++i)
                list->get_Item(i)->Dispose();
            // The map is tested again because Dispose may have dropped it during the wait.
            if (cmdMap != nullptr)
                cmdMap->Remove(lifecycle);
        }
        co_yield nullptr;
    }
    co_yield nullptr;
}

Kelto::Enumerator Branch::ExecuteCmdList(CmdList* cmdList, StageLifecycle lifecycle)
{
    // The join is what puts the commands side by side; yielding the bare sequence would wait for
    // each one before starting the next.
    for (int32_t i = 0; i < cmdList->get_Count(); ++i)
        co_yield basal::FiberJoin::Create(static_cast<basal::StepSequence*>(ExecuteCmd(cmdList->get_Item(i), lifecycle)));
}

Kelto::Enumerator Branch::ExecuteCmd(StageCmd* cmd, StageLifecycle lifecycle)
{
    if (cmdObserver != nullptr)
        cmdObserver(cmd, lifecycle, true);
    // A command may return no enumerator when its work is done at once; it then takes a single
    // frame.
    if (System::Collections::IEnumerator* run = cmd->Execute(battlefield))
        co_yield run;
    else
        co_yield nullptr;
    // Told before Dispose, so the observer still sees the command intact.
    if (cmdObserver != nullptr)
        cmdObserver(cmd, lifecycle, false);
    cmd->Dispose();
}

void Branch::Dispose()
{
    if (cmdMap != nullptr)
        cmdMap->Clear();
    cmdMap = nullptr;
}

Passage* Passage::Create(StageBattlefield* battlefield)
{
    auto* passage = Kelto::New<Passage>();
    passage->battlefield = battlefield;
    // Branches and the list come when it starts or takes a motion object;
    // a recorded battle files passages far ahead of the playback, by the
    // places of their motions in its report.
    return passage;
}

Passage* Passage::CreateRun(StageBattlefield* battlefield, battle::BattleReport* source, int32_t index, int32_t count)
{
    Passage* passage = Create(battlefield);
    // With index 40 and count 0 the run is empty but placed: motion 40 extends it to one, then 41
    // to two. Without a source the index and count are ignored.
    if (source != nullptr)
    {
        passage->report = source;
        passage->firstRecorded = index;
        passage->recordedCount = count;
    }
    return passage;
}

Passage::MotionList* Passage::Motions()
{
    // Room for the whole run, but at least 16: a run of 30 reserves 30, a run of 5 reserves 16.
    if (motionList == nullptr)
        motionList = Kelto::New<MotionList>(recordedCount > kMotionRoom ? recordedCount : kMotionRoom);
    if (report != nullptr)
    {
        for (int32_t i = 0; i < recordedCount; ++i)
            motionList->Add(report->GetMotion(firstRecorded + i));
        // Dropping the report marks the run as converted. A second call would otherwise add the
        // same motions again, and later recorded motions now go to the list.
        report = nullptr;
        recordedCount = 0;
    }
    return motionList;
}

void Passage::AddMotion(battle::BattleMotion* motion)
{
    if (ready)
        Kelto::Raise<System::ArgumentException>("a ready passage takes no more motions");
    Kelto::NotNull(motion);
    Motions()->Add(motion);
}

// A run of three from index 10 takes 13 by raising its count. If 15 comes next, Motions first
// reads 10 to 13 into the list and 15 is appended, so the order of arrival is kept.
void Passage::AddRecorded(battle::BattleReport* source, int32_t index)
{
    if (ready)
        Kelto::Raise<System::ArgumentException>("a ready passage takes no more motions");
    // The first motion opens a run of length zero at its own index, which the test below then
    // extends to one.
    if (motionList == nullptr && report == nullptr)
    {
        report = Kelto::NotNull(source);
        firstRecorded = index;
    }
    // The run goes on while the motions follow one another in one report;
    // anything else joins the list.
    if (motionList == nullptr && report == source && index == firstRecorded + recordedCount)
        ++recordedCount;
    else
        Motions()->Add(Kelto::NotNull(source)->GetMotion(index));
}

Branch* Passage::NewBranch()
{
    Branch* branch = Branch::Create(battlefield);
    if (branchList == nullptr)
        branchList = Kelto::New<BranchList>();
    branchList->Add(branch);
    return branch;
}

Kelto::Enumerator Passage::Start()
{
    // Made ahead of the empty check, so a started passage has a branch list even when it holds no
    // motions.
    if (branchList == nullptr)
        branchList = Kelto::New<BranchList>();
    MotionList* motions = Motions();
    if (motions->get_Count() == 0)
        co_return;
    // Motions ahead of the first action start need a branch too. If the first and third of three
    // motions are action starts, three branches result and this one receives no motion.
    Branch* branch = NewBranch();
    for (int32_t i = 0; i < motions->get_Count(); ++i)
    {
        battle::BattleMotion* motion = motions->get_Item(i);
        // Switched before Execute, so the action start files its own commands in the new branch.
        if (motion->get_Type() == battle::BattleMotionType::ACTION_START)
            branch = NewBranch();
        motion->Execute(branch);
    }
    co_yield static_cast<basal::StepSequence*>(StartBranchList());
}

Kelto::Enumerator Passage::StartBranchList()
{
    // Dispose sets the field to null, so the running loop keeps its own reference to the list.
    Kelto::Ref<BranchList> branches = branchList;
    for (int32_t i = 0; i < branches->get_Count(); ++i)
        co_yield basal::FiberJoin::Create(static_cast<basal::StepSequence*>(branches->get_Item(i)->Start()));
}

void Passage::Dispose()
{
    // The branches are disposed before the list is let go, which empties their command maps; a
    // passage that never started may have no list.
    if (branchList != nullptr)
        for (int32_t i = 0; i < branchList->get_Count(); ++i)
            branchList->get_Item(i)->Dispose();
    branchList = nullptr;
    battlefield = nullptr;
    motionList = nullptr;
    report = nullptr;
    recordedCount = 0;
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::Branch)
KELTO_DEFINE(vask::zuv::battlestage::Passage)
