/*
 * Turns each command into a coroutine that the stage battlefield can run. Create only stores
 * values; the battler is looked up by its mark when the work itself runs, so it has to be on the
 * stage then and not earlier. Timed commands put their work in DelayExecute, and Timed wraps it
 * with the delay and the time-out. The wait for a skill choice also listens to a stage event,
 * which sets a flag that its counting loop reads each frame, and Dispose ends that listening.
 */
#include "vask/zuv/battlestage/StageCmds.h"

#include <string>

#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageCmdText.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battlestage
{
namespace
{
InnerLogger* CmdLog()
{
    return LogContext::GetLogger(Kelto::Str("StageCmd")).Get();
}

LudraEngine::WaitForSeconds* SecondsWait(float seconds)
{
    return Kelto::New<LudraEngine::WaitForSeconds>(seconds);
}
}  // namespace

void SecondTicks::Frame()
{
    // Unscaled time keeps the count at real speed when the game's time scale changes.
    sinceLast += LudraEngine::Time::get_unscaledDeltaTime();
}

bool SecondTicks::Passed()
{
    // A millisecond past the second: the rounding of the frames' sum lies
    // far below it (a frame of exactly a second's share adds up to a hair
    // over a second), a frame far above.
    if (!(sinceLast > 1.001f))
        return false;
    // The excess is dropped, not carried over: frames of 0.4 s pass at 1.2 s and the next second
    // starts from 0. One long frame of 3 s likewise counts as a single second.
    sinceLast = 0.0f;
    return true;
}

// Only the mark's battler ID is used for the search; the command's name serves the warning alone.
StageBattler* StageCmd::FindBattler(StageBattlefield* battlefield, battle::BattlerMark mark, const char* command)
{
    StageBattler* battler = nullptr;
    if (Kelto::NotNull(battlefield)->mBattlerMap->TryGetValue(mark.get_BattlerID(), battler))
        return battler;
    CmdLog()->Warn(Kelto::Str(std::string(command) + ": no battler " + std::to_string(mark.get_BattlerID()) +
                              " on the stage"),
                   nullptr);
    return nullptr;
}

battle::BattlerMark StageCmd::MarkOf(StageBattler* battler)
{
    Kelto::Ref<StageBattler> b = battler;
    battle::BattlerMark mark = battle::BattlerMark::Create(b->get_ID());
    mark.camp = b->get_Camp();
    mark.formationID = b->formationID;
    mark.position = b->get_Position();
    mark.positionIndex = b->get_PositionIndex();
    StageFormation* formation = nullptr;
    // Without a battlefield, a formation map or a matching formation, the index stays as
    // BattlerMark::Create left it.
    if (b->battlefield != nullptr && b->battlefield->mFormationMap != nullptr &&
        b->battlefield->mFormationMap->TryGetValue(b->formationID, formation))
        mark.formationIndex = formation->get_Index();
    return mark;
}

System::String* StageCmd::Described(const char* details)
{
    std::string text = GetType()->get_Name()->ToUTF8();
    // The timing is added here for every timed command, so a Describe override passes only its own
    // details. Null and empty details both add nothing.
    if (auto* timed = dynamic_cast<TimeoutCmd*>(this))
        text += " delay=" + std::to_string(timed->delay) + " timeout=" + std::to_string(timed->timeout);
    if (details != nullptr && details[0] != '\0')
        text += std::string(" ") + details;
    return Kelto::Str(text);
}

TimeoutCmd* TimeoutCmd::Create(int32_t delay, int32_t timeout)
{
    auto* cmd = Kelto::New<TimeoutCmd>();
    cmd->Init(delay, timeout);
    return cmd;
}

// The values are stored as given; negative ones take effect as 0 because Timed tests both with >
// 0.
void TimeoutCmd::Init(int32_t delayMs, int32_t timeoutMs)
{
    delay = delayMs;
    timeout = timeoutMs;
}

System::Collections::IEnumerator* TimeoutCmd::Execute(StageBattlefield* battlefield)
{
    return Timed(battlefield);
}

// With delay 500 and timeout 2000, work of 0.6 s starts after 0.5 s and is followed by a wait of
// 1.4 s. Work of 2.5 s leaves -0.5 s, so nothing is added.
Kelto::Enumerator TimeoutCmd::Timed(StageBattlefield* battlefield)
{
    if (delay > 0)
        co_yield SecondsWait(static_cast<float>(delay) / 1000.0f);
    // Read after the delay, so the delay does not use up any of the time-out.
    const float start = LudraEngine::Time::get_time();
    if (System::Collections::IEnumerator* work = DelayExecute(battlefield))
        co_yield work;
    else
        co_yield nullptr;
    if (timeout > 0)
    {
        const float remaining = static_cast<float>(timeout) / 1000.0f - (LudraEngine::Time::get_time() - start);
        if (remaining > 0)
            co_yield SecondsWait(remaining);
    }
}

TriggerAvatarCmd* TriggerAvatarCmd::Create(int32_t delay, int32_t timeout, battle::BattlerMark battlerMark,
                                           AvatarState trigger)
{
    auto* cmd = Kelto::New<TriggerAvatarCmd>();
    cmd->Init(delay, timeout);
    cmd->battlerMark = battlerMark;
    cmd->trigger = trigger;
    return cmd;
}

System::Collections::IEnumerator* TriggerAvatarCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Fire(battlefield);
}

System::String* TriggerAvatarCmd::Describe()
{
    // The joined string is a temporary that lives until the call returns, and Described copies its
    // characters before that.
    return Described((MarkText(battlerMark) + " " + util::Enums::GetName(trigger)->ToUTF8()).c_str());
}

Kelto::Enumerator TriggerAvatarCmd::Fire(StageBattlefield* battlefield)
{
    // A missing battler skips only the trigger; the frame below and the rest of the time-out are
    // still waited.
    if (StageBattler* battler = FindBattler(battlefield, battlerMark, "TriggerAvatarCmd"))
        battler->TriggerAvatar(trigger);
    co_yield nullptr;
}

VanishCmd* VanishCmd::Create(int32_t delay, battle::BattlerMark battlerMark)
{
    auto* cmd = Kelto::New<VanishCmd>();
    // A time-out of 0 adds no hold after the work.
    cmd->Init(delay, 0);
    cmd->battlerMark = battlerMark;
    return cmd;
}

System::Collections::IEnumerator* VanishCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Start(battlefield);
}

System::String* VanishCmd::Describe()
{
    return Described(MarkText(battlerMark).c_str());
}

Kelto::Enumerator VanishCmd::Start(StageBattlefield* battlefield)
{
    if (StageBattler* battler = FindBattler(battlefield, battlerMark, "VanishCmd"))
        Zuv::RunFiber(Vanish(battler));
    co_yield nullptr;
}

// Static and given just the battler, so it uses nothing of the command and can play on after the
// command has ended and been disposed.
Kelto::Enumerator VanishCmd::Vanish(StageBattler* battler)
{
    co_yield static_cast<System::Collections::IEnumerator*>(Kelto::NotNull(battler)->Vanish());
    co_yield nullptr;
}

UseSkillStartCmd* UseSkillStartCmd::Create(battle::BattlerMark battlerMark, int64_t skillID)
{
    auto* cmd = Kelto::New<UseSkillStartCmd>();
    cmd->battlerMark = battlerMark;
    cmd->skillID = skillID;
    return cmd;
}

System::Collections::IEnumerator* UseSkillStartCmd::Execute(StageBattlefield* battlefield)
{
    return Run(battlefield);
}

System::String* UseSkillStartCmd::Describe()
{
    return Described((MarkText(battlerMark) + " skill=" + std::to_string(skillID)).c_str());
}

Kelto::Enumerator UseSkillStartCmd::Run(StageBattlefield* battlefield)
{
    // The battler is called before the first yield, in the step that starts the command, since
    // this kind has no delay.
    if (StageBattler* battler = FindBattler(battlefield, battlerMark, "UseSkillStartCmd"))
        battler->UseSkillStart(skillID);
    co_yield nullptr;
}

UseSkillEndCmd* UseSkillEndCmd::Create(battle::BattlerMark battlerMark, int64_t skillID)
{
    auto* cmd = Kelto::New<UseSkillEndCmd>();
    cmd->battlerMark = battlerMark;
    cmd->skillID = skillID;
    return cmd;
}

System::Collections::IEnumerator* UseSkillEndCmd::Execute(StageBattlefield* battlefield)
{
    return Run(battlefield);
}

System::String* UseSkillEndCmd::Describe()
{
    return Described((MarkText(battlerMark) + " skill=" + std::to_string(skillID)).c_str());
}

Kelto::Enumerator UseSkillEndCmd::Run(StageBattlefield* battlefield)
{
    if (StageBattler* battler = FindBattler(battlefield, battlerMark, "UseSkillEndCmd"))
        battler->UseSkillEnd(skillID);
    co_yield nullptr;
}

WillRunToStandingPointCmd* WillRunToStandingPointCmd::Create()
{
    return Kelto::New<WillRunToStandingPointCmd>();
}

System::Collections::IEnumerator* WillRunToStandingPointCmd::Execute(StageBattlefield* battlefield)
{
    return Run(battlefield);
}

Kelto::Enumerator WillRunToStandingPointCmd::Run(StageBattlefield* battlefield)
{
    // This frame lets commands started alongside that work in their first step, such as
    // UseSkillStartCmd, go ahead of the battlefield's call.
    co_yield nullptr;
    Kelto::NotNull(battlefield)->WillRunToStandingPointCmd();
    co_yield nullptr;
}

// The autoBattle given here chooses the waiting time and stays fixed, while the current setting is
// read separately during the wait.
WaitSelecteSkillCmd* WaitSelecteSkillCmd::Create(int32_t delay, bool show, bool autoBattle)
{
    auto* cmd = Kelto::New<WaitSelecteSkillCmd>();
    cmd->Init(delay, 0);
    cmd->show = show;
    cmd->autoBattle = autoBattle;
    return cmd;
}

System::Collections::IEnumerator* WaitSelecteSkillCmd::Execute(StageBattlefield* battlefield)
{
    return Run(battlefield);
}

// Listening starts before Timed, so a choice made during the delay already counts. A choice that
// exists beforehand needs no handler, and the subscribed flag keeps a second run from adding
// another.
Kelto::Enumerator WaitSelecteSkillCmd::Run(StageBattlefield* battlefield)
{
    StageBattler* lord = Kelto::NotNull(battlefield)->get_SelfLord();
    if (lord != nullptr && lord->get_SelectedSkill() != nullptr)
        selected = true;
    else if (!subscribed)
    {
        auto* h = BattleStageEvents::BattlerEvent::Handler::FromLambda(
            [this](BattleStageEvents::BattlerEvent::Info* info) { HandleSkillSelected(info); });
        // Kept because Dispose must remove this same handler. The lambda holds this command by its
        // bare pointer, so the command has to be disposed before it goes away.
        handler = h;
        BattleStageEvents::get_Instance()->onSkillSelected->Add(h);
        subscribed = true;
    }
    co_yield static_cast<System::Collections::IEnumerator*>(Timed(battlefield));
}

System::Collections::IEnumerator* WaitSelecteSkillCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Waiting(battlefield);
}

Kelto::Enumerator WaitSelecteSkillCmd::Waiting(StageBattlefield* battlefield)
{
    const char* key = autoBattle ? LudraLiterals::kStageWaitAutoKey : LudraLiterals::kStageWaitManualKey;
    const int32_t waiting = Zuv::GetPValue()->GetInt(Kelto::Str(key), 0);
    battlefield->OnWaitSelectSkillStart();
    BattlefieldRoot* root = battlefield->get_Root();
    const bool display = show && root != nullptr && root->get_State() == StageElementState::LOADED;
    if (display)
    {
        root->ShowWaitingTime();
        root->UpdateWaitingTime(waiting);
    }
    // From 3 the count goes 2, 1, 0, -1 and ends at the fourth passed second; a waiting time of 0
    // still gives one second.
    int32_t remaining = waiting;
    SecondTicks ticks;
    const battle::BattleType type = battlefield->get_Type();
    BattleSetting* setting = BattleSetting::get_Current();
    for (;;)
    {
        // Tested before the frame's wait, so a choice made during the delay ends the loop without
        // a further frame.
        if (selected || remaining < 0)
            break;
        // Only a wait begun as manual ends this way; the automatic pick then follows below.
        if (!autoBattle && setting != nullptr && setting->IsAutoBattle(type))
            break;
        co_yield nullptr;
        ticks.Frame();
        if (ticks.Passed())
        {
            --remaining;
            if (display)
                root->UpdateWaitingTime(remaining);
        }
    }
    if (display)
        root->HideWaitingTime();
    if (selected)
        co_return;
    StageBattler* lord = battlefield->get_SelfLord();
    if (lord == nullptr)
        co_return;
    // Read anew after the wait, so the setting at this moment decides, not autoBattle. Without a
    // setting the battle counts as manual.
    const bool automatic = setting != nullptr ? setting->IsAutoBattle(type) : false;
    if (!automatic)
        lord->SelectNormalSkill(false);
    else
        lord->SelectSkill(false, 0, false);
}

void WaitSelecteSkillCmd::Dispose()
{
    // Makes repeated calls harmless, and also covers a command that found its choice already made
    // and did not subscribe.
    if (!subscribed)
        return;
    BattleStageEvents::get_Instance()->onSkillSelected->Remove(
        static_cast<BattleStageEvents::BattlerEvent::Handler*>(static_cast<System::Object*>(handler)));
    subscribed = false;
    handler = nullptr;
}
}  // namespace vask::zuv::battlestage

// One line for each class that the header declares with KELTO_SCRIPT_CLASS; CoroutineCmd and
// SecondTicks have no such declaration and so no line here.
KELTO_DEFINE(vask::zuv::battlestage::StageCmd)
KELTO_DEFINE(vask::zuv::battlestage::TimeoutCmd)
KELTO_DEFINE(vask::zuv::battlestage::TriggerAvatarCmd)
KELTO_DEFINE(vask::zuv::battlestage::VanishCmd)
KELTO_DEFINE(vask::zuv::battlestage::UseSkillStartCmd)
KELTO_DEFINE(vask::zuv::battlestage::UseSkillEndCmd)
KELTO_DEFINE(vask::zuv::battlestage::WillRunToStandingPointCmd)
KELTO_DEFINE(vask::zuv::battlestage::WaitSelecteSkillCmd)
