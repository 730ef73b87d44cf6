// What each recorded motion shows: the stage commands it files into the
// branch of the action it belongs to, each under the phase it plays in.
// The recorder names only battlers and skills that stand on the stage; a
// lookup that finds none files nothing (with one warning).
#include <string>

#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/SkillShake.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/AvatarUIController.h"
#include "vask/zuv/battlestage/battle/BattleMotions.h"
#include "vask/zuv/battlestage/BattlerCmds.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/EffectCmds.h"
#include "vask/zuv/battlestage/Passage.h"
#include "vask/zuv/battlestage/ProgressCmds.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"

namespace vask::zuv::battle
{
using battlestage::AlterValueCmd;
using battlestage::AlterValueType;
using battlestage::BattlerEffectTarget;
using battlestage::BubbleCmd;
using battlestage::BubbleType;
using battlestage::Branch;
using battlestage::StageBattlefield;
using battlestage::StageBattler;
using battlestage::StageCmd;
using skill::StageLifecycle;

namespace
{
// The most targets one skill use shows, and the most attacks one hit is
// timed by. Both counts grow from data (the configuration's skill rows and
// buff additions, the targets the battle description places): a bad row
// of thousands of bouts or attacks would otherwise file commands without
// bound or hold the stage for minutes. The shipped rows stay far below.
constexpr int32_t kMaxTargets = 64;
constexpr int32_t kMaxAttackTimes = 16;

// Fetches the logger from LogContext on each call, so no pointer to it is kept between warnings.
InnerLogger* PlaybackLog()
{
    return LogContext::GetLogger(Kelto::Str("MotionPlayback")).Get();
}

// Gives the effect table. Callers use the result without a null check, relying on NotNull here.
skill::EffectModelOwner* Effects()
{
    return Kelto::NotNull(basal::domain::DomainUtil::GD<skill::EffectModelOwner>());
}

skill::ZuvEffectModel* EffectOf(const char* id)
{
    return Effects()->GetEffectModel(Kelto::Str(id));
}

// Plain decimal text for the bubbles, with a minus sign for negative values and no plus sign or
// digit grouping.
System::String* Text(int32_t value)
{
    return Kelto::Str(std::to_string(value));
}

// A bit test, true when the two values share at least one bit. One hit can therefore be both a
// critical and a blocked one, and a flag whose value is 0 would never match.
bool Has(skill::HitType hitType, skill::HitType flag)
{
    return (static_cast<int32_t>(hitType) & static_cast<int32_t>(flag)) != 0;
}

// The skill the releaser uses, or none with a warning.
battlestage::StageSkill* UsedSkill(StageBattlefield* field, BattlerMark releaser, int64_t skillID, const char* motion)
{
    // The motion's name is passed along to the lookup, as it is to the warning below, so that a
    // failure can be traced to the motion that asked.
    StageBattler* battler = StageCmd::FindBattler(field, releaser, motion);
    if (battler == nullptr)
        return nullptr;
    battlestage::StageSkill* skill = battler->GetSkill(skillID);
    // A skill without a model counts as missing. Callers rely on this: they dereference
    // get_Model() on the returned skill without testing it.
    if (skill == nullptr || skill->get_Model() == nullptr)
    {
        PlaybackLog()->Warn(Kelto::Str(std::string(motion) + ": battler " + std::to_string(battler->get_ID()) +
                                       " has no skill " + std::to_string(skillID)),
                            nullptr);
        return nullptr;
    }
    return skill;
}

// When the n-th attack of the skill lands, in ms from its attack start.
bool AttackDelay(StageBattlefield* field, BattlerMark releaser, int64_t skillID, int32_t attack, const char* motion,
                 int32_t& delay)
{
    // Going through UsedSkill means that a true result also proves that the releaser stands on the
    // stage and has this skill with a model. On false, delay is left as the caller set it.
    battlestage::StageSkill* skill = UsedSkill(field, releaser, skillID, motion);
    if (skill == nullptr)
        return false;
    // The cap changes the timing and does not drop the attack: attack 20 is timed as attack 16, so
    // whatever is filed for attacks 16 and up lands at the same moment.
    if (attack > kMaxAttackTimes)
    {
        PlaybackLog()->Warn(Kelto::Str(std::string(motion) + ": attack " + std::to_string(attack) +
                                       " shown as attack " + std::to_string(kMaxAttackTimes)),
                            nullptr);
        attack = kMaxAttackTimes;
    }
    // Zero and negative attack numbers are read as the first attack, so HitTime is asked for 1 to
    // 16 only.
    delay = skill->get_Model()->HitTime(attack < 1 ? 1 : attack);
    return true;
}

// The type carries the direction of the change, because Distance below drops the sign of the
// amount shown with it.
AlterValueType HPWay(bool up)
{
    return up ? AlterValueType::HP_UP : AlterValueType::HP_DOWN;
}

AlterValueType MPWay(bool up)
{
    return up ? AlterValueType::MP_UP : AlterValueType::MP_DOWN;
}

// The gap without its sign: 80 to 100 and 100 to 80 both give 20. Pair it with HPWay or MPWay, or
// the direction is lost.
int32_t Distance(int32_t a, int32_t b)
{
    return a > b ? a - b : b - a;
}

// The row of the buff the mark names, or none with a warning.
skill::ZuvBuffModel* BuffRow(BuffMark mark, const char* motion)
{
    // HasModel is asked first because NotNull insists on a row. Without the test, an unknown buff
    // id would reach NotNull instead of ending in the warning and a null result.
    if (basal::domain::DomainUtil::HasModel(mark.itemID))
        return Kelto::NotNull(mark.get_Model());
    PlaybackLog()->Warn(Kelto::Str(std::string(motion) + ": no buff row " + std::to_string(mark.itemID)), nullptr);
    return nullptr;
}

// The phase after a buff's; a buff shown at the round's end is taken off
// there too, since no phase follows it.
StageLifecycle PhaseAfter(StageLifecycle phase)
{
    // HasNext guards GetNext, so the last phase maps to itself. Commands that must come after a
    // buff's own, such as its removal, then share its phase.
    return battlestage::StageBattlerLifecycles::HasNext(phase) ? battlestage::StageBattlerLifecycles::GetNext(phase)
                                                                : phase;
}
}  // namespace

// Loading and creating go into two separate phases, ROUND_START and ACTION_START, rather than side
// by side in one.
void BattleCreateMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ROUND_START, battlestage::LoadBattlefieldCmd::Create());
    branch->AddCmd(StageLifecycle::ACTION_START, battlestage::CreateBattleCmd::Create());
}

void BattleStartMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ROUND_START, battlestage::StartBattleCmd::Create());
}

// This is filed at ROUND_START of its branch, unlike BattleFinishMotion, which files its command
// with the winner at ROUND_END.
void BattleEndMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ROUND_START, battlestage::HideAvatarUICmd::Create(0, 0));
}

void BattleFinishMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ROUND_END, battlestage::FinishCmd::Create(winner));
}

void RoundStartMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ROUND_START, battlestage::StartRoundCmd::Create(round));
}

void RoundEndMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ROUND_END, battlestage::EndRoundCmd::Create(battleEnd));
}

void WheelEndMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ACTION_END, battlestage::EndWheelCmd::Create());
    // The pause comes from the properties, with 0 as the default. A missing key, a zero or a
    // negative value therefore adds no timeout, and the wheel end stands alone.
    const int32_t pause = Zuv::GetPValue()->GetInt(Kelto::Str(LudraLiterals::kStageWheelEndPauseKey), 0);
    if (pause > 0)
        branch->AddCmd(StageLifecycle::ACTION_END, battlestage::TimeoutCmd::Create(0, pause));
}

void SkillUseMotion::Execute(Branch* branch)
{
    StageBattlefield* field = branch->get_Battlefield();
    // The lookup comes before any AddCmd, so a releaser or skill that can't be found leaves the
    // branch untouched, without a half-filed skill use.
    battlestage::StageSkill* used = UsedSkill(field, releaser, skillID, "SkillUseMotion");
    if (used == nullptr)
        return;
    skill::ZuvSkillModel* model = used->get_Model();
    StageBattler* self = used->get_Battler();
    branch->AddCmd(StageLifecycle::SKILL_RELEASE_START, battlestage::UseSkillStartCmd::Create(releaser, skillID));
    branch->AddCmd(StageLifecycle::SKILL_RELEASE_END, battlestage::UseSkillEndCmd::Create(releaser, skillID));
    // Staggers actions that share a phase. actionNum counts from 1: with an interval of 200,
    // action 1 waits 0 and action 3 waits 400.
    branch->AddCmd(StageLifecycle::ACTION_START, battlestage::TimeoutCmd::Create((actionNum - 1) * actionInterval, 0));
    battlestage::StagePointArea* area = field->get_PointArea();
    // The move out and the move back are filed as a pair under one condition. Filing one without
    // the other would leave the avatar away from its place or send it home from nowhere.
    if (battlestage::SkillReleasePosTypes::IsNeedMove(model->GetReleasePosType()))
    {
        const LudraEngine::Vector2 point =
            battlestage::SkillReleasePosTypes::GetPoint(model->GetReleasePosType(), field, used, aimPosition, self);
        branch->AddCmd(StageLifecycle::MOVE_TO_RELEASE_POINT_START,
                       battlestage::MoveAvatarCmd::Create(0, releaser, point, 0.15f));
        LudraEngine::Vector2 home;
        // GetAvatarPoint writes into home. The way back is worked out from the battler's camp and
        // stage position, not from where the avatar happens to be when the motion is filed.
        area->GetAvatarPoint(self->get_Camp(), self->get_StagePosition(), home.x, home.y);
        branch->AddCmd(StageLifecycle::MOVE_BACK_START, battlestage::MoveAvatarCmd::Create(0, releaser, home, 0.03f));
    }
    if (model->GetAttackState() != battlestage::AvatarState::NONE)
        branch->AddCmd(StageLifecycle::ATTACK_START,
                       battlestage::TriggerAvatarCmd::Create(0, 200, releaser, model->GetAttackState()));
    if (model->UniqueSkill)
    {
        branch->AddCmd(StageLifecycle::SKILL_RELEASE_START,
                       battlestage::ShowUniqueSkillCmd::Create(0, 0, releaser, skillID));
        // The zoom in and, at the release's end, back to the stage's scale.
        using battlestage::BattleStageUtil;
        // Pins the quotient used for the zoom back to one exact float at compile time. Changing
        // either scale constant stops the build here until the expected value is changed too.
        static_assert(BattleStageUtil::GLOBAL_SCALE / BattleStageUtil::UNIQUE_SKILL_SCALE == 0.7692308f);
        branch->AddCmd(StageLifecycle::SKILL_RELEASE_START,
                       battlestage::ScaleAvatarCmd::Create(0, 500, releaser, BattleStageUtil::UNIQUE_SKILL_SCALE));
        branch->AddCmd(StageLifecycle::SKILL_RELEASE_END,
                       battlestage::ScaleAvatarCmd::Create(
                           0, 100, releaser, BattleStageUtil::GLOBAL_SCALE / BattleStageUtil::UNIQUE_SKILL_SCALE));
    }
    // This effect has the releaser as its source and null for the target and both neighbours, so
    // it is filed once however many targets the skill has.
    if (model->Pluviose)
        branch->AddCmd(StageLifecycle::SKILL_RELEASE_START,
                       battlestage::ShowBattlerEffectCmd::Create(
                           0, 300, EffectOf(LudraLiterals::kStagePluvioseEffectID),
                           BattlerEffectTarget::Create(field, self, skill::TargetPosType::TARGET), nullptr, nullptr,
                           nullptr));

    // One object serves as the source of all the effect commands filed in the loop below. The
    // releaser is placed with TARGET, while the targets use the position type from the skill's
    // model.
    BattlerEffectTarget* releaserTarget = BattlerEffectTarget::Create(field, self, skill::TargetPosType::TARGET);
    // A null list counts as an empty one: the movement, attack and release commands are still
    // filed, but no target effects or shakes.
    const int32_t listed = targetList != nullptr ? targetList->get_Count() : 0;
    if (listed > kMaxTargets)
        PlaybackLog()->Warn(Kelto::Str("SkillUseMotion: " + std::to_string(listed - kMaxTargets) + " targets past " +
                                       std::to_string(kMaxTargets) + " skipped"),
                            nullptr);
    auto* targets = Kelto::New<System::Collections::Generic::List<BattlerEffectTarget*>>();
    // The cap counts listed marks, not battlers found. With 70 listed, the last 6 are skipped even
    // if some of the first 64 are not on the stage. Marks that find no battler are left out, so
    // the list built here has no gaps or nulls.
    for (int32_t i = 0; i < listed && i < kMaxTargets; ++i)
        if (StageBattler* target = StageCmd::FindBattler(field, targetList->get_Item(i), "SkillUseMotion"))
            targets->Add(BattlerEffectTarget::Create(field, target, model->GetTargetPosType()));

    const int32_t level = used->get_Level();
    // Counts how often each effect ID has been filed during this skill use. It must live outside
    // the target loop, or a once-only effect would be filed again for each target.
    auto* filedEffects = Kelto::New<System::Collections::Generic::Dictionary<System::String*, int32_t>>();
    for (int32_t i = 0, n = targets->get_Count(); i < n; ++i)
    {
        // Neighbours in the list of found targets, null at the ends. For A, B, C: A gets null and
        // B, B gets A and C, C gets B and null.
        BattlerEffectTarget* previous = i >= 1 ? targets->get_Item(i - 1) : nullptr;
        BattlerEffectTarget* next = i < n - 1 ? targets->get_Item(i + 1) : nullptr;
        skill::EffectModelOwner::Effects* effects = model->GetEffectModelsAt(level, Effects());
        for (int32_t j = 0; j < effects->get_Count(); ++j)
        {
            skill::ZuvEffectModel* effect = effects->get_Item(j);
            int32_t filed = 0;
            filedEffects->TryGetValue(effect->ID, filed);
            // A once-only effect is filed for the first target and skipped for the rest, and its
            // count stays at 1. Others go on: with 3 targets, such an effect is filed 3 times and
            // its count reaches 3. The test goes by ID, so a second once-only row with the same ID
            // is skipped as well.
            if (effect->IsOnce && filed == 1)
                continue;
            branch->AddCmd(StageLifecycle::ATTACK_START,
                           battlestage::ShowBattlerEffectCmd::Create(effect->Delay, effect->Timeout, effect,
                                                                     releaserTarget, targets->get_Item(i), previous,
                                                                     next));
            filedEffects->set_Item(effect->ID, filed + 1);
        }
    }

    // Shakes follow the same counting, with their own dictionary because their IDs are integers of
    // another table. The loop runs per target, so no targets means no shake, and a shake that
    // isn't once-only is filed again for each target.
    auto* filedShakes = Kelto::New<System::Collections::Generic::Dictionary<int32_t, int32_t>>();
    for (int32_t i = 0; i < targets->get_Count(); ++i)
    {
        skill::ZuvSkillModel::Shakes* shakes = model->GetShakeModelListAt(level);
        for (int32_t j = 0; j < shakes->get_Count(); ++j)
        {
            skill::ZuvSkillShakeModel* shake = shakes->get_Item(j);
            int32_t filed = 0;
            filedShakes->TryGetValue(shake->ID, filed);
            if (shake->IsOnce && filed == 1)
                continue;
            battlestage::ShakeInfo* info = battlestage::ShakeInfo::Create();
            info->numberOfShakes = shake->NumberOfShakes;
            info->distance = static_cast<float>(shake->get_Distance());
            info->speed = static_cast<float>(shake->get_Speed());
            info->decay = static_cast<float>(shake->get_Decay());
            // The camera is displaced in x and y only; rotation below uses all three axes.
            info->shakeAmount = LudraEngine::Vector3(static_cast<float>(shake->get_ShakeAmountX()),
                                                     static_cast<float>(shake->get_ShakeAmountY()), 0);
            info->rotationAmount = LudraEngine::Vector3(static_cast<float>(shake->get_RotationAmountX()),
                                                        static_cast<float>(shake->get_RotationAmountY()),
                                                        static_cast<float>(shake->get_RotationAmountZ()));
            // The phase and the delay come from the shake's own row, whereas the effects above are
            // all filed under ATTACK_START.
            branch->AddCmd(shake->GetLifecycle(), battlestage::ShakeCameraCmd::Create(shake->GetDelay(), 0, info));
            filedShakes->set_Item(shake->ID, filed + 1);
        }
    }
}

// Spreads the change of wave over successive phases, so that its steps play one after another.
// Steps that don't apply take no phase, and later ones move up. The longest path, a boss tip in
// wave 1 with one new formation, advances 8 times from ROUND_START; the shortest advances 3 times.
// An added step needs a further phase on the longest path.
void BattleNextMotion::Execute(Branch* branch)
{
    StageBattlefield* field = branch->get_Battlefield();
    StageLifecycle p = StageLifecycle::ROUND_START;
    // Captures p by reference, so the calls move the same p that AddCmd is given. Advance before
    // filing a step, or it plays together with the previous one.
    auto advance = [&p] { p = battlestage::StageBattlerLifecycles::GetNext(p); };
    branch->AddCmd(p, battlestage::NextWaveCmd::Create());
    advance();
    // A null list counts as no formations. The phase reserved for them is used up all the same.
    const int32_t camps = nextFormationList != nullptr ? nextFormationList->get_Count() : 0;
    for (int32_t i = 0; i < camps; ++i)
        branch->AddCmd(p, battlestage::NextFormationCmd::Create(nextFormationList->get_Item(i)));
    // The boss tip takes precedence over the next-wave tip. Wave 1 without a boss shows neither
    // here and gets its start tip at the end.
    if (isNeedShowBossTip)
    {
        advance();
        branch->AddCmd(p, battlestage::ShowBattleBossTipCmd::Create(true));
    }
    else if (waveIndex > 1)
    {
        advance();
        branch->AddCmd(p, battlestage::ShowBattleNextTipCmd::Create(true));
    }
    advance();
    branch->AddCmd(p, battlestage::WillRunToStandingPointCmd::Create());
    // With a single new formation, the other camp stays on the stage and has to run to its
    // standing points. With both camps listed, or none, this step is left out.
    if (camps == 1)
    {
        advance();
        const Camp other = nextFormationList->get_Item(0) == Camp::ATTACK ? Camp::DEFEND : Camp::ATTACK;
        // The list is read now, while the motion is being filed, not when the command plays, so
        // one run command is filed for each battler the formation holds at this moment.
        battlestage::BattlerList* stay = field->GetCurrFormation(other)->GetBattlerList(nullptr);
        for (int32_t i = 0; i < stay->get_Count(); ++i)
            branch->AddCmd(p, battlestage::RunToStandingPointCmd::Create(0, StageCmd::MarkOf(stay->get_Item(i)), 1.5f));
        // A second advance besides the one of the next step: it leaves one phase after the run in
        // which this motion files nothing.
        advance();
    }
    // Takes down the tip shown above under the same condition. It stays up through the phases in
    // between, including the run if there is one.
    if (isNeedShowBossTip)
    {
        advance();
        branch->AddCmd(p, battlestage::ShowBattleBossTipCmd::Create(false));
    }
    advance();
    branch->AddCmd(p, battlestage::ReadyToStartBattleCmd::Create());
    if (waveIndex == 1)
    {
        advance();
        branch->AddCmd(p, battlestage::ShowBattleStartTipCmd::Create());
    }
}

void SkillHitMotion::Execute(Branch* branch)
{
    int32_t delay = 0;
    // AVOID is compared for equality, not tested as a flag, so a hit type combining it with other
    // bits shows no bubble. The comparison comes first: for other hits AttackDelay isn't called
    // and can't warn.
    if (hitType != skill::HitType::AVOID ||
        !AttackDelay(branch->get_Battlefield(), releaserMark, skillID, currAttackTimes, "SkillHitMotion", delay))
        return;
    branch->AddCmd(StageLifecycle::ATTACK_START, BubbleCmd::Create(delay, 0, targetMark, BubbleType::AVOID, Kelto::Str("")));
}

void SkillHurtMotion::Execute(Branch* branch)
{
    StageBattlefield* field = branch->get_Battlefield();
    int32_t delay = 0;
    StageBattler* target = StageCmd::FindBattler(field, targetMark, "SkillHurtMotion");
    // Both the target and the timing are needed before anything is filed. If the target is
    // missing, AttackDelay is not called, so there is no further warning about the skill.
    if (target == nullptr || !AttackDelay(field, releaserMark, skillID, currAttackTimes, "SkillHurtMotion", delay))
        return;
    constexpr StageLifecycle phase = StageLifecycle::ATTACK_START;
    branch->AddCmd(phase, battlestage::TriggerAvatarCmd::Create(delay, 0, targetMark, battlestage::AvatarState::HURT));
    branch->AddCmd(phase, battlestage::AvatarColorCmd::Create(
                              delay, 0, targetMark, LudraEngine::Color(0.9098039f, 0.7019608f, 0.6117647f, 1), 5));
    // The signed difference is used since the direction is fixed as down: a fall from 100 to 70
    // passes 30.
    branch->AddCmd(phase, AlterValueCmd::Create(delay, 0, targetMark, oldHP - currHP, currHP, maxHP,
                                                AlterValueType::HP_DOWN));
    // Harm that got through is kept apart from immHarm. A hit with no harm still flinches, flashes
    // and plays the hurt effect, but shows no injury number and makes nobody vanish.
    if (harm > 0)
    {
        branch->AddCmd(phase, BubbleCmd::Create(delay, 0, targetMark,
                                                Has(hitType, skill::HitType::CRIT) ? BubbleType::CRIT : BubbleType::INJURED,
                                                Text(harm)));
        // The avatar goes 300 ms after the blow, so that the hurt can be seen first: a blow
        // landing at 450 removes it at 750.
        if (currHP == 0)
            branch->AddCmd(phase, battlestage::VanishCmd::Create(delay + 300, targetMark));
    }
    // Immunity rules out the block and shield bubbles. Without it the two are independent, so a
    // blocked hit on a shield shows both.
    if (injuredType == InjuredType::IMM)
        branch->AddCmd(phase, BubbleCmd::Create(delay, 0, targetMark, BubbleType::IMMUNE, Text(immHarm)));
    else
    {
        if (Has(hitType, skill::HitType::BLOCK))
            branch->AddCmd(phase, BubbleCmd::Create(delay, 0, targetMark, BubbleType::BLOCK, Kelto::Str("")));
        if (injuredType == InjuredType::SHIELD)
            branch->AddCmd(phase, BubbleCmd::Create(delay, 0, targetMark, BubbleType::SHIELD, Text(immHarm)));
    }
    // AttackDelay has already found this releaser in the same field, which is why the result is
    // used without a null check.
    StageBattler* releaser = StageCmd::FindBattler(field, releaserMark, "SkillHurtMotion");
    branch->AddCmd(phase, battlestage::ShowBattlerEffectCmd::Create(
                              delay, 0, EffectOf(LudraLiterals::kStageHurtEffectID),
                              BattlerEffectTarget::Create(field, releaser, skill::TargetPosType::TARGET),
                              BattlerEffectTarget::Create(field, target, skill::TargetPosType::TARGET), nullptr, nullptr));
}

// The HP change needs no skill and is filed first, so it remains even when the skill lookup fails
// and the bubble is left out. The bubble appears at the attack's landing time, the HP change at
// ATTACK_END.
void SkillCuredMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ATTACK_END,
                   AlterValueCmd::Create(0, 0, targetMark, Distance(oldHP, currHP), currHP, maxHP, HPWay(true)));
    int32_t delay = 0;
    if (AttackDelay(branch->get_Battlefield(), releaserMark, skillID, currAttackTimes, "SkillCuredMotion", delay))
        branch->AddCmd(StageLifecycle::ATTACK_START,
                       BubbleCmd::Create(delay, 0, targetMark, BubbleType::CURED, Text(cure)));
}

void CuredMotion::Execute(Branch* branch)
{
    // A cure of zero or less files nothing at all, not even the HP change.
    if (cure <= 0)
        return;
    branch->AddCmd(StageLifecycle::ROUND_END,
                   AlterValueCmd::Create(0, 0, battlerMark, Distance(oldHP, currHP), currHP, maxHP, HPWay(true)));
    branch->AddCmd(StageLifecycle::ROUND_END, BubbleCmd::Create(0, 0, battlerMark, BubbleType::CURED, Text(cure)));
}

void AlterMPMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ATTACK_START,
                   AlterValueCmd::Create(0, 0, battler, Distance(oldMP, currMP), currMP, maxMP, MPWay(add)));
    // Only gains get a bubble, and only when the motion asks for one. The MP value itself changes
    // in ATTACK_START whatever these conditions say, well before the bubble at ROUND_END.
    if (add && alteredMP > 0 && bubble)
        branch->AddCmd(StageLifecycle::ROUND_END, BubbleCmd::Create(0, 0, battler, BubbleType::ADDMP, Text(alteredMP)));
}

// Changes the MP value at ATTACK_END without a bubble, in contrast to AlterMPMotion.
void SkillAlterMPMotion::Execute(Branch* branch)
{
    branch->AddCmd(StageLifecycle::ATTACK_END,
                   AlterValueCmd::Create(0, 0, battler, Distance(oldMP, currMP), currMP, maxMP, MPWay(add)));
}

void DropAwardBySkillMotion::Execute(Branch* branch)
{
    int32_t delay = 0;
    // The award drops at the moment the attack lands, so without a timing from the skill no drop
    // is filed.
    if (AttackDelay(branch->get_Battlefield(), releaserMark, skillID, currAttackTimes, "DropAwardBySkillMotion", delay))
        branch->AddCmd(StageLifecycle::ATTACK_START,
                       battlestage::DropAwardCmd::Create(delay, 0, targetMark, dropAwardList));
}

void BuffWorkMotion::Execute(Branch* branch)
{
    // The buff's row decides phase, delay and timeout. BuffRemoveMotion reads the same work phase,
    // so the two must go on using the same field for removal to follow.
    if (skill::ZuvBuffModel* row = BuffRow(buffMark, "BuffWorkMotion"))
        branch->AddCmd(row->GetStageWorkLifecycle(),
                       battlestage::AddBuffCmd::Create(row->StageWorkDelay, row->StageWorkTimeout, buffMark));
}

void BuffRemoveMotion::Execute(Branch* branch)
{
    // Removal goes one phase after the one the buff is shown in: filed in the same phase with no
    // delay, it could come before a buff whose row has a delay.
    if (skill::ZuvBuffModel* row = BuffRow(buffMark, "BuffRemoveMotion"))
        branch->AddCmd(PhaseAfter(row->GetStageWorkLifecycle()), battlestage::RemoveBuffCmd::Create(0, 0, buffMark));
}

void BuffHurtMotion::Execute(Branch* branch)
{
    skill::ZuvBuffModel* row = BuffRow(buffMark, "BuffHurtMotion");
    if (row == nullptr)
        return;
    // What a buff does is timed by the row's action phase and delay, which are separate from the
    // work phase and delay that time its appearance.
    const StageLifecycle phase = row->GetStageActionLifecycle();
    const int32_t delay = row->StageActionDelay;
    branch->AddCmd(phase, AlterValueCmd::Create(delay, 0, targetMark, oldHP - currHP, currHP, maxHP,
                                                AlterValueType::HP_DOWN));
    // The HP change above is filed even without harm; the bubble and the vanishing need at least
    // 1.
    if (harm < 1)
        return;
    branch->AddCmd(phase, BubbleCmd::Create(delay, 0, targetMark, BubbleType::INJURED, Text(harm)));
    // The vanishing waits for the next phase instead of a fixed 300 ms as in SkillHurtMotion. For
    // a buff acting in the last phase, PhaseAfter gives that same phase.
    if (currHP == 0)
        branch->AddCmd(PhaseAfter(phase), battlestage::VanishCmd::Create(0, targetMark));
}

void BuffCuredMotion::Execute(Branch* branch)
{
    skill::ZuvBuffModel* row = BuffRow(buffMark, "BuffCuredMotion");
    if (row == nullptr)
        return;
    const StageLifecycle phase = row->GetStageActionLifecycle();
    const int32_t delay = row->StageActionDelay;
    branch->AddCmd(phase, AlterValueCmd::Create(delay, 0, battlerMark, Distance(oldHP, currHP), currHP, maxHP,
                                                HPWay(true)));
    // The bubble is filed whatever the amount, so a cure of 0 shows as 0, unlike in CuredMotion.
    branch->AddCmd(phase, BubbleCmd::Create(delay, 0, battlerMark, BubbleType::CURED, Text(cure)));
}

void BuffAlterMPMotion::Execute(Branch* branch)
{
    // The sign of the MP change is carried by add alone, as Distance gives the bare amount. No
    // bubble is filed here.
    if (skill::ZuvBuffModel* row = BuffRow(buffMark, "BuffAlterMPMotion"))
        branch->AddCmd(row->GetStageActionLifecycle(),
                       AlterValueCmd::Create(row->StageActionDelay, 0, battler, Distance(oldMP, currMP), currMP, maxMP,
                                             MPWay(add)));
}

void DropAwardByBuffMotion::Execute(Branch* branch)
{
    // Timed by the buff's action, like its harm, so the award and the harm of one buff fall in the
    // same phase at the same delay.
    if (skill::ZuvBuffModel* row = BuffRow(buffMark, "DropAwardByBuffMotion"))
        branch->AddCmd(row->GetStageActionLifecycle(),
                       battlestage::DropAwardCmd::Create(row->StageActionDelay, 0, targetMark, dropAwardList));
}

void RemoveEndMotion::Execute(Branch* branch)
{
    StageBattler* battler = StageCmd::FindBattler(branch->get_Battlefield(), battlerMark, "RemoveEndMotion");
    // Totems alone are taken off the stage here, at ROUND_END. For other fighter types this motion
    // files nothing, and a battler that isn't found ends the test before its type is read.
    if (battler != nullptr && battler->get_FighterType() == basal::domain::FighterType::TOTEM)
        branch->AddCmd(StageLifecycle::ROUND_END, battlestage::VanishCmd::Create(0, battlerMark));
}
}  // namespace vask::zuv::battle
