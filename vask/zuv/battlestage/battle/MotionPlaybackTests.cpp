// What each motion files: its commands, phase by phase, as the playback log
// describes them, for the stage fixture's battle with both first formations
// on stage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageMotionText.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "vask/zuv/battle/skill/SkillShake.h"
#include "vask/zuv/battlestage/battle/BattleMotions.h"
#include "vask/zuv/battlestage/EffectCmds.h"
#include "vask/zuv/battlestage/Passage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageCmds.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StageLayers.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"

namespace motionplaybacktest
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using battle::BattlerMark;
using battle::Camp;
using skill::HitType;
using skill::StageLifecycle;
using Lines = std::vector<std::string>;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
}

struct Staged
{
    ScreenHarness* harness;
    Kelto::Handle<StageBattlefield> field;
    // Lord and general are attackers 0 and 1; boss, imp and totem are defenders 0, 1 and 2, each
    // read from its camp's current formation. Reordering the fixture's formations would swap who
    // these names stand for.
    BattlerMark lord, general, boss, imp, totem;
};

// The steps build on each other: the options go in at Prepare, the harness launches before a game
// object is made, and Zuv::Init runs before the root is handed to it. A run calls this first, then
// builds its DomainTestHost, then calls Stage.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    auto* root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
    return harness;
}

// The configuration is loaded before the battlefield is created. Both camps then step to their
// first formation, and after that GetCurrFormation gives the lists the marks are read from. The
// host belongs to the caller, so it outlives this call.
Staged Stage(ScreenHarness& harness, vask::zuv::testing::DomainTestHost& host)
{
    stagetest::LoadStageConfig(host);
    Staged staged{&harness, Kelto::Handle<StageBattlefield>(StageBattlefield::Create(stagetest::StandardField())), {},
                  {}, {}, {}, {}};
    StageBattlefield* field = staged.field.Get();
    field->NextFormation(Camp::ATTACK);
    field->NextFormation(Camp::DEFEND);
    BattlerList* attack = field->GetCurrFormation(Camp::ATTACK)->GetBattlerList(nullptr);
    BattlerList* defend = field->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr);
    staged.lord = StageCmd::MarkOf(attack->get_Item(0));
    staged.general = StageCmd::MarkOf(attack->get_Item(1));
    staged.boss = StageCmd::MarkOf(defend->get_Item(0));
    staged.imp = StageCmd::MarkOf(defend->get_Item(1));
    staged.totem = StageCmd::MarkOf(defend->get_Item(2));
    return staged;
}

// "<phase> <command>" for every filed command, phase by phase.
Lines Filed(Branch* branch)
{
    Lines lines;
    // Phases go from 1 to 12, and one without a command list is skipped. Lines are therefore
    // sorted by phase first and by filing order within a phase. A command's delay plays no part:
    // the hurt test lists a vanish at 800 ms ahead of a bubble at 500 ms.
    for (int32_t p = 1; p <= 12; ++p)
        if (Branch::CmdList* cmds = branch->CmdsOf(static_cast<StageLifecycle>(p)))
            for (int32_t i = 0; i < cmds->get_Count(); ++i)
                lines.push_back(util::Enums::GetName(static_cast<StageLifecycle>(p))->ToUTF8() + " " +
                                cmds->get_Item(i)->Describe()->ToUTF8());
    return lines;
}

Lines Play(StageBattlefield* field, std::initializer_list<battle::BattleMotion*> motions)
{
    // A new branch for each call keeps one motion's commands out of the next one's list. The
    // battlefield is shared, though, so a change a run makes to a skill row or a setting shows in
    // later calls.
    Kelto::Handle<Branch> branch(Branch::Create(field));
    for (battle::BattleMotion* motion : motions)
        motion->Execute(branch.Get());
    return Filed(branch.Get());
}

std::string Id(BattlerMark mark)
{
    return std::to_string(mark.get_BattlerID());
}

// Compares whole lists, so a missing, extra or reordered line fails just like a wrong one. Both
// lists are printed only on a mismatch, while the check goes to the harness in either case.
void Expect(ScreenHarness& harness, const Lines& actual, const Lines& expected, const char* what)
{
    if (actual != expected)
    {
        std::fprintf(stderr, "%s:\n  filed:\n", what);
        for (const std::string& line : actual)
            std::fprintf(stderr, "    %s\n", line.c_str());
        std::fprintf(stderr, "  expected:\n");
        for (const std::string& line : expected)
            std::fprintf(stderr, "    %s\n", line.c_str());
    }
    harness.Check(actual == expected, what);
}

battle::MarkList* Marks(std::initializer_list<BattlerMark> marks)
{
    auto* list = Kelto::New<battle::MarkList>();
    for (BattlerMark mark : marks)
        list->Add(mark);
    return list;
}

// Hands out the model by pointer, so edits through it reach the motions played later. The battler
// must be on stage and own the skill, as no step of the chain is checked for null.
skill::ZuvSkillModel* SkillRow(StageBattlefield* field, BattlerMark owner, int64_t skillID)
{
    return field->GetBattler(owner.get_BattlerID())->GetSkill(skillID)->get_Model();
}

// The checks depend on their order. The plain strike is played before the run edits any row; then
// the blast gets a shake and fx_strike is marked as shown once, and last the strike's own row is
// changed. A new check that wants the fixture's rows as loaded belongs before these edits.
int RunSkillUse()
{
    ScreenHarness& launched = Launch();
    vask::zuv::testing::DomainTestHost host;
    Staged s = Stage(launched, host);
    ScreenHarness& harness = *s.harness;
    StageBattlefield* field = s.field.Get();
    const basal::Position aim = s.boss.get_Position();
    const std::string lord = Id(s.lord), boss = Id(s.boss), imp = Id(s.imp), totem = Id(s.totem);
    const std::string strikeID = " skill=" + std::to_string(stagetest::kStrike);
    const std::string blastID = " skill=" + std::to_string(stagetest::kBlast);

    // The strike: the wheel's stagger, the run out and back, the attack
    // trigger and one effect per target.
    battle::SkillUseMotion::actionInterval = 250;
    // The last argument is the actor's number in the wheel, counted from 1, and the wait is
    // (number - 1) x interval: 0 x 250 = 0 ms here and 2 x 250 = 500 ms for the third actor below.
    // The interval is static, so the value set above holds for the rest of the run.
    const Lines first = Play(field, {battle::SkillUseMotion::Create(stagetest::kStrike, s.lord, aim, Marks({s.boss}), 1)});
    // The effect's four slots are the releaser, the target, the target before it and the target
    // after it, with a dash for an empty slot. The boss is the single target, so both neighbours
    // are dashes.
    Expect(harness, first,
           {"ACTION_START TimeoutCmd delay=0 timeout=0",
            "SKILL_RELEASE_START UseSkillStartCmd mark=" + lord + strikeID,
            "MOVE_TO_RELEASE_POINT_START MoveAvatarCmd delay=0 timeout=0 mark=" + lord + " to (-0.51, 0.81) in 0.15 s",
            "ATTACK_START TriggerAvatarCmd delay=0 timeout=200 mark=" + lord + " ATTACK_1",
            "ATTACK_START ShowBattlerEffectCmd delay=0 timeout=300 effect=fx_strike on " + lord + "," + boss + ",-,-",
            "MOVE_BACK_START MoveAvatarCmd delay=0 timeout=0 mark=" + lord + " to (-1.51, 0.81) in 0.03 s",
            "SKILL_RELEASE_END UseSkillEndCmd mark=" + lord + strikeID},
           "a strike: stagger 0, out and back, the trigger, its effect");
    const Lines third = Play(field, {battle::SkillUseMotion::Create(stagetest::kStrike, s.lord, aim, Marks({}), 3)});
    harness.Check(third.front() == "ACTION_START TimeoutCmd delay=500 timeout=0", "the third actor waits 2 x 250 ms");
    harness.Check(third.size() == 6, "no targets: no effects, the rest all the same");

    // What the run out asked of the stage, as a script asks it: the release
    // point for the skill and its releaser, and the layers an effect hangs
    // on by its mount point for a battler or an effect's anchor.
    StageBattler* lordOnStage = field->GetBattler(s.lord.get_BattlerID());
    StageSkill* strikeSkill = lordOnStage->GetSkill(stagetest::kStrike);
    const skill::SkillReleasePosType runs = strikeSkill->get_Model()->GetReleasePosType();
    const LudraEngine::Vector2 point = SkillReleasePosTypes::GetPoint(runs, field, strikeSkill, aim, lordOnStage);
    // The log gives the point with two decimals, so the check allows 0.005, half of the last
    // digit, instead of asking for equality.
    harness.Check(std::abs(point.x + 0.51f) < 0.005f && std::abs(point.y - 0.81f) < 0.005f,
                  "the release point is the one the strike ran to");
    // SELF yields exactly (0, 0), so plain equality works here. The zero stands for no point
    // rather than a place to run to, which fits the blast below: it files no move command.
    const LudraEngine::Vector2 self =
        SkillReleasePosTypes::GetPoint(skill::SkillReleasePosType::SELF, field, strikeSkill, aim, lordOnStage);
    harness.Check(self.x == 0.0f && self.y == 0.0f, "a skill released in place has no point");
    const basal::Position place = lordOnStage->get_StagePosition();
    BattlerEffectTarget* anchor = BattlerEffectTarget::Create(field, lordOnStage, skill::TargetPosType::TARGET);
    using skill::EffectMountPoint;
    // The two mount points tied to one avatar follow the battler's standing place, whether the
    // battler is given directly or through an anchor on it. The two for all avatars map to fixed
    // layers.
    harness.Check(EffectMountPoints::ToStageLayer(EffectMountPoint::BEHIND_AVATAR, lordOnStage) ==
                          StageLayers::GetBehindAvatarLayer(place) &&
                      EffectMountPoints::ToStageLayer(EffectMountPoint::IN_FRONT_OF_AVATAR, anchor) ==
                          StageLayers::GetFrontAvatarLayer(place) &&
                      EffectMountPoints::ToStageLayer(EffectMountPoint::BEHIND_ALL_AVATAR, anchor) ==
                          StageLayer::BEHIND_ALL_AVATAR &&
                      EffectMountPoints::ToStageLayer(EffectMountPoint::IN_FRONT_OF_ALL_AVATAR, lordOnStage) ==
                          StageLayer::IN_FRONT_OF_ALL_AVATAR,
                  "an effect's layer by its mount point, for a battler and for an anchor");

    // The general's blast (level 2): a unique skill released where it
    // stands, two effects a target of which one shows once, and a shake a
    // target.
    skill::ZuvSkillModel* blast = SkillRow(field, s.general, stagetest::kBlast);
    // The ID 7 ties three things together: the shake model, its key in ShakeModelMap and the entry
    // in ShakeInfoList. The model gives the phase, as text, and the number of shakes, while the
    // entry gives the delay. That makes the expected line ATTACK_END with delay=120 and shakes=3.
    Kelto::Handle<skill::ZuvSkillShakeModel> shake(Kelto::New<skill::ZuvSkillShakeModel>());
    shake->ID = 7;
    shake->set_Lifecycle(Kelto::Str("ATTACK_END"));
    shake->NumberOfShakes = 3;
    blast->ShakeModelMap = Kelto::New<skill::SkillShakeMap>();
    blast->ShakeModelMap->set_Item(7, shake.Get());
    blast->ShakeInfoList = Kelto::New<skill::ZuvSkillModel::ShakeInfos>();
    auto* entry = Kelto::New<skill::SkillShakeInfo>();
    entry->ID = 7;
    entry->MaxLevel = 10;
    entry->Delay = 120;
    blast->ShakeInfoList->Add(entry);
    basal::domain::DomainUtil::GD<skill::EffectModelOwner>()->GetEffectModel(Kelto::Str("fx_strike"))->IsOnce = true;
    const std::string general = Id(s.general);
    // Three targets with two effects would make six effect lines; fx_strike shows with the first
    // target alone, which leaves 3 + 1 = 4. They are filed target by target, so fx_strike on the
    // boss stands between the boss's fx_blast and the imp's.
    const Lines unique = Play(
        field, {battle::SkillUseMotion::Create(stagetest::kBlast, s.general, aim, Marks({s.boss, s.imp, s.totem}), 1)});
    const std::string blastFx = "ATTACK_START ShowBattlerEffectCmd delay=250 timeout=600 effect=fx_blast on " + general;
    const std::string shook = "ATTACK_END ShakeCameraCmd delay=120 timeout=0 shakes=3";
    // The closing scale undoes the opening one: 1 / 1.3 = 0.769231. The two factors have to change
    // together, or the general would not return to its size. The imp, as the middle target, has
    // both neighbour slots filled: the boss before it and the totem after it.
    Expect(harness, unique,
           {"ACTION_START TimeoutCmd delay=0 timeout=0",
            "SKILL_RELEASE_START UseSkillStartCmd mark=" + general + blastID,
            "SKILL_RELEASE_START ShowUniqueSkillCmd delay=0 timeout=0 mark=" + general + blastID,
            "SKILL_RELEASE_START ScaleAvatarCmd delay=0 timeout=500 mark=" + general + " x1.3",
            "ATTACK_START TriggerAvatarCmd delay=0 timeout=200 mark=" + general + " ATTACK_2",
            blastFx + "," + boss + ",-," + imp,
            "ATTACK_START ShowBattlerEffectCmd delay=0 timeout=300 effect=fx_strike on " + general + "," + boss + ",-," + imp,
            blastFx + "," + imp + "," + boss + "," + totem, blastFx + "," + totem + "," + imp + ",-", shook, shook, shook,
            "SKILL_RELEASE_END UseSkillEndCmd mark=" + general + blastID,
            "SKILL_RELEASE_END ScaleAvatarCmd delay=0 timeout=100 mark=" + general + " x0.769231"},
           "a unique skill: its cut-in and zoom, four effects, a shake a target");

    // A pluviose skill without an attack state: its release effect on the
    // releaser, no trigger.
    skill::ZuvSkillModel* strike = SkillRow(field, s.lord, stagetest::kStrike);
    strike->Pluviose = true;
    strike->set_AttackState(0);
    const Lines pluviose = Play(field, {battle::SkillUseMotion::Create(stagetest::kStrike, s.lord, aim, Marks({}), 1)});
    Expect(harness, Lines(pluviose.begin(), pluviose.begin() + 3),
           {"ACTION_START TimeoutCmd delay=0 timeout=0", "SKILL_RELEASE_START UseSkillStartCmd mark=" + lord + strikeID,
            "SKILL_RELEASE_START ShowBattlerEffectCmd delay=0 timeout=300 effect=500301 on " + lord + ",-,-,-"},
           "a pluviose release");
    // The count equals that of the strike without targets: the release effect adds a line and the
    // missing trigger takes one away, 6 + 1 - 1 = 6. The first three lines have already shown the
    // effect, so a trigger would make it seven.
    harness.Check(pluviose.size() == 6, "and no trigger");
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The three figures at the end of a health or energy change are the new value, the maximum and the
// value before. A cure of 70 with 400, 500 and 330 goes from 330 to 400 and files HP_UP 70 of 500.
int RunValues()
{
    ScreenHarness& launched = Launch();
    vask::zuv::testing::DomainTestHost host;
    Staged s = Stage(launched, host);
    ScreenHarness& harness = *s.harness;
    StageBattlefield* field = s.field.Get();
    const std::string lord = Id(s.lord), boss = Id(s.boss), imp = Id(s.imp);
    using battle::InjuredType;
    const int64_t strike = stagetest::kStrike;

    // The strike's third attack lands 200 + 2 x 150 ms in; a kill vanishes
    // 300 ms later.
    const std::string at = "ATTACK_START ";
    const std::string hurt = " delay=500 timeout=0 mark=" + boss;
    // The bar drops by 60, from 60 to 0, while the bubble says 40: the bar follows the health
    // figures, the bubble the damage argument. The hit flags are combined bitwise, which is why
    // one hurt shows both CRIT and BLOCK.
    Expect(harness,
           Play(field, {battle::SkillHurtMotion::Create(strike, 40, 25, InjuredType::SHIELD, s.lord, s.boss, 0, 3000, 60,
                                                        static_cast<HitType>(1 | 2 | 4), 3, 3)}),
           {at + "TriggerAvatarCmd" + hurt + " HURT", at + "AvatarColorCmd" + hurt + " (0.909804, 0.701961, 0.611765, 1) frames=5",
            at + "AlterValueCmd" + hurt + " HP_DOWN 60 of 3000", at + "BubbleCmd" + hurt + " CRIT \"40\"",
            at + "VanishCmd delay=800 timeout=0 mark=" + boss, at + "BubbleCmd" + hurt + " BLOCK",
            at + "BubbleCmd" + hurt + " SHIELD \"25\"",
            at + "ShowBattlerEffectCmd delay=500 timeout=0 effect=500300 on " + lord + "," + boss + ",-,-"},
           "a critical blocked kill on a shield");
    const std::string first = " delay=200 timeout=0 mark=" + imp;
    // The health is 0 here as well, but it was 0 before too, so nothing is lost and no vanish is
    // filed. The first attack lands at 200 ms with no interval added. The absorbed 30 still gets
    // its bubble, under IMMUNE instead of SHIELD.
    Expect(harness,
           Play(field, {battle::SkillHurtMotion::Create(strike, 0, 30, InjuredType::IMM, s.lord, s.imp, 0, 500, 0,
                                                        HitType::BLOCK, 1, 1)}),
           {at + "TriggerAvatarCmd" + first + " HURT", at + "AvatarColorCmd" + first + " (0.909804, 0.701961, 0.611765, 1) frames=5",
            at + "AlterValueCmd" + first + " HP_DOWN 0 of 500", at + "BubbleCmd" + first + " IMMUNE \"30\"",
            at + "ShowBattlerEffectCmd delay=200 timeout=0 effect=500300 on " + lord + "," + imp + ",-,-"},
           "nothing absorbed shows no damage and no vanish; immune shows no block");

    // Misses alone bubble; cures, energy and removals by their tables.
    struct Case
    {
        battle::BattleMotion* motion;
        Lines filed;
        const char* what;
    };
    // A hit, even a critical or blocked one, files nothing here, as the hurt motion above brings
    // those bubbles itself. The second attack's miss shows at 200 + 150 = 350 ms. A skill's cure
    // bubbles with its attack but moves the bar at ATTACK_END, and the last flag of AlterMPMotion
    // decides whether a bubble is filed. The final case caps the attack number at 16: 200 + 15 x
    // 150 = 2450 ms, where 40 would give 200 + 39 x 150 = 6050 ms.
    const Case cases[] = {
        {battle::SkillHitMotion::Create(strike, s.lord, s.imp, HitType::AVOID, 2, 2),
         {at + "BubbleCmd delay=350 timeout=0 mark=" + imp + " AVOID"}, "a miss"},
        {battle::SkillHitMotion::Create(strike, s.lord, s.imp, HitType::HIT, 1, 1), {}, "a hit"},
        {battle::SkillHitMotion::Create(strike, s.lord, s.imp, HitType::CRIT, 1, 1), {}, "a critical hit"},
        {battle::SkillHitMotion::Create(strike, s.lord, s.imp, HitType::BLOCK, 1, 1), {}, "a blocked hit"},
        {battle::SkillCuredMotion::Create(strike, 70, s.lord, s.imp, 400, 500, 330, 1, 1),
         {at + "BubbleCmd delay=200 timeout=0 mark=" + imp + " CURED \"70\"",
          "ATTACK_END AlterValueCmd delay=0 timeout=0 mark=" + imp + " HP_UP 70 of 500"},
         "a skill's cure"},
        {battle::CuredMotion::Create(0, s.imp, 400, 500, 400), {}, "a cure of 0"},
        {battle::CuredMotion::Create(20, s.imp, 420, 500, 400),
         {"ROUND_END AlterValueCmd delay=0 timeout=0 mark=" + imp + " HP_UP 20 of 500",
          "ROUND_END BubbleCmd delay=0 timeout=0 mark=" + imp + " CURED \"20\""},
         "a round's cure"},
        {battle::AlterMPMotion::Create(s.lord, 30, 50, 100, 20, true, true),
         {at + "AlterValueCmd delay=0 timeout=0 mark=" + lord + " MP_UP 30 of 100",
          "ROUND_END BubbleCmd delay=0 timeout=0 mark=" + lord + " ADDMP \"30\""},
         "a wave's energy"},
        {battle::AlterMPMotion::Create(s.lord, 30, 50, 100, 20, true, false),
         {at + "AlterValueCmd delay=0 timeout=0 mark=" + lord + " MP_UP 30 of 100"}, "a round's energy"},
        {battle::SkillAlterMPMotion::Create(s.lord, 50, 10, 100, 60, false),
         {"ATTACK_END AlterValueCmd delay=0 timeout=0 mark=" + lord + " MP_DOWN 50 of 100"}, "a skill's cost"},
        {battle::RemoveEndMotion::Create(s.imp), {}, "a removed monster"},
        {battle::RemoveEndMotion::Create(s.totem),
         {"ROUND_END VanishCmd delay=0 timeout=0 mark=" + Id(s.totem)}, "a removed totem"},
        {battle::DropAwardBySkillMotion::Create(Kelto::New<battle::DropAwardList>(), s.lord, s.imp, strike,
                                                HitType::HIT, 1, 1),
         {at + "DropAwardCmd delay=200 timeout=0 mark=" + imp + " drops=0"}, "a drop"},
        // The recorder counts far fewer attacks; more are shown as the 16th.
        {battle::SkillHitMotion::Create(strike, s.lord, s.imp, HitType::AVOID, 40, 40),
         {at + "BubbleCmd delay=2450 timeout=0 mark=" + imp + " AVOID"}, "attacks past 16"},
    };
    // Each motion is played on a branch of its own, so a case that expects no lines really proves
    // that its motion files nothing.
    for (const Case& c : cases)
        Expect(harness, Play(field, {c.motion}), c.filed, c.what);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// Buff motions take their phase and delay from the buff's row: its work
// (adding, then the removal a phase later) and its action (values, drops).
int RunBuffs()
{
    ScreenHarness& launched = Launch();
    vask::zuv::testing::DomainTestHost host;
    Staged s = Stage(launched, host);
    ScreenHarness& harness = *s.harness;
    StageBattlefield* field = s.field.Get();
    const std::string lord = Id(s.lord), boss = Id(s.boss), imp = Id(s.imp);
    using battle::BuffMark;
    // The arguments are the buff's ID in battle, the skill, the buff row, the releaser and the
    // target. The ward's row has a delay of 30 ms and a hold of 400 ms for its work, and a delay
    // of 120 ms for its action; the glow's row works at the round's end and has no action phase.
    const BuffMark ward = BuffMark::Create(5, stagetest::kStrike, stagetest::kWard, s.lord.get_BattlerID(),
                                           s.boss.get_BattlerID());
    const BuffMark glow = BuffMark::Create(6, stagetest::kStrike, stagetest::kGlow, s.lord.get_BattlerID(),
                                           s.imp.get_BattlerID());
    const std::string wardText = " buff=5 item=" + std::to_string(stagetest::kWard) + " on=" + boss;
    const std::string glowText = " buff=6 item=" + std::to_string(stagetest::kGlow) + " on=" + imp;
    const std::string acted = "ATTACK_END ", later = " delay=120 timeout=0 mark=";
    struct Case
    {
        battle::BattleMotion* motion;
        Lines filed;
        const char* what;
    };
    // Removal goes one phase on from the work: ATTACK_START leads to ATTACK_END, while ROUND_END,
    // the last phase, stays. A kill does the same from the action phase, ATTACK_END to
    // MOVE_BACK_START, and has delay 0 there instead of the extra time a skill's kill adds. A harm
    // of 0 leaves out the bubble and the vanish even though the health is 0.
    const Case cases[] = {
        {battle::BuffWorkMotion::Create(ward), {"ATTACK_START AddBuffCmd delay=30 timeout=400" + wardText},
         "a buff is added in its work phase after its delay, held its time-out"},
        {battle::BuffRemoveMotion::Create(ward), {"ATTACK_END RemoveBuffCmd delay=0 timeout=0" + wardText},
         "and removed a phase later"},
        {battle::BuffWorkMotion::Create(glow), {"ROUND_END AddBuffCmd delay=0 timeout=0" + glowText},
         "a buff shown at the round's end"},
        {battle::BuffRemoveMotion::Create(glow), {"ROUND_END RemoveBuffCmd delay=0 timeout=0" + glowText},
         "is removed there too: no phase follows"},
        {battle::BuffHurtMotion::Create(ward, 40, s.boss, 0, 3000, 40),
         {acted + "AlterValueCmd" + later + boss + " HP_DOWN 40 of 3000",
          acted + "BubbleCmd" + later + boss + " INJURED \"40\"",
          "MOVE_BACK_START VanishCmd delay=0 timeout=0 mark=" + boss},
         "a buff's kill vanishes a phase after its harm"},
        {battle::BuffHurtMotion::Create(ward, 0, s.boss, 0, 3000, 0),
         {acted + "AlterValueCmd" + later + boss + " HP_DOWN 0 of 3000"}, "a harm of 0: the bar only"},
        {battle::BuffCuredMotion::Create(25, ward, s.imp, 425, 500, 400),
         {acted + "AlterValueCmd" + later + imp + " HP_UP 25 of 500", acted + "BubbleCmd" + later + imp + " CURED \"25\""},
         "a buff's cure"},
        {battle::BuffAlterMPMotion::Create(ward, s.lord, 20, 30, 100, 50, false),
         {acted + "AlterValueCmd" + later + lord + " MP_DOWN 20 of 100"}, "a buff's energy drain"},
        {battle::BuffAlterMPMotion::Create(glow, s.lord, 20, 70, 100, 50, true),
         {"ACTION_START AlterValueCmd delay=0 timeout=0 mark=" + lord + " MP_UP 20 of 100"},
         "a row without an action phase acts at the action's start"},
        {battle::DropAwardByBuffMotion::Create(Kelto::New<battle::DropAwardList>(), s.imp, ward),
         {acted + "DropAwardCmd" + later + imp + " drops=0"}, "a buff's drop"},
        {battle::BuffWorkMotion::Create(BuffMark::Create(7, stagetest::kStrike, 1016999999, s.lord.get_BattlerID(),
                                                         s.boss.get_BattlerID())),
         {}, "a row the registry lacks files nothing"},
    };
    for (const Case& c : cases)
        Expect(harness, Play(field, {c.motion}), c.filed, c.what);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

int RunStructure()
{
    ScreenHarness& launched = Launch();
    vask::zuv::testing::DomainTestHost host;
    Staged s = Stage(launched, host);
    ScreenHarness& harness = *s.harness;
    StageBattlefield* field = s.field.Get();
    auto camps = [](std::initializer_list<Camp> list) {
        auto* campList = Kelto::New<battle::CampList>();
        for (Camp camp : list)
            campList->Add(camp);
        return campList;
    };
    struct Case
    {
        battle::BattleMotion* motion;
        Lines filed;
        const char* what;
    };
    const std::string run = " RunToStandingPointCmd delay=0 timeout=0 mark=";
    // BattleNextMotion takes the camps that come, the boss tip flag and the wave number. A tip
    // before the run pushes the rest one phase on: the ready command stands at
    // MOVE_TO_RELEASE_POINT_START in wave 1 and at MOVE_TO_RELEASE_POINT_END in wave 2. If a
    // single camp comes, the battlers of the other camp run, one command each, and the ready waits
    // until ATTACK_END. With the boss tip, that phase hides the tip and the ready goes to
    // MOVE_BACK_START.
    const Case cases[] = {
        {battle::BattleCreateMotion::Create(),
         {"ROUND_START LoadBattlefieldCmd", "ACTION_START CreateBattleCmd"}, "the load before the creation"},
        {battle::BattleStartMotion::Create(1), {"ROUND_START StartBattleCmd"}, "the start"},
        {battle::BattleEndMotion::Create(), {"ROUND_START HideAvatarUICmd delay=0 timeout=0"}, "the end"},
        {battle::BattleFinishMotion::Create(Camp::ATTACK), {"ROUND_END FinishCmd winner=ATTACK"}, "the finish"},
        {battle::RoundStartMotion::Create(3), {"ROUND_START StartRoundCmd round=3"}, "a round's start"},
        {battle::RoundEndMotion::Create(true), {"ROUND_END EndRoundCmd battleEnd"}, "the last round's end"},
        {battle::WheelEndMotion::Create(), {"ACTION_END EndWheelCmd"}, "a wheel's end without a pause"},
        {battle::PassageEndMotion::Create(), {}, "a passage's end"},
        {battle::WheelStartMotion::Create(), {}, "a wheel's start"},
        {battle::SkillEndMotion::Create(stagetest::kStrike, s.lord), {}, "a skill's end"},
        {battle::BattleNextMotion::Create(camps({Camp::ATTACK, Camp::DEFEND}), false, 1),
         {"ROUND_START NextWaveCmd", "ACTION_START NextFormationCmd ATTACK", "ACTION_START NextFormationCmd DEFEND",
          "SKILL_RELEASE_START WillRunToStandingPointCmd", "MOVE_TO_RELEASE_POINT_START ReadyToStartBattleCmd",
          "MOVE_TO_RELEASE_POINT_END ShowBattleStartTipCmd"},
         "the first wave: no tip before the ready, the start tip after"},
        {battle::BattleNextMotion::Create(camps({Camp::ATTACK, Camp::DEFEND}), false, 2),
         {"ROUND_START NextWaveCmd", "ACTION_START NextFormationCmd ATTACK", "ACTION_START NextFormationCmd DEFEND",
          "SKILL_RELEASE_START ShowBattleNextTipCmd show", "MOVE_TO_RELEASE_POINT_START WillRunToStandingPointCmd",
          "MOVE_TO_RELEASE_POINT_END ReadyToStartBattleCmd"},
         "a later wave: the next tip in phase 3"},
        {battle::BattleNextMotion::Create(camps({Camp::DEFEND}), true, 2),
         {"ROUND_START NextWaveCmd", "ACTION_START NextFormationCmd DEFEND", "SKILL_RELEASE_START ShowBattleBossTipCmd show",
          "MOVE_TO_RELEASE_POINT_START WillRunToStandingPointCmd",
          "MOVE_TO_RELEASE_POINT_END" + run + Id(s.lord) + " in 1.5 s",
          "MOVE_TO_RELEASE_POINT_END" + run + Id(s.general) + " in 1.5 s", "ATTACK_END ShowBattleBossTipCmd hide",
          "MOVE_BACK_START ReadyToStartBattleCmd"},
         "only the enemy comes: the attackers run, the boss tip around it"},
        {battle::BattleNextMotion::Create(camps({Camp::ATTACK}), false, 2),
         {"ROUND_START NextWaveCmd", "ACTION_START NextFormationCmd ATTACK", "SKILL_RELEASE_START ShowBattleNextTipCmd show",
          "MOVE_TO_RELEASE_POINT_START WillRunToStandingPointCmd",
          "MOVE_TO_RELEASE_POINT_END" + run + Id(s.boss) + " in 1.5 s",
          "MOVE_TO_RELEASE_POINT_END" + run + Id(s.imp) + " in 1.5 s",
          "MOVE_TO_RELEASE_POINT_END" + run + Id(s.totem) + " in 1.5 s", "ATTACK_END ReadyToStartBattleCmd"},
         "only the attackers come: the defenders run"},
    };
    for (const Case& c : cases)
        Expect(harness, Play(field, {c.motion}), c.filed, c.what);
    // This has to follow the table, whose wheel end expects no pause. The text 800 becomes the
    // time-out of an extra command in the same phase, filed after EndWheelCmd; its delay stays 0.
    Zuv::GetPValue()->SetText(Kelto::Str(LudraLiterals::kStageWheelEndPauseKey), Kelto::Str("800"));
    Expect(harness, Play(field, {battle::WheelEndMotion::Create()}),
           {"ACTION_END EndWheelCmd", "ACTION_END TimeoutCmd delay=0 timeout=800"}, "a wheel's end with its pause");
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// Fixture text reads in the recorder's form and names the line it cannot
// read.
int RunFixtureText()
{
    ScreenHarness& launched = Launch();
    vask::zuv::testing::DomainTestHost host;
    Staged s = Stage(launched, host);
    ScreenHarness& harness = *s.harness;
    Kelto::Handle<stagetest::MotionObjects> motions(Kelto::New<stagetest::MotionObjects>());
    std::string error;
    // Comment lines and blank lines yield no motion, and the number at the start of a line is
    // optional: two of the four motions carry one. A list stands in brackets with spaces between
    // its items.
    harness.Check(stagetest::ReadMotions("# a comment\n\n7 ROUND_START round=2\n"
                                         "8 SKILL_USE skillID=1015100001 releaser=10000 aimPosition=1,1 "
                                         "targetList=[0 3] actionNum=2\n"
                                         "BATTLE_NEXT nextFormationList=[0] isNeedShowBossTip=1 waveIndex=2\n"
                                         "BUFF_WORK buffMark=5/1015100001/1016100001/10000/3\n",
                                         s.field.Get(), motions.Get(), error) &&
                      motions->get_Count() == 4,
                  error.c_str());
    // Item 1 is the second motion of the text, as they are kept in reading order. The null test
    // goes first so that a wrong kind fails the check instead of crashing. Battler 3 in the text
    // is the fixture's imp.
    auto* use = dynamic_cast<battle::SkillUseMotion*>(motions->get_Item(1));
    harness.Check(use != nullptr && use->targetList->get_Count() == 2 && use->targetList->get_Item(1) == s.imp &&
                      use->actionNum == 2,
                  "a skill use with its two targets");
    auto* work = dynamic_cast<battle::BuffWorkMotion*>(motions->get_Item(3));
    harness.Check(work != nullptr && work->buffMark.battleBuffID == 5 && work->buffMark.itemID == stagetest::kWard &&
                      work->buffMark.releaserID == 10000 && work->buffMark.buffTargetID == 3,
                  "a buff's work with its mark");
    struct Case
    {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"ROUND_START round=1\nROUND_BEGIN round=2\n", "line 2: unknown motion kind ROUND_BEGIN"},
                   Case{"\nROUND_START rounds=2\n", "line 2: ROUND_START has no field rounds"},
                   Case{"ROUND_START round=two\n", "line 1: bad value 'two' of round"},
                   Case{"ACTION_START battler=999\n", "line 1: no battler 999 for battler"},
                   Case{"ACTION_START\n", "line 1: no battler"},
                   Case{"ROUND_START round=1 round=2\n", "line 1: ROUND_START names round twice"},
                   Case{"SKILL_USE targetList=0 releaser=10000\n", "line 1: bad value '0' of targetList"},
                   Case{"BUFF_REMOVE buffMark=5/1/2/10000\n", "line 1: bad value '5/1/2/10000' of buffMark"},
                   Case{"BUFF_REMOVE buffMark=5/1/2/10000/999\n", "line 1: no battler 999 for buffMark"},
                   Case{"BUFF_REMOVE buffMark=5/1/2/10000/3\n", "line 1: no buff row 2 for buffMark"}})
    {
        // A new list for each text lets the count of 0 speak for this text alone. It also shows
        // that a read is all or nothing: the first text has a valid line before the bad one, and
        // still no motion is left in the list.
        Kelto::Handle<stagetest::MotionObjects> none(Kelto::New<stagetest::MotionObjects>());
        std::string why;
        const bool read = stagetest::ReadMotions(c.text, s.field.Get(), none.Get(), why);
        if (read || why != c.error)
            std::fprintf(stderr, "read '%s': %s\n", c.text, why.c_str());
        harness.Check(!read && why == c.error && none->get_Count() == 0, c.error);
    }
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// Each run launches the harness anew and may change static values and rows, so each test gives its
// run a process of its own. std::exit passes on what Finish returned, and 0 is the code for a
// pass.
TEST(MotionPlayback, ASkillUseFilesItsReleaseStaggerMovesAttackEffectsAndShakes)
{
    // The threadsafe style starts the test binary again for the child instead of only forking, so
    // the run doesn't inherit the parent's state. It must be set before EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSkillUse()), ::testing::ExitedWithCode(0), "");
}

TEST(MotionPlayback, HitsHurtsCuresAndEnergyLandWithTheirAttackOrPhase)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunValues()), ::testing::ExitedWithCode(0), "");
}

TEST(MotionPlayback, BuffMotionsFileInTheirRowsWorkOrActionPhaseAfterItsDelay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBuffs()), ::testing::ExitedWithCode(0), "");
}

TEST(MotionPlayback, TheBattlesStructureFilesItsProgressCommandsPhaseByPhase)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunStructure()), ::testing::ExitedWithCode(0), "");
}

TEST(MotionPlayback, FixtureTextReadsInTheRecordersFormAndNamesTheLineItCannotRead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunFixtureText()), ::testing::ExitedWithCode(0), "");
}
}  // namespace motionplaybacktest
