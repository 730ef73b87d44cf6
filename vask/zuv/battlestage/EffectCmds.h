// The timed commands that carry a skill's spectacle: battle effects placed
// on battlers, the unique skill's cut-in, the camera shake and the awards a
// battler drops; and where an effect is anchored.
#pragma once

#include <cstdint>

#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battlestage/StageCmds.h"

namespace LudraEngine
{
class Transform;
}
namespace vask::zuv::skill
{
class ZuvEffectModel;
}
namespace vask::zuv::battle
{
class DropAward;
}

namespace vask::zuv::battlestage
{
class EffectParam;
class StagePointArea;

// One anchor of a battle effect: a battler and how its place is read.
class BattlerEffectTarget : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static BattlerEffectTarget*, Create,
                      (StageBattlefield * battlefield, StageBattler* battler, skill::TargetPosType targetPosType));
    KELTO_PROPERTY_GET_DECL(battle::Camp, Camp, { return camp; })
    KELTO_PROPERTY_GET_DECL(StageBattler*, Battler, { return battler; })
    // TARGET: the figure's own place; the others: the point of the place
    // the type names on the battler's side. False without a figure.
    KELTO_METHOD_DECL(bool, GetTargetPos, (LudraEngine::Vector3 & position, LudraEngine::Transform*& transform));

    KELTO_MEMBER(battle::Camp, camp);
    KELTO_MEMBER(StageBattler*, battler);
    KELTO_MEMBER(skill::TargetPosType, posType);
    KELTO_MEMBER(StagePointArea*, spa);
};

// Loads a new effect, shows it on its layer, plays it once anchored on up
// to four targets (the first empty slot ends the list) and hands it back.
class ShowBattlerEffectCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    using Targets = Kelto::Array<BattlerEffectTarget*>;

    KELTO_METHOD_DECL(static ShowBattlerEffectCmd*, Create,
                      (int32_t delay, int32_t timeout, skill::ZuvEffectModel* model, BattlerEffectTarget* t1,
                       BattlerEffectTarget* t2, BattlerEffectTarget* t3, BattlerEffectTarget* t4));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    // Mirrored when the first target defends; false (and none) when an
    // anchor has no figure.
    KELTO_METHOD_DECL(virtual bool, CreateEffectParam, (EffectParam * &param));
    System::String* Describe() override;

    KELTO_MEMBER(Targets*, targetList);
    KELTO_MEMBER(skill::ZuvEffectModel*, model);

private:
    Kelto::Enumerator Show(StageBattlefield* battlefield);
};

// The battler's cut-in: shown, held half a second, hidden.
class ShowUniqueSkillCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    static constexpr float kHoldSeconds = 0.5f;

    KELTO_METHOD_DECL(static ShowUniqueSkillCmd*, Create,
                      (int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, int64_t skillID));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(int64_t, skillID);

private:
    Kelto::Enumerator Show(StageBattlefield* battlefield);
};

class HideUniqueSkillCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static HideUniqueSkillCmd*, Create, (int32_t delay, int32_t timeout));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Hide(StageBattlefield* battlefield);
};

// Coins are counted at once; goods fly out as boxes from the battler's
// place, at most kMaxBoxes of one drop (the rest logged and skipped): the
// drops come from the server's battle description, and a huge list would
// otherwise clone boxes without bound.
class DropAwardCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    using DropAwardList = System::Collections::Generic::List<battle::DropAward*>;
    static constexpr int32_t kMaxBoxes = 99;

    KELTO_METHOD_DECL(static DropAwardCmd*, Create,
                      (int32_t delay, int32_t timeout, battle::BattlerMark battlerMark, DropAwardList* dropAwardList));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::BattlerMark, battlerMark);
    KELTO_MEMBER(DropAwardList*, dropAwardList);

private:
    Kelto::Enumerator Drop(StageBattlefield* battlefield);
};

// The parameters of one camera shake.
class ShakeInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_METHOD_DECL(static ShakeInfo*, Create, ());
    KELTO_MEMBER(int32_t, numberOfShakes);
    KELTO_MEMBER(LudraEngine::Vector3, shakeAmount);
    KELTO_MEMBER(LudraEngine::Vector3, rotationAmount);
    KELTO_MEMBER(float, distance);
    KELTO_MEMBER(float, speed);
    KELTO_MEMBER(float, decay);
};

// Shakes the battle camera (it shifts, never rolls), then a frame.
class ShakeCameraCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    KELTO_METHOD_DECL(static ShakeCameraCmd*, Create, (int32_t delay, int32_t timeout, ShakeInfo* info));
    System::Collections::IEnumerator* DelayExecute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(ShakeInfo*, info);

private:
    Kelto::Enumerator Shake(StageBattlefield* battlefield);
};
}  // namespace vask::zuv::battlestage
