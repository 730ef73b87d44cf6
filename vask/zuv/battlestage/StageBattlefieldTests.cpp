// The stage's model of a battle from its description: teams, formations and
// battlers, waves, music, drop counters and events; and the stage battlers'
// skill choice and boss bars.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StagePointArea.h"

using Kelto::testing::RaisedClass;
using namespace vask::zuv::battlestage;
using namespace stagetest;
using vask::zuv::Zuv;
using vask::zuv::basal::Position;
using vask::zuv::battle::BattlerMark;
using vask::zuv::battle::Camp;

namespace StageBattlefieldTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Music as the stage asks for it, one line a track.
class Music : public System::Object, public vask::zuv::main::AudioManager
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::AudioManager>()))
public:
    // The flags become suffixes in a fixed order, so one string compare checks the track name and
    // both arguments at once, as in "bgm_plain replaceable loop".
    void PlayMusic(System::String* name, bool canReplaced, bool loop) override
    {
        played.push_back(name->ToUTF8() + (canReplaced ? " replaceable" : "") + (loop ? " loop" : ""));
    }
    // The other overrides only satisfy the interface: they record nothing, and the speed reads 1
    // whatever was set.
    void PlayAudio(System::String*, bool) override {}
    void PlayAudio(System::String*, int32_t, bool) override {}
    void StopCurrMusic() override {}
    void StopAllAudio() override {}
    void MuteMusic(bool) override {}
    void MuteAudio(bool) override {}
    bool get_IsMuteMusic() override { return false; }
    bool get_IsMuteAudio() override { return false; }
    float get_AudioSpeed() override { return 1; }
    void set_AudioSpeed(float) override {}
    void ResetAudioSpeed() override {}
    // In call order; a test that runs several cases has to clear it between them.
    std::vector<std::string> played;
};
}  // namespace StageBattlefieldTests
KELTO_DEFINE_NAMED(StageBattlefieldTests::Music, "Tests", "StageMusic")

namespace
{
// Shared ground for the tests: a loaded stage configuration, the battlefield under test, and one
// list that collects the raised events in order, so a test can check both which events came and
// how they followed one another.
class StageBattlefieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadStageConfig(host);
        // Fetched anew for each test because the set belongs to the current events context and not
        // to the process; the last test swaps that context.
        events = BattleStageEvents::get_Instance();
        // Every field event of the set, as "<event> <sender>".
        Watch(events->onBattlefieldLoaded);
        Watch(events->onBattleFinished);
        Watch(events->onWaitSelectSkillStart);
        Watch(events->onBattleCreated);
        Watch(events->onRoundStart);
        Watch(events->onRoundEnd);
        Watch(events->onWheelEnd);
        Watch(events->onBattleStart);
        Watch(events->onBattleEnd);
        Watch(events->onReadyToStartBattle);
        Watch(events->onWaveChanged);
        Watch(events->onWillRunToStandingPoint);
        // This event's sender is a battler and not the field, so it needs its own handler, which
        // records the battler's id in place of the " field" or " other" mark.
        events->onSkillSelected->Add(BattleStageEvents::BattlerEvent::Handler::FromLambda(
            [this](BattleStageEvents::BattlerEvent::Info* info) {
                raised.push_back("onSkillSelected " + std::to_string(info->Sender->get_ID()));
            }));
    }
    void TearDown() override
    {
        // The manager is static and would outlive the test, so the recording one from the music
        // test is taken out here.
        Zuv::AudioManager = nullptr;
        UnloadStageConfig();
    }
    // The handler reads the fixture's field when the event is raised, not when it is subscribed.
    // Make stores the field only after Create returns, so an event raised during creation would be
    // recorded as " other".
    void Watch(BattleStageEvents::FieldEvent* event)
    {
        event->Add(BattleStageEvents::FieldEvent::Handler::FromLambda([this](BattleStageEvents::FieldEvent::Info* info) {
            // Drops the first 18 characters, the length of "BattleStageEvents.", which leaves the
            // bare name the expectations use, such as onWaveChanged. A text shorter than that
            // would make substr throw.
            raised.push_back(info->Event->get_Type()->ToUTF8().substr(18) +
                             (static_cast<StageBattlefield*>(info->Sender) == field.Get() ? " field" : " other"));
        }));
    }
    // Keeps the newest battlefield in the fixture's handle, replacing the one before; senders are
    // compared with that newest one. A refused description gives null here, hence the ASSERT_NE
    // that follows the calls.
    StageBattlefield* Make(dto::BattlefieldDTO* dto)
    {
        field = Kelto::Handle<StageBattlefield>(StageBattlefield::Create(dto));
        return field.Get();
    }
    vask::zuv::testing::DomainTestHost host;
    Kelto::Handle<StageBattlefield> field;
    BattleStageEvents* events = nullptr;
    // Filled by the handlers from SetUp. One test also pushes "--" by hand to mark off phases.
    std::vector<std::string> raised;
};

// Keeps the list's order, so comparing the result checks order as well as membership.
std::vector<int32_t> IDs(BattlerList* list)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        ids.push_back(list->get_Item(i)->get_ID());
    return ids;
}
}  // namespace

TEST_F(StageBattlefieldTest, TheDescriptionBecomesTeamsFormationsAndBattlersWithTheTotemLast)
{
    // Effect depths start again with each battlefield.
    Effect::count = 7;
    StageBattlefield* f = Make(StandardField());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Effect::count, 0);
    EXPECT_EQ(f->get_BattlefieldID(), 77);
    // Attackers come first, then the defending formations in turn. The ids fit 10000 for ATTACK,
    // plus 100 for each formation index, plus the position index: 10001 is ATTACK, formation 0,
    // position 1, and 100 is in DEFEND formation 1.
    EXPECT_EQ(IDs(f->get_BattlerList()), (std::vector<int32_t>{10000, 10001, 0, 3, 4, 100}));
    // One attacking formation and two defending ones.
    EXPECT_EQ(f->get_FormationList()->get_Count(), 3);
    // One wave per defending formation, whatever the row's wave list holds.
    EXPECT_EQ(f->get_MaxWaveNum(), 2);
    EXPECT_EQ(f->get_CurrWaveNum(), 1);
    EXPECT_EQ(f->get_CurrRound(), 1);
    ASSERT_NE(f->get_SelfLord(), nullptr);
    EXPECT_EQ(f->get_SelfLord()->get_ID(), 10000);

    StageFormation* first = f->GetFormation(Camp::DEFEND, 0);
    // The totem is one more battler of its formation, after the others.
    EXPECT_EQ(IDs(first->GetBattlerList(nullptr)), (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(first->GetBattler(vask::zuv::battle::BattleUtil::Index2Position(3))->get_ID(), 3);
    // An empty cell is an ordinary answer for a formation: false from HasBattler and null from
    // GetBattler. A lookup by an unknown battler id, checked below with 5, throws instead.
    EXPECT_FALSE(first->HasBattler(Position::Get(2, 1)));
    EXPECT_EQ(first->GetBattler(Position::Get(2, 1)), nullptr);
    EXPECT_EQ(f->GetFormation(BattlerMark::Create(Camp::DEFEND, 1, 0)), f->GetFormation(1));
    EXPECT_EQ(f->GetBattler(BattlerMark::Create(Camp::ATTACK, 0, 1))->get_ID(), 10001);
    EXPECT_EQ(f->GetBattler(Camp::DEFEND, 0, 3)->get_Name()->ToUTF8(), "b3");
    EXPECT_EQ(RaisedClass([&] { f->GetBattler(5); }), "KeyNotFoundException");

    // Nothing stands until the teams bring their formations in.
    Camp camp = Camp::DEFEND;
    // The variable starts as DEFEND on purpose: finding ATTACK afterwards proves that the call
    // writes its output even when it returns false.
    EXPECT_FALSE(f->GetLastNextCamp(camp));
    EXPECT_EQ(camp, Camp::ATTACK);
    EXPECT_EQ(f->GetCurrFormation(Camp::ATTACK), nullptr);
    f->NextFormation(Camp::ATTACK);
    f->NextFormation(Camp::DEFEND);
    EXPECT_TRUE(f->GetLastNextCamp(camp));
    EXPECT_EQ(camp, Camp::DEFEND);
    // Battler 100 is missing because its formation is not the current one yet.
    EXPECT_EQ(IDs(f->GetCurrBattlerList(nullptr)), (std::vector<int32_t>{10000, 10001, 0, 3, 4}));
    EXPECT_TRUE(f->HasBattlerCurr(Camp::DEFEND, vask::zuv::battle::BattleUtil::Index2Position(3)));
    // The first defender that shows boss bars.
    EXPECT_TRUE(f->NeedShowBlood());
    EXPECT_EQ(f->GetBloodTarget()->get_ID(), 0);
    // The second advance moves DEFEND from formation 0 to formation 1. Battler 0, who showed the
    // bars, is no longer current, and battler 100 shows none.
    f->NextFormation(Camp::DEFEND);
    EXPECT_FALSE(f->NeedShowBlood());
    f->Dispose();
}

TEST_F(StageBattlefieldTest, WavesMoveTheAreaFromTheOriginByTheirOffsetAndStayAtTheLast)
{
    StageBattlefield* f = Make(StandardField());
    ASSERT_NE(f, nullptr);
    // Width 7: the origin's x is -(7 / 2) = -3; the first wave stands at +2.
    StagePointArea* area = f->get_PointArea();
    EXPECT_FLOAT_EQ(area->originalLocation.x, -3.0f);
    EXPECT_FLOAT_EQ(area->originalLocation.y, 1.0f);
    // The origin plus the first wave's offset, -3 + 2, already applied before the first NextWave.
    EXPECT_FLOAT_EQ(area->location.x, -1.0f);
    // Raised first so that the check after NextWave shows the flag being cleared, and not merely
    // never set.
    f->SetWaveReady();
    // The first call enters the row's first wave, so the number stays 1 and the area does not
    // move; only the second call reaches wave 2.
    f->NextWave();
    EXPECT_FALSE(f->get_WaveReady());
    EXPECT_EQ(f->get_CurrWaveNum(), 1);
    EXPECT_FLOAT_EQ(area->location.x, -1.0f);
    f->NextWave();
    EXPECT_EQ(f->get_CurrWaveNum(), 2);
    EXPECT_FLOAT_EQ(area->location.x, 9.0f);  // -3 + 12, not -1 + 12
    f->NextWave();
    // Again counted from the origin: -3 + 30.
    EXPECT_FLOAT_EQ(area->location.x, 27.0f);
    // Past the last: the wave stays, said once in the log.
    testlog::Clear();
    // The limit here is the row's three waves and not MaxWaveNum, which is 2 for this same
    // description.
    f->NextWave();
    EXPECT_EQ(f->get_CurrWaveNum(), 3);
    EXPECT_FLOAT_EQ(area->location.x, 27.0f);
    EXPECT_TRUE(testlog::Contains("has no wave 3"));
    // One event for each of the four NextWave calls, the refused one included.
    EXPECT_EQ(raised, (std::vector<std::string>(4, "onWaveChanged field")));

    // A negative width still halves toward zero.
    StageBattlefield* silent = Make(StandardField(3));
    ASSERT_NE(silent, nullptr);
    // With a width of -7, for instance, integer division gives -7 / 2 = -3 and so x = 3, where
    // rounding down would give 4.
    EXPECT_FLOAT_EQ(silent->get_PointArea()->originalLocation.x, 3.0f);
}

TEST_F(StageBattlefieldTest, OneTrackPlaysOnceTwoTakeTurnsAndNoneIsSilent)
{
    auto* music = Kelto::New<StageBattlefieldTests::Music>();
    Zuv::AudioManager = music;
    struct Case
    {
        int32_t profile;
        std::vector<std::string> played;
    };
    // Each case calls NextBGM three times. One track is started once and left looping, two tracks
    // wrap round as a, b, a, and an empty list never reaches the manager.
    const Case cases[] = {
        {1, {"bgm_plain replaceable loop"}},
        {2, {"bgm_pass_a replaceable loop", "bgm_pass_b replaceable loop", "bgm_pass_a replaceable loop"}},
        {3, {}},
    };
    for (const Case& c : cases)
    {
        // One recorder serves all the cases, so the tracks of the case before must go.
        music->played.clear();
        // A new battlefield for each case also starts the track index afresh.
        StageBattlefield* f = Make(StandardField(c.profile));
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 3; ++i)
            f->NextBGM();
        EXPECT_EQ(music->played, c.played) << c.profile;
    }
}

TEST_F(StageBattlefieldTest, GoodsCountOneCoinsTheirAmountAndOtherAwardsNothing)
{
    using vask::zuv::basal::domain::Award;
    using vask::zuv::basal::domain::ZuvItemType;
    StageBattlefield* f = Make(StandardField());
    ASSERT_NE(f, nullptr);
    auto award = [](ZuvItemType type, int32_t id, int32_t num) {
        auto* a = Kelto::New<Award>(id, num);
        a->set_ItemType(type);
        return a;
    };
    using R = vask::zuv::basal::domain::ResourcesType;
    // Resource awards name their kind through the resource rows.
    for (auto [id, alias] : {std::pair{R::COIN, "coin"}, std::pair{R::ENERGY, "energy"}})
    {
        // The award carries only an id; without these rows there would be nothing to tell coins
        // from energy.
        auto* row = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
        row->ItemID = static_cast<int32_t>(id);
        row->Alias = Kelto::Str(alias);
        vask::zuv::basal::domain::DomainUtil::get_ItemModelOwner()->AddModel(row);
    }
    f->AddDropAward(award(ZuvItemType::GOODS, 1001, 5));
    f->AddDropAward(award(ZuvItemType::RESOURCES, static_cast<int32_t>(R::COIN), 5));
    f->AddDropAward(award(ZuvItemType::RESOURCES, static_cast<int32_t>(R::ENERGY), 5));
    // All three awards have the amount 5, so the counters tell the rules apart: the goods add 1,
    // the coins add 5 and the energy adds to neither. The root was never loaded, so the model
    // counts without a screen.
    EXPECT_EQ(f->get_DropAwardGoodsNum(), 1);
    EXPECT_EQ(f->get_DropAwardCoinNum(), 5);
}

TEST_F(StageBattlefieldTest, EventOperationsStepTheModelAndRaiseTheirEventWithTheFieldAsSender)
{
    StageBattlefield* f = Make(StandardField());
    ASSERT_NE(f, nullptr);
    // Round start and round end work on the current formations' battlers, so both teams have to
    // bring one in before the events begin.
    f->NextFormation(Camp::ATTACK);
    f->NextFormation(Camp::DEFEND);
    f->OnLoaded();
    f->OnBattleCreated();
    f->OnReadyToStartBattle();
    f->OnBattleStart();
    f->OnRoundStart(4);
    EXPECT_EQ(f->get_CurrRound(), 4);
    // The round locks every current battler's choice.
    EXPECT_TRUE(f->GetBattler(3)->get_LockedSkill());
    // Battler 100 stands in the second defending formation, which is not current, so the round
    // leaves its choice open.
    EXPECT_FALSE(f->GetBattler(100)->get_LockedSkill());
    f->OnWheelEnd();
    f->WillRunToStandingPointCmd();
    f->OnWaitSelectSkillStart();
    // Separates the events of the round's end from those before it, so the order of the new
    // choices and onRoundEnd can be read off the list.
    raised.push_back("--");
    // At its end every battler but the player's lord chooses again at once.
    f->OnRoundEnd();
    // The player's lord is unlocked but left without a choice.
    EXPECT_EQ(f->get_SelfLord()->get_SelectedSkill(), nullptr);
    EXPECT_FALSE(f->get_SelfLord()->get_LockedSkill());
    ASSERT_NE(f->GetBattler(10001)->get_SelectedSkill(), nullptr);
    EXPECT_EQ(f->GetBattler(10001)->get_SelectedSkill()->get_ID(), kBlast);  // affordable, highest priority
    raised.push_back("--");
    f->OnBattleEnd();
    f->OnBattleFinish(Camp::ATTACK);
    EXPECT_EQ(f->get_Winner(), Camp::ATTACK);
    // The new choices come before onRoundEnd, so its listeners already find them made. Neither the
    // lord, 10000, nor the totem, 4, appears among them.
    EXPECT_EQ(raised, (std::vector<std::string>{
                          "onBattlefieldLoaded field", "onBattleCreated field", "onReadyToStartBattle field",
                          "onBattleStart field", "onRoundStart field", "onWheelEnd field",
                          "onWillRunToStandingPoint field", "onWaitSelectSkillStart field", "--",
                          "onSkillSelected 10001", "onSkillSelected 0", "onSkillSelected 3",
                          "onRoundEnd field", "--", "onBattleEnd field", "onBattleFinished field"}));
}

TEST_F(StageBattlefieldTest, ADescriptionTheConfigurationCannotStageIsLoggedAndGivesNone)
{
    struct Case
    {
        const char* what;
        dto::BattlefieldDTO* dto;
        const char* logged;
    };
    // The three descriptions fail at different points: a fighter id without a row, a repeated
    // camp, and a position the area has no place for. The last one surfaces as an exception's name
    // in the log, not as an exception thrown at the caller.
    const Case cases[] = {
        {"unknown fighter", Field(1, {Team(1, {Formation({Battler(1013999999, 2, 0, 10)})})}), "1013999999"},
        {"camp twice", Field(1, {Team(1, {}), Team(1, {})}), "two teams of camp 1"},
        {"no cell", Field(1, {Team(1, {Formation({Battler(kImp, 4, 7, 10)})})}), "KeyNotFoundException"},
    };
    for (const Case& c : cases)
    {
        // Without this, a message left by the case before could satisfy the checks.
        testlog::Clear();
        EXPECT_EQ(StageBattlefield::Create(c.dto), nullptr) << c.what;
        EXPECT_TRUE(testlog::Contains("The battle cannot be staged")) << c.what;
        EXPECT_TRUE(testlog::Contains(c.logged)) << c.what;
    }
    // An unknown row id takes the first row.
    StageBattlefield* f = Make(StandardField(42));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get_Model()->ID, 1);
}

TEST_F(StageBattlefieldTest, SkillsFollowTheRowWithUnlearntOnesLockedAndStatesByChoiceAndEnergy)
{
    // The general of three skills listing only blast.
    StageBattlefield* f =
        Make(Field(1, {Team(1, {Formation({Battler(kGeneral, 2, 0, 100, {{kBlast, 3}}, 40)})}), Team(0, {})}));
    ASSERT_NE(f, nullptr);
    StageBattler* b = f->GetBattler(10000);
    ASSERT_EQ(b->get_SkillList()->get_Count(), 3);
    StageSkill* strike = b->GetSkill(kStrike);
    StageSkill* blast = b->GetSkill(kBlast);
    StageSkill* mend = b->GetSkill(kMend);
    // The list follows the row's order, not the description's, which names only blast.
    EXPECT_EQ(b->get_SkillList()->get_Item(0), strike);
    EXPECT_EQ(strike->get_State(), StageSkillState::LOCKED);
    EXPECT_EQ(mend->get_State(), StageSkillState::LOCKED);
    EXPECT_EQ(mend->get_Level(), 0);
    EXPECT_EQ(blast->get_Level(), 3);
    // Unchosen: affordable by energy alone.
    EXPECT_EQ(blast->get_State(), StageSkillState::LACK_OF_MP);
    // Writing the energy directly does not refresh the skills' states; UpdateSkillState has to
    // follow.
    b->mp = 60;
    b->UpdateSkillState();
    EXPECT_EQ(blast->get_State(), StageSkillState::SELECTABLE);
    // No UpdateSkillState this time: locking alone must change the state that is read next,
    // although the energy still suffices.
    b->LockSkill();
    EXPECT_EQ(blast->get_State(), StageSkillState::NOT_SELECTABLE);

    // A locked skill cannot be chosen; nor an unaffordable one; both only logged.
    b->UnlockSkill();
    testlog::Clear();
    b->SelectSkill(true, kMend, false);
    // The states are not refreshed by hand after the drop to 40, so the refusal must not rely on
    // the caller having done so.
    b->mp = 40;
    b->SelectSkill(true, kBlast, false);
    EXPECT_EQ(b->get_SelectedSkill(), nullptr);
    EXPECT_TRUE(raised.empty());
    // An id the battler has no skill for is treated as a caller's mistake and throws, unlike the
    // two refusals above.
    EXPECT_EQ(RaisedClass([&] { b->SelectSkill(true, 1015999999, false); }), "ArgumentException");
    EXPECT_EQ(RaisedClass([&] { strike->GetLuaProxy(); }), "NotImplementedException");

    // Readable by code written for any item or skill, in this slot order.
    const auto& slots = Kelto::ClassOf<StageSkill>()->interfaces;
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], Kelto::ClassOf<vask::core::LuaAccessible>());
    EXPECT_EQ(slots[1], Kelto::ClassOf<vask::zuv::basal::domain::Item>());
    EXPECT_EQ(slots[2], Kelto::ClassOf<vask::zuv::fighter::Skill>());
    // The same object read through its interfaces must give the same id, level and row as the
    // direct calls.
    vask::zuv::basal::domain::Item* item = blast;
    EXPECT_EQ(item->get_ID(), kBlast);
    vask::zuv::fighter::Skill* skill = blast;
    EXPECT_EQ(skill->get_Level(), 3);
    EXPECT_EQ(skill->get_Model(), blast->get_Model());
}

TEST_F(StageBattlefieldTest, AnotherSkillsStateUnderAChoiceDependsOnEnergyAndTheChoiceShowsSelected)
{
    StageBattlefield* f = Make(Field(1, {Team(1, {Formation({Battler(kGeneral, 2, 0, 100,
                                                                     {{kStrike, 1}, {kBlast, 1}, {kMend, 1}}, 40)})}),
                                         Team(0, {})}));
    ASSERT_NE(f, nullptr);
    StageBattler* b = f->GetBattler(10000);
    // Strike is chosen (the first NORMAL skill), blast costs 50.
    b->SelectNormalSkill(false);
    ASSERT_EQ(b->get_SelectedSkill(), b->GetSkill(kStrike));
    EXPECT_TRUE(b->get_LockedSkill());
    EXPECT_EQ(raised, (std::vector<std::string>{"onSkillSelected 10000"}));
    // With 40 of the 50 needed, the lack of energy is shown in preference to the lock; at 60 only
    // the lock is left to show.
    EXPECT_EQ(b->GetSkill(kBlast)->get_State(), StageSkillState::LACK_OF_MP);
    b->mp = 60;
    b->UpdateSkillState();
    EXPECT_EQ(b->GetSkill(kBlast)->get_State(), StageSkillState::NOT_SELECTABLE);
    // The chosen one shows SELECTED even beyond its owner's energy.
    b->UseSkillStart(kBlast);
    b->mp = 10;
    b->UpdateSkillState();
    EXPECT_EQ(b->GetSkill(kBlast)->get_State(), StageSkillState::SELECTED);
    b->UseSkillEnd(kBlast);
    EXPECT_EQ(b->get_SelectedSkill(), nullptr);
    // Choosing while locked does nothing.
    b->SelectSkill(true, kStrike, false);
    EXPECT_EQ(b->get_SelectedSkill(), nullptr);
}

TEST_F(StageBattlefieldTest, BossBarsSplitTheHealthByThresholds)
{
    StageBattlefield* f = Make(StandardField());
    ASSERT_NE(f, nullptr);
    struct Case
    {
        // Thresholds as the description lists them, in no promised order.
        std::vector<int32_t> bloods;
        int32_t hp, maxHP;
        // Bars count from the top: index 0 is the highest one, emptied first, and maxNum - 1 the
        // last.
        int32_t index, maxNum;
        float pct;
    };
    // For 2500 against 1000, 2000 and 3000 the top bar spans 2000 to 3000, so it is (2500 - 2000)
    // / 1000 = 0.5 full. Health exactly on a threshold fills the bar below it: 1000 gives the last
    // bar at 1. With fewer than two thresholds the maximum health is the measure, 300 / 1200 =
    // 0.25, and a maximum of 0 gives 0 and no division by zero.
    const Case cases[] = {
        {{3000, 1000, 2000}, 2500, 3000, 0, 3, 0.5f},  // sorted first
        {{1000, 2000, 3000}, 500, 3000, 2, 3, 0.5f},   // the first bar borrows the second's span
        {{1000, 2000, 3000}, 1000, 3000, 2, 3, 1.0f},
        {{1000, 2000, 3000}, 3500, 3000, 0, 3, 1.0f},  // above the last: the top bar, full
        {{1000, 2000, 3000}, -20, 3000, 2, 3, 0.0f},
        {{}, 300, 1200, 0, 1, 0.25f},                  // no thresholds: one bar
        {{2000}, 3000, 1200, 0, 1, 1.0f},              // one threshold: one bar, clamped
        {{}, 5, 0, 0, 1, 0.0f},
    };
    for (const Case& c : cases)
    {
        // As the description gives them: sorted when made.
        auto* d = Battler(kBoss, 4, 0, c.hp, {{kStrike, 1}});
        auto* list = Kelto::New<System::Collections::Generic::List<int32_t>>();
        for (int32_t v : c.bloods)
            list->Add(v);
        d->set_bloods(list);
        d->set_maxHP(c.maxHP);
        StageBattler* made = StageBattler::Create(f, d, Camp::DEFEND, 0);
        // No case expects -1, so an output left unwritten fails the comparison.
        int32_t index = -1, maxNum = -1;
        float pct = -1;
        made->GetBloodInfo(index, maxNum, pct);
        EXPECT_EQ(index, c.index) << c.hp;
        EXPECT_EQ(maxNum, c.maxNum) << c.hp;
        EXPECT_FLOAT_EQ(pct, c.pct) << c.hp;
    }
}

TEST_F(StageBattlefieldTest, TheStagesSetHoldsItsNineteenEventsInOrderOncePerContext)
{
    std::vector<std::string> names;
    // The names come from the class's registered fields, so adding, removing, renaming or
    // reordering an event there changes this result.
    for (const Kelto::ScriptField* field : Kelto::ClassOf<BattleStageEvents>()->fields)
        names.push_back(field->name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "onStageCreated", "onBattlefieldLoaded", "onBattleFinished", "onStageClosed",
                         "onWaitSelectSkillStart", "onSkillSelected", "onUseSkillStart", "onUseSkillEnd",
                         "onBattleCreated", "onRoundStart", "onRoundEnd", "onWheelEnd", "onBattleStart",
                         "onBattleEnd", "onReadyToStartBattle", "onWaveChanged", "onWillRunToStandingPoint",
                         "onBattlePaused", "onBattleResumed"}));
    // The context's events keep the set; a new context has a new one.
    EXPECT_EQ(BattleStageEvents::get_Instance(), events);
    // Both ways to the set must lead to the same object, or listeners and raisers could end up on
    // different ones.
    EXPECT_EQ(Zuv::get_Events()->get_BattleStage(), static_cast<System::Object*>(events));
    // From here on the fixture's handlers sit on the old set and would hear nothing raised on the
    // new one, so the swap comes last.
    Zuv::events = Kelto::New<vask::zuv::ZuvEvents>();
    EXPECT_NE(BattleStageEvents::get_Instance(), events);
}
