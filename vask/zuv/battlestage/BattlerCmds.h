// The timed commands that show what happens to one battler: its bars
// moving, a floating number or word, a hit tint, moves across the stage,
// the run back to its standing point, a zoom, and the bars hidden at the
// battle's end. Each is a TimeoutCmd: its work starts `delay` ms into its
// phase and holds the phase at least `timeout` ms.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Vector2.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battlestage/StageCmds.h"

namespace vask::zuv::battlestage
{
enum class BubbleType : int32_t;

enum class AlterValueType : int32_t
{
    HP_UP = 1,
    HP_DOWN = 2,
    MP_UP = 3,
    MP_DOWN = 4,
};
KELTO_ENUM(AlterValueType)

// Puts the stage's buff on the buff's target (its effects start) and holds
// its work for the buff row's stage work time-out (none below 1 ms).
class AddBuffCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static AddBuffCmd*, Create, (int32_t delay, int32_t timeout, battle::BuffMark buffMark));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BuffMark, buffMark);

private:
    Kelto::Enumerator Add(StageBattlefield* battlefield);
};

// Takes the buff off its target (its effects go), then a frame.
class RemoveBuffCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static RemoveBuffCmd*, Create, (int32_t delay, int32_t timeout, battle::BuffMark buffMark));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BuffMark, buffMark);

private:
    Kelto::Enumerator Remove(StageBattlefield* battlefield);
};

// Moves the battler's health or energy by `alteredValue` from the stage's
// own value (the recorded current value is carried, not read); the player's
// lord's energy gauge follows every change of the lord. Then a frame.
class AlterValueCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static AlterValueCmd*, Create,
                      (int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, int32_t alteredValue,
                       int32_t currValue, int32_t maxValue, AlterValueType type));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(int32_t, maxValue);
    KELTO_MEMBER(int32_t, currValue);
    KELTO_MEMBER(int32_t, alteredValue);
    KELTO_MEMBER(AlterValueType, type);

private:
    Kelto::Enumerator Alter(StageBattlefield* battlefield);
};

// A bubble over the battler's figure, then a frame.
class BubbleCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static BubbleCmd*, Create,
                      (int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, BubbleType type,
                       System::String* content));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(BubbleType, type);
    KELTO_MEMBER(System::String*, content);

private:
    Kelto::Enumerator Show(StageBattlefield* battlefield);
};

// A flash from white to the colour and back, a step a frame: frame + 1
// steps each way (a frame count of 0 or less sets the colour at once, then
// white).
class AvatarColorCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static AvatarColorCmd*, Create,
                      (int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, LudraEngine::Color color,
                       int32_t frame));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(LudraEngine::Color, color);
    KELTO_MEMBER(float, frame);

private:
    Kelto::Enumerator Flash(StageBattlefield* battlefield);
};

// Starts the figure's move and waits its time (a time of 0: a frame).
class MoveAvatarCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static MoveAvatarCmd*, Create,
                      (int32_t delay, battle::BattlerMark battlerMark, LudraEngine::Vector2 dest, float moveTime));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(LudraEngine::Vector2, dest);
    KELTO_MEMBER(float, moveTime);

private:
    Kelto::Enumerator Move(StageBattlefield* battlefield);
};

// The run back to the battler's standing point with its sound and the run
// and ready triggers; a vanished battler gives no run at all.
class RunToStandingPointCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static RunToStandingPointCmd*, Create,
                      (int32_t delay, battle::BattlerMark battlerMark, float moveTime));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(float, moveTime);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// Multiplies the figure's scale over the time-out times the game's speed.
class ScaleAvatarCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static ScaleAvatarCmd*, Create,
                      (int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, float scale));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(float, scale);

private:
    Kelto::Enumerator Scale(StageBattlefield* battlefield);
};

// Hides the bars of every current battler still standing, then a frame.
class HideAvatarUICmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static HideAvatarUICmd*, Create, (int32_t delay, int32_t timeout));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Hide(StageBattlefield* battlefield);
};
}  // namespace vask::zuv::battlestage
