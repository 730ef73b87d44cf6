/*
 * Carries out the stage commands that change battlers on screen: buffs, HP and MP, bubbles, colour
 * flashes, moves, zooms and hiding their interface. Create passes delay and timeout to Init and
 * stores the arguments; DelayExecute hands out the coroutine that does the work. Commands hold
 * marks, not battlers, so a battler is looked up when the coroutine runs, and a missing one means
 * that nothing is done to it. HideAvatarUICmd has no mark and walks the current battler list
 * instead. Describe puts a command's arguments into text with the helpers at the top.
 */
#include "vask/zuv/battlestage/BattlerCmds.h"

#include <string>

#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/AvatarUIController.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageBuff.h"
#include "vask/zuv/battlestage/StageCmdText.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battlestage
{
namespace
{
// Clamps t to 0 to 1, so the result never leaves the range between the two colours, and blends
// alpha like the other channels. From 1 to 0.2 at t = 0.5 a channel becomes 1 + (0.2 - 1) * 0.5 =
// 0.6.
LudraEngine::Color Lerp(LudraEngine::Color from, LudraEngine::Color to, float t)
{
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return LudraEngine::Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                              from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t);
}

// Writes at most six significant digits without trailing zeros: 1.0 becomes "1", 0.25 stays "0.25"
// and 1234567 becomes "1.23457e+06". At that precision any float fits the 32 characters, with its
// sign and exponent.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}
}  // namespace

// Shared by the add and remove commands, so that both describe a buff alike, for example "buff=7
// item=3 on=12". The releaser and the skill are not part of the text.
std::string BuffText(battle::BuffMark mark)
{
    return "buff=" + std::to_string(mark.battleBuffID) + " item=" + std::to_string(mark.itemID) +
           " on=" + std::to_string(mark.buffTargetID);
}

AddBuffCmd* AddBuffCmd::Create(int32_t delay, int32_t timeout, battle::BuffMark buffMark)
{
    auto* cmd = Kelto::New<AddBuffCmd>();
    cmd->Init(delay, timeout);
    cmd->buffMark = buffMark;
    return cmd;
}

System::Collections::IEnumerator* AddBuffCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Add(battlefield);
}

Kelto::Enumerator AddBuffCmd::Add(StageBattlefield* battlefield)
{
    // Target and releaser must both be found. The target receives the buff, while the releaser is
    // the one whose skill the buff comes from, as the warning below words it.
    StageBattler* target = FindBattler(battlefield, battle::BattlerMark::Create(buffMark.buffTargetID), "AddBuffCmd");
    if (target == nullptr ||
        FindBattler(battlefield, battle::BattlerMark::Create(buffMark.releaserID), "AddBuffCmd") == nullptr)
        co_return;
    // StageBuff is built from the mark and this skill together, so without the skill the command
    // logs a warning and ends with the target unchanged.
    StageSkill* skill = battlefield->GetSkill(buffMark);
    if (skill == nullptr)
    {
        LogContext::GetLogger(Kelto::Str("StageCmd"))
            ->Warn(Kelto::Str("AddBuffCmd: battler " + std::to_string(buffMark.releaserID) + " has no skill " +
                              std::to_string(buffMark.skillID)),
                   nullptr);
        co_return;
    }
    StageBuff* buff = StageBuff::Create(buffMark, skill);
    target->AddBuff(buff);
    // Milliseconds, read from the new buff's model. The buff is already on the target when the
    // wait begins: 1500 holds the command for 1.5 seconds more, while 0 or less ends it without
    // yielding.
    const int32_t workTimeout = buff->get_Model()->StageWorkTimeout;
    if (workTimeout >= 1)
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(static_cast<float>(workTimeout) / 1000.0f);
}

System::String* AddBuffCmd::Describe()
{
    return Described(BuffText(buffMark).c_str());
}

RemoveBuffCmd* RemoveBuffCmd::Create(int32_t delay, int32_t timeout, battle::BuffMark buffMark)
{
    auto* cmd = Kelto::New<RemoveBuffCmd>();
    cmd->Init(delay, timeout);
    cmd->buffMark = buffMark;
    return cmd;
}

System::Collections::IEnumerator* RemoveBuffCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Remove(battlefield);
}

Kelto::Enumerator RemoveBuffCmd::Remove(StageBattlefield* battlefield)
{
    // Only the target is looked up. Unlike adding, removal needs neither the releaser nor the
    // skill, so it still works when the releaser has gone.
    if (StageBattler* target =
            FindBattler(battlefield, battle::BattlerMark::Create(buffMark.buffTargetID), "RemoveBuffCmd"))
        target->RemoveBuff(buffMark);
    // Reached whether or not the target was found, so the command takes one step in both cases.
    co_yield nullptr;
}

System::String* RemoveBuffCmd::Describe()
{
    return Described(BuffText(buffMark).c_str());
}

AlterValueCmd* AlterValueCmd::Create(int32_t delay, int32_t timeout, battle::BattlerMark battlerMark,
                                     int32_t alteredValue, int32_t currValue, int32_t maxValue, AlterValueType type)
{
    auto* cmd = Kelto::New<AlterValueCmd>();
    cmd->Init(delay, timeout);
    cmd->battlerMark = battlerMark;
    cmd->alteredValue = alteredValue;
    cmd->currValue = currValue;
    cmd->maxValue = maxValue;
    cmd->type = type;
    return cmd;
}

System::Collections::IEnumerator* AlterValueCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Alter(battlefield);
}

Kelto::Enumerator AlterValueCmd::Alter(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "AlterValueCmd");
    // A battler without an avatar is passed over as a whole: its HP and MP stay unchanged too, not
    // just its display.
    if (battler == nullptr || battler->get_Avatar() == nullptr)
        co_return;
    const int32_t hp = battler->get_HP();
    const int32_t mp = battler->get_MP();
    // The type carries the direction and alteredValue the amount, applied to what the battler
    // holds at this moment. With HP at 100 and an amount of 30, HP_UP passes on 130 and HP_DOWN
    // 70. The sum is not limited here; UpdateHP and UpdateMP get maxValue beside it.
    switch (type)
    {
    case AlterValueType::HP_UP:
        battler->UpdateHP(hp + alteredValue, maxValue);
        break;
    case AlterValueType::HP_DOWN:
        battler->UpdateHP(hp - alteredValue, maxValue);
        break;
    case AlterValueType::MP_UP:
        battler->UpdateMP(mp + alteredValue, maxValue);
        break;
    case AlterValueType::MP_DOWN:
        battler->UpdateMP(mp - alteredValue, maxValue);
        break;
    }
    BattlefieldRoot* root = battlefield->get_Root();
    // The battle screen shows the MP of the battler from get_SelfLord alone. LOADED is required
    // because the widget controller is set only in the course of the root's loading. The figures
    // are read back from the battler, so the screen shows what it holds after the update; an HP
    // change comes through here too and repeats the current MP.
    if (battler == battlefield->get_SelfLord() && root != nullptr && root->get_State() == StageElementState::LOADED)
        root->GetBattleWidgetUIController()->UpdateMP(battler->get_MP(), battler->get_MaxMP());
    co_yield nullptr;
}

System::String* AlterValueCmd::Describe()
{
    // Gives the mark's text followed by, for example, "HP_DOWN 30 of 200".
    const std::string details = MarkText(battlerMark) + " " +
                                util::Enums::GetName(type)->ToUTF8() +
                                " " + std::to_string(alteredValue) + " of " + std::to_string(maxValue);
    return Described(details.c_str());
}

BubbleCmd* BubbleCmd::Create(int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, BubbleType type,
                             System::String* content)
{
    auto* cmd = Kelto::New<BubbleCmd>();
    cmd->Init(delay, timeout);
    cmd->battlerMark = battlerMark;
    cmd->type = type;
    cmd->content = content;
    return cmd;
}

System::Collections::IEnumerator* BubbleCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Show(battlefield);
}

Kelto::Enumerator BubbleCmd::Show(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "BubbleCmd");
    if (battler == nullptr || battler->get_Avatar() == nullptr)
        co_return;
    // The content may be null; it is replaced by an empty string here, so that Bubble is handed a
    // string object in every case.
    battler->get_Avatar()->Bubble(type, content != nullptr ? content : Kelto::Str(""));
    co_yield nullptr;
}

System::String* BubbleCmd::Describe()
{
    std::string details =
        MarkText(battlerMark) + " " + util::Enums::GetName(type)->ToUTF8();
    // Null and empty content are both left out, so the text ends with the type instead of an empty
    // pair of quotes.
    if (content != nullptr && content->get_Length() > 0)
        details += " \"" + content->ToUTF8() + "\"";
    return Described(details.c_str());
}

AvatarColorCmd* AvatarColorCmd::Create(int32_t delay, int32_t timeout, battle::BattlerMark battlerMark,
                                       LudraEngine::Color color, int32_t frame)
{
    auto* cmd = Kelto::New<AvatarColorCmd>();
    cmd->Init(delay, timeout);
    cmd->battlerMark = battlerMark;
    cmd->color = color;
    cmd->frame = static_cast<float>(frame);
    return cmd;
}

System::Collections::IEnumerator* AvatarColorCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Flash(battlefield);
}

Kelto::Enumerator AvatarColorCmd::Flash(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "AvatarColorCmd");
    // No avatar is asked for here, unlike in the bubble and move commands, because the colour is
    // set through the battler itself.
    if (battler == nullptr)
        co_return;
    const LudraEngine::Color white(1, 1, 1, 1);
    // The share of the way at step i. A frame count of 0 or less cannot be divided by and gives 1,
    // the end of the blend, at once.
    auto at = [this](int32_t i) { return frame > 0 ? static_cast<float>(i) / frame : 1.0f; };
    // Both ends count, so frame = 4 gives five steps with shares 0, 0.25, 0.5, 0.75 and 1. The i
    // == 0 test lets the loop run once even for a negative count, so the battler still takes the
    // colour for one step.
    for (int32_t i = 0; static_cast<float>(i) <= frame || i == 0; ++i)
    {
        battler->SetColor(Lerp(white, color, at(i)));
        co_yield nullptr;
    }
    // The same steps back to white. With a positive count the full colour is set twice in a row,
    // as the last step above and the first one here; frame = 4 therefore makes ten steps in all.
    // With 0 or less it is one step in the colour and one in white.
    for (int32_t i = 0; static_cast<float>(i) <= frame || i == 0; ++i)
    {
        battler->SetColor(Lerp(color, white, at(i)));
        co_yield nullptr;
    }
}

System::String* AvatarColorCmd::Describe()
{
    const std::string details = MarkText(battlerMark) + " (" + Number(color.r) + ", " + Number(color.g) + ", " +
                                Number(color.b) + ", " + Number(color.a) + ") frames=" + Number(frame);
    return Described(details.c_str());
}

MoveAvatarCmd* MoveAvatarCmd::Create(int32_t delay, battle::BattlerMark battlerMark, LudraEngine::Vector2 dest,
                                     float moveTime)
{
    auto* cmd = Kelto::New<MoveAvatarCmd>();
    // This command takes no timeout from its caller and passes 0; the length of the move is
    // moveTime, in seconds.
    cmd->Init(delay, 0);
    cmd->battlerMark = battlerMark;
    cmd->dest = dest;
    cmd->moveTime = moveTime;
    return cmd;
}

System::Collections::IEnumerator* MoveAvatarCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Move(battlefield);
}

Kelto::Enumerator MoveAvatarCmd::Move(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "MoveAvatarCmd");
    if (battler == nullptr || battler->get_Avatar() == nullptr)
        co_return;
    battler->get_Avatar()->MoveTo(dest, moveTime);
    // MoveTo returns while the move is still to run, so the command waits for the same time beside
    // it. A time of 0 or less gets a single step instead of a timed wait.
    if (moveTime > 0)
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(moveTime);
    else
        co_yield nullptr;
}

System::String* MoveAvatarCmd::Describe()
{
    const std::string details =
        MarkText(battlerMark) + " to (" + Number(dest.x) + ", " + Number(dest.y) + ") in " + Number(moveTime) + " s";
    return Described(details.c_str());
}

RunToStandingPointCmd* RunToStandingPointCmd::Create(int32_t delay, battle::BattlerMark battlerMark, float moveTime)
{
    auto* cmd = Kelto::New<RunToStandingPointCmd>();
    cmd->Init(delay, 0);
    cmd->battlerMark = battlerMark;
    cmd->moveTime = moveTime;
    return cmd;
}

System::Collections::IEnumerator* RunToStandingPointCmd::Execute(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "RunToStandingPointCmd");
    // Tested before Timed is called: for a missing or vanished battler the caller gets null in
    // place of an enumerator, and Run is not reached. Run looks the battler up again, since it
    // works from the mark and not from this result.
    if (battler == nullptr || battler->get_Vanished())
        return nullptr;
    return Timed(battlefield);
}

System::Collections::IEnumerator* RunToStandingPointCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Run(battlefield);
}

Kelto::Enumerator RunToStandingPointCmd::Run(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "RunToStandingPointCmd");
    if (battler == nullptr || battler->get_Avatar() == nullptr)
        co_return;
    float x = 0;
    float y = 0;
    // Fills x and y with the standing point for the battler's camp and grid position. It is asked
    // for as the run starts, so a position changed since Create is taken into account.
    battlefield->get_PointArea()->GetAvatarPoint(battler->get_Camp(), battler->get_StagePosition(), x, y);
    Kelto::NotNull(static_cast<main::AudioManager*>(Zuv::AudioManager))
        ->PlayAudio(Kelto::Str(LudraLiterals::kStageRunSoundName), false);
    // The result is kept, not yielded at once, because the RUN state has to be triggered while the
    // move is under way.
    basal::SimpleCResult* moved = battler->get_Avatar()->MoveTo(LudraEngine::Vector2(x, y), moveTime);
    battler->TriggerAvatar(AvatarState::RUN);
    // Holds the command until the move has finished. Without this wait READY would follow RUN
    // immediately, and the figure would glide to its place in the wrong state.
    co_yield static_cast<System::Object*>(moved);
    battler->TriggerAvatar(AvatarState::READY);
}

System::String* RunToStandingPointCmd::Describe()
{
    const std::string details = MarkText(battlerMark) + " in " + Number(moveTime) + " s";
    return Described(details.c_str());
}

ScaleAvatarCmd* ScaleAvatarCmd::Create(int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, float scale)
{
    auto* cmd = Kelto::New<ScaleAvatarCmd>();
    cmd->Init(delay, timeout);
    cmd->battlerMark = battlerMark;
    cmd->scale = scale;
    return cmd;
}

System::Collections::IEnumerator* ScaleAvatarCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Scale(battlefield);
}

Kelto::Enumerator ScaleAvatarCmd::Scale(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "ScaleAvatarCmd");
    if (battler == nullptr || battler->get_Avatar() == nullptr)
        co_return;
    // The zoom's time follows the game's speed as the stage has always run it:
    // at 2x a zoom keeps its real time at 1x.
    const float duration = LudraEngine::Time::get_timeScale() * static_cast<float>(timeout) / 1000.0f;
    // The command's timeout serves as the zoom's length, in milliseconds. With 500 the duration is
    // 1 * 500 / 1000 = 0.5 at normal speed and 2 * 500 / 1000 = 1 at double speed, where game time
    // runs twice as fast. Yielding the result keeps the command going until the zoom ends.
    co_yield static_cast<System::Object*>(battler->get_Avatar()->MultiplyScale(scale, duration));
}

System::String* ScaleAvatarCmd::Describe()
{
    const std::string details = MarkText(battlerMark) + " x" + Number(scale);
    return Described(details.c_str());
}

HideAvatarUICmd* HideAvatarUICmd::Create(int32_t delay, int32_t timeout)
{
    auto* cmd = Kelto::New<HideAvatarUICmd>();
    cmd->Init(delay, timeout);
    return cmd;
}

System::Collections::IEnumerator* HideAvatarUICmd::DelayExecute(StageBattlefield* battlefield)
{
    return Hide(battlefield);
}

Kelto::Enumerator HideAvatarUICmd::Hide(StageBattlefield* battlefield)
{
    BattlerList* battlers = Kelto::NotNull(battlefield)->GetCurrBattlerList(nullptr);
    for (int32_t i = 0; i < battlers->get_Count(); ++i)
    {
        StageBattler* battler = battlers->get_Item(i);
        // Vanished battlers can still be in the list and are skipped, as are those without an
        // avatar, which have no interface to hide.
        if (!battler->get_Vanished() && battler->get_Avatar() != nullptr)
            battler->get_Avatar()->HideUI();
    }
    co_yield nullptr;
}

// Ties each value to its name. AlterValueCmd::Describe prints the type by name through
// util::Enums, so a new type needs an entry here as well as a case in Alter.
KELTO_DEFINE_ENUM_MEMBERS(AlterValueType, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "AlterValueType",
                          Kelto::Member("HP_UP", AlterValueType::HP_UP), Kelto::Member("HP_DOWN", AlterValueType::HP_DOWN),
                          Kelto::Member("MP_UP", AlterValueType::MP_UP), Kelto::Member("MP_DOWN", AlterValueType::MP_DOWN))
}  // namespace vask::zuv::battlestage

// Each command class above has its entry here, outside the namespace and therefore under its full
// name; a new command needs one too.
KELTO_DEFINE(vask::zuv::battlestage::AddBuffCmd)
KELTO_DEFINE(vask::zuv::battlestage::RemoveBuffCmd)
KELTO_DEFINE(vask::zuv::battlestage::AlterValueCmd)
KELTO_DEFINE(vask::zuv::battlestage::BubbleCmd)
KELTO_DEFINE(vask::zuv::battlestage::AvatarColorCmd)
KELTO_DEFINE(vask::zuv::battlestage::MoveAvatarCmd)
KELTO_DEFINE(vask::zuv::battlestage::RunToStandingPointCmd)
KELTO_DEFINE(vask::zuv::battlestage::ScaleAvatarCmd)
KELTO_DEFINE(vask::zuv::battlestage::HideAvatarUICmd)
