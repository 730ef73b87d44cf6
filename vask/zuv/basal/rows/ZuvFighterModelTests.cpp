// Fighter rows from the fixture tables: the kinds, member names converted on
// load (an unknown one fails the table), avatars by quality, skill entries
// in priority order and the automatic skill choice, portraits, the growth
// rule through Lua, and the binary form of a row with its skill entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/basal/domain/DomainTestRows.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"

using namespace vask::zuv::fighter;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::FightAdept;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::basal::domain::Gender;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace FighterTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A skill row as the fighter row reads it.
class SkillRow : public SkillModel
{
    // The fields stand in for the skill table's columns, so SetUp can fill a row by hand, and the
    // overrides below only hand them out.
    KELTO_SCRIPT_CLASS(SkillModel)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(int32_t, CostMP);
    KELTO_MEMBER(bool, Passive);
    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    vask::zuv::basal::domain::ZuvItemType get_ItemType() override
    {
        return vask::zuv::basal::domain::ZuvItemType::SKILL;
    }
    // Name and description both answer with the alias, so a row needs no further texts.
    System::String* get_Name() override { return Alias; }
    System::String* get_Desc() override { return Alias; }
    int32_t get_CostMP() override { return CostMP; }
    bool get_Passive() override { return Passive; }
};
// A battler's skill: a level and a row.
class BattlerSkill : public System::Object
{
    // It carries no priority: SelectSkillInList has to take that from the fighter row's own entry
    // for the skill, found by the alias.
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(SkillModel*, model);
    int32_t get_Level() { return level; }
    SkillModel* get_Model() { return model; }
};
}  // namespace FighterTests
KELTO_DEFINE_NAMED(FighterTests::SkillRow, "Tests", "FighterSkillRow")
KELTO_DEFINE_NAMED(FighterTests::BattlerSkill, "Tests", "FighterBattlerSkill")

namespace
{
using FighterTests::BattlerSkill;
using FighterTests::SkillRow;
namespace L = LudraLiterals;

// Each test gets a new fixture with a new host, and SetUp loads every table again. Tests may
// therefore change rows, such as a row's avatar list or growth alias, without restoring them for
// the next one.
class FighterRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The owner is registered before any row exists, since the skill rows added at the end of
        // this method fetch it through DomainUtil.
        host.Register(Kelto::New<ItemModelOwner>());
        vask::zuv::testing::LoadBattleConfig(host);
        // The sink is static and outlives the fixture, so TearDown has to take this one out again.
        // Until then Lua's log lines are dropped.
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        // A table that fails to load answers null. ASSERT then leaves SetUp and the test's body is
        // skipped, so no test runs on half the tables, while TearDown still runs.
        ASSERT_NE(DomainUtil::AddItemModelsByText<GrowthModel>(Kelto::Str(L::kGrowthTableName)), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<GeneralModel>(Kelto::Str(L::kGeneralTableName)), nullptr) << Logged();
        ASSERT_NE(DomainUtil::AddItemModelsByText<LordModel>(Kelto::Str(L::kLordTableName)), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<TotemModel>(Kelto::Str(L::kTotemTableName)), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<MonsterModel>(Kelto::Str(L::kMonsterTableName)), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<DramaFighterModel>(Kelto::Str(L::kDramaFighterTableName)), nullptr);
        // The values are picked for the automatic choice: skill_storm is the one that a fighter
        // with 79 mp can't pay, skill_aura is the one passive skill, and skill_bite is registered
        // though general_hua has no entry for it.
        for (auto [id, alias, cost, passive] : std::vector<std::tuple<int32_t, const char*, int32_t, bool>>{
                 {1015000001, "skill_slash", 0, false},
                 {1015000002, "skill_storm", 80, false},
                 {1015000003, "skill_guard", 20, false},
                 {1015000004, "skill_attack", 0, false},
                 {1015000005, "skill_aura", 0, true},
                 {1015000006, "skill_bite", 0, false},
             })
        {
            SkillRow* row = Kelto::New<SkillRow>();
            row->ItemID = id;
            row->Alias = Kelto::Str(alias);
            row->CostMP = cost;
            row->Passive = passive;
            // Kept besides the registry so that Skill() can hand out the very row a test then
            // compares by pointer.
            skills.push_back(row);
            DomainUtil::get_ItemModelOwner()->AddModel(row);
        }
    }
    void TearDown() override { vask::core::LuaTable::SetLogSink(nullptr); }

    static std::string Logged()
    {
        std::string all;
        for (const std::string& line : testlog::Lines())
            all += line + "\n";
        return all;
    }
    // The default type serves the tests that read a row's fields or enum getters. An alias of no
    // row raises in the registry, so callers use the result without a null check.
    template <class T = ZuvFighterModel>
    static T* Row(const char* alias)
    {
        return DomainUtil::GetModel<T>(Kelto::Str(alias));
    }
    // Answers null for an alias that SetUp didn't add, and Battler would pass that null on as the
    // skill's model. A new skill in a test therefore has to go into SetUp's list first.
    SkillRow* Skill(const char* alias)
    {
        for (SkillRow* row : skills)
            if (row->Alias->ToUTF8() == alias)
                return row;
        return nullptr;
    }
    BattlerSkill* Battler(const char* alias, int32_t level)
    {
        BattlerSkill* skill = Kelto::New<BattlerSkill>();
        skill->level = level;
        skill->model = Skill(alias);
        return skill;
    }

    // Declared before the skills, so it is built before them and destroyed after them.
    DomainTestHost host;
    Kelto::TracedVector<SkillRow*> skills;  // the registry holds them
};
}  // namespace

TEST_F(FighterRowsTest, EachKindAnswersItsTypeAndMemberNamesAreConvertedOnLoad)
{
    // The fighter type and the item type are separate answers: drama_sage fights as a GENERAL but
    // keeps DRAMA_FIGHTER as its item type, so code that tells the tables apart can't rely on
    // get_Type.
    EXPECT_EQ(Row("lord_male")->get_Type(), FighterType::LORD);
    EXPECT_EQ(Row("general_hua")->get_Type(), FighterType::GENERAL);
    EXPECT_EQ(Row("totem_fire")->get_Type(), FighterType::TOTEM);
    EXPECT_EQ(Row("monster_wolf")->get_Type(), FighterType::MONSTER);
    EXPECT_EQ(Row("drama_sage")->get_Type(), FighterType::GENERAL);  // its own key
    EXPECT_EQ(Row("drama_sage")->get_ItemType(), vask::zuv::basal::domain::ZuvItemType::DRAMA_FIGHTER);
    // The id and the alias lead to the same object, not to two copies of the row.
    EXPECT_EQ(DomainUtil::GetModel<FighterModel>(1013000001), Row("general_hua"));

    ZuvFighterModel* hua = Row("general_hua");
    // GetGender and GetQuality answer the enum, while get_Gender and get_Quality further down
    // answer the text that is written out.
    EXPECT_EQ(hua->GetGender(), Gender::FEMALE);
    EXPECT_EQ(hua->get_Adept(), FightAdept::OUTPUT);
    EXPECT_EQ(hua->GetQuality(), FighterQuality::BLUE);
    EXPECT_EQ(hua->get_Gender()->ToUTF8(), "FEMALE");  // written back as the name
    EXPECT_EQ(hua->get_Quality()->ToUTF8(), "BLUE");
    EXPECT_EQ(Row("general_odd")->GetQuality(), FighterQuality::WHITE);  // absent: WHITE
    EXPECT_EQ(hua->get_InitStar(), 2);
    EXPECT_EQ(hua->get_Level(), 12);
    EXPECT_EQ(hua->get_SoulStoneAlias()->ToUTF8(), "soul_hua");
    // The text is read with the blanks around it and its case ignored, and an absent one counts as
    // false.
    EXPECT_TRUE(hua->IsShowBloods());  // " True "
    EXPECT_FALSE(Row("monster_wolf")->IsShowBloods());
    EXPECT_TRUE(Row("monster_bear")->IsShowBloods());
    EXPECT_FALSE(Row("monster_crow")->IsShowBloods());  // absent
    // The channels are plain numbers above 1, not fractions from 0 to 1.
    EXPECT_EQ(hua->GetFighterBgEffectColor().g, 128.0f);
    EXPECT_EQ(hua->GetFighterLightEffectColor().a, 40.0f);
}

TEST_F(FighterRowsTest, ABadNameOrAnIdOfNoKindFailsItsTableAndIsLogged)
{
    // These names are all valid, so in the last case only the id 1005000104 can be the cause of
    // the failure; the general rows of these tests have ids that start with 1013.
    const std::string row = R"("Gender": "MALE", "FightAdept": "ALL", "Quality": "GREEN")";
    struct Case
    {
        const char* what;
        std::string table;
    };
    // The other cases break one name each. Names are matched by case, so "male" fails where "MALE"
    // loads.
    const std::vector<Case> cases = {
        {"gender", R"({"ModelList":[{"ItemID":1013000101,"Alias":"x1","Gender":"male"}]})"},
        {"role", R"({"ModelList":[{"ItemID":1013000102,"Alias":"x2","FightAdept":"TANK"}]})"},
        {"quality", R"({"ModelList":[{"ItemID":1013000103,"Alias":"x3","Quality":"RED"}]})"},
        {"id prefix", R"({"ModelList":[{"ItemID":1005000104,"Alias":"x4",)" + row + "}]}"},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, or the exception logged by the one before would satisfy the check
        // below.
        testlog::Clear();
        host.AddTable("Bad", c.table);
        // The caller of a load sees only null; the exception is logged and doesn't leave the call.
        EXPECT_EQ(DomainUtil::AddItemModelsByText<GeneralModel>(Kelto::Str("Bad")), nullptr) << c.what;
        EXPECT_TRUE(testlog::Contains("ArgumentException")) << c.what << ": " << Logged();
    }
    // A word that is no boolean fails when asked.
    ZuvFighterModel* wolf = Row("monster_wolf");
    // The field is a text that is parsed at each question, so a bad word can be set without an
    // error and raises only in IsShowBloods. The names above differ: they are checked on load.
    wolf->ShowBloods = Kelto::Str("yes");
    EXPECT_EQ(Kelto::testing::Raised([&] { wolf->IsShowBloods(); }).first, "FormatException");
}

TEST_F(FighterRowsTest, EveryQualityTakesTheAvatarOfTheNearestListedOneBelowIt)
{
    ZuvFighterModel* hua = Row("general_hua");
    // Qualities count from 1; 0 is no quality, and GetFirstHeadOpenQuality uses it for a row
    // without portraits.
    for (int32_t q = 1; q <= vask::zuv::basal::domain::kFighterQualityCount; ++q)
    {
        System::String* avatar = hua->GetAvatarID(static_cast<FighterQuality>(q));
        // The row lists avatars for two qualities, PURPLE and ORANGE. A quality below PURPLE has
        // nothing to fall back on and gets null, one from PURPLE up to just before ORANGE gets the
        // first avatar, and ORANGE and everything after it gets the second.
        const char* expected = q < int32_t(FighterQuality::PURPLE)   ? nullptr
                               : q < int32_t(FighterQuality::ORANGE) ? "avatar_hua_a"
                                                                     : "avatar_hua_b";
        if (expected == nullptr)
            EXPECT_EQ(avatar, nullptr) << q;
        else
            EXPECT_EQ(Kelto::NotNull(avatar)->ToUTF8(), expected) << q;
    }
    // Two qualities with an avatar each make four texts, a name and then its avatar. The list
    // stays readable in that form beside the lookup that is built from it.
    EXPECT_EQ(hua->get_AvatarList()->get_Count(), 4);  // kept as given

    // An odd list: the name without an avatar is dropped, and the row named.
    ZuvFighterModel* odd = Row("general_odd");
    // The row's one avatar belongs to a quality above WHITE, so WHITE gets none while GOLD falls
    // back on it.
    EXPECT_EQ(odd->GetAvatarID(FighterQuality::WHITE), nullptr);
    EXPECT_EQ(odd->GetAvatarID(FighterQuality::GOLD)->ToUTF8(), "avatar_odd");
    testlog::Clear();
    auto* list = Kelto::New<FighterModel::Texts>();
    list->Add(Kelto::Str("BLUE"));
    // The setter builds the lookup at once, so the warning is in the log before any avatar is
    // asked for.
    odd->set_AvatarList(list);
    EXPECT_TRUE(testlog::Contains("general_odd")) << Logged();
    EXPECT_TRUE(testlog::Contains("BLUE")) << Logged();
    // The new list replaces the old lookup whole: avatar_odd, which GOLD had a moment ago, is
    // gone.
    EXPECT_EQ(odd->GetAvatarID(FighterQuality::GOLD), nullptr);
}

TEST_F(FighterRowsTest, SkillEntriesKeepPriorityOrderAndTheAutomaticChoiceTakesTheHighestAffordableOne)
{
    ZuvFighterModel* hua = Row("general_hua");
    // Entries are sorted by rising priority, so skill_storm with 9 comes last, and skill_slash and
    // skill_guard, which share 5, stay as the table has them.
    FighterModel::SkillInfos* infos = hua->GetSkillInfoList();
    std::vector<std::string> order;
    for (int32_t i = 0; i < infos->get_Count(); ++i)
        order.push_back(infos->get_Item(i)->Alias->ToUTF8());
    // Equal priorities keep the table's order.
    EXPECT_EQ(order, (std::vector<std::string>{"skill_attack", "skill_slash", "skill_guard", "skill_storm"}));
    // The model list runs parallel to the entries, index for index, and holds the registered rows
    // themselves.
    EXPECT_EQ(hua->GetSkillModelList()->get_Item(3), Skill("skill_storm"));
    EXPECT_EQ(infos->get_Item(3)->get_ItemID(), 1015000002);
    EXPECT_EQ(infos->get_Item(3)->get_Quality(), FighterQuality::BLUE);
    EXPECT_EQ(infos->get_Item(0)->UnlockQuality->ToUTF8(), "");  // absent: empty
    EXPECT_TRUE(hua->HasSkillInfo(Kelto::Str("skill_guard")));
    EXPECT_FALSE(hua->HasSkillInfo(Kelto::Str("skill_bite")));
    // A null alias is answered with false and doesn't raise.
    EXPECT_FALSE(hua->HasSkillInfo(nullptr));

    using Skills = System::Collections::Generic::List<BattlerSkill*>;
    struct Case
    {
        const char* what;
        Kelto::TracedVector<BattlerSkill*> skills;
        int32_t mp;
        int chosen;  // index into skills, -1 for none
    };
    // The priorities are those of general_hua's entries. A tie goes to the skill that comes first
    // in the list passed in, not in the row: skill_guard wins here although skill_slash stands
    // before it among the entries. With 79 mp skill_storm at 80 drops out and skill_slash at 0 is
    // taken, while with exactly 80 it can be paid.
    const std::vector<Case> cases = {
        {"9 beats 5", {Battler("skill_slash", 1), Battler("skill_storm", 1)}, 100, 1},
        {"a tie keeps the earlier", {Battler("skill_guard", 2), Battler("skill_slash", 1)}, 100, 0},
        {"level 0 never", {Battler("skill_slash", 1), Battler("skill_storm", 0)}, 100, 0},
        {"passive never", {Battler("skill_aura", 3)}, 100, -1},
        {"more than the mp never", {Battler("skill_slash", 1), Battler("skill_storm", 1)}, 79, 0},
        {"exactly the mp", {Battler("skill_storm", 1)}, 80, 0},
        {"an alias the row lacks never", {Battler("skill_bite", 1)}, 100, -1},
        {"none at all", {}, 100, -1},
    };
    for (const Case& c : cases)
    {
        auto* list = Kelto::New<Skills>();
        for (BattlerSkill* skill : c.skills)
            list->Add(skill);
        BattlerSkill* chosen = hua->SelectSkillInList(list, c.mp);
        // Compared by pointer: the choice has to be the battler's own skill object from the list,
        // not its model or a copy.
        EXPECT_EQ(chosen, c.chosen < 0 ? nullptr : c.skills[c.chosen]) << c.what;
    }
    // The type is spelled out because it can't be deduced from nullptr. A null list chooses
    // nothing, as an empty one does.
    EXPECT_EQ(hua->SelectSkillInList<BattlerSkill>(nullptr, 100), nullptr);
}

TEST_F(FighterRowsTest, PortraitsOpenAtTheirQualitiesAndListTheirRowsItemIDs)
{
    // The fixture loads no portrait items. The row knows its portraits by alias only, so these
    // have to be registered before their ids are asked for.
    for (auto [id, alias] : std::vector<std::pair<int32_t, const char*>>{
             {1081000001, "head_hua_1"}, {1081000002, "head_hua_2"}, {1081000003, "head_hua_3"}})
    {
        auto* head = Kelto::New<domainrows::ItemRow>();
        head->ItemID = id;
        head->Alias = Kelto::Str(alias);
        DomainUtil::get_ItemModelOwner()->AddModel(head);
    }
    ZuvFighterModel* hua = Row("general_hua");
    // The two lists go together by index: entry 0 opens head_hua_1 and head_hua_2 at PURPLE_1, and
    // entry 1 opens head_hua_3 at GOLD.
    FighterModel::Qualities* open = hua->GetHeadsOpenQualityList();
    ASSERT_EQ(open->get_Count(), 2);
    EXPECT_EQ(open->get_Item(1), FighterQuality::GOLD);
    EXPECT_EQ(hua->GetFirstHeadOpenQuality(), FighterQuality::PURPLE_1);
    FighterModel::NumberLists* ids = hua->GetHeadsItemIDList();
    ASSERT_EQ(ids->get_Count(), 2);
    EXPECT_EQ(ids->get_Item(0)->get_Count(), 2);
    EXPECT_EQ(ids->get_Item(0)->get_Item(1), 1081000002);
    EXPECT_EQ(ids->get_Item(1)->get_Item(0), 1081000003);
    EXPECT_EQ(hua->GetFirstHeadItemID(), 1081000001);

    ZuvFighterModel* wolf = Row("monster_wolf");
    // A row without portraits answers 0 for the single values and an empty list for the ids, so
    // callers can loop without a null check.
    EXPECT_EQ(wolf->GetFirstHeadItemID(), 0);
    EXPECT_EQ(static_cast<int32_t>(wolf->GetFirstHeadOpenQuality()), 0);
    EXPECT_EQ(wolf->GetHeadsItemIDList()->get_Count(), 0);
}

TEST_F(FighterRowsTest, RecruitCostsPairAliasesWithAmountsOnceAndSplitIntoGoodsAndResources)
{
    // The rows set nothing but an id and an alias, so the split into goods and resources further
    // down can rest on those alone.
    for (auto [id, alias] :
         std::vector<std::pair<int32_t, const char*>>{{1037000101, "soul_hua"}, {1010000001, "coin"}})
    {
        auto* row = Kelto::New<domainrows::ItemRow>();
        row->ItemID = id;
        row->Alias = Kelto::Str(alias);
        DomainUtil::get_ItemModelOwner()->AddModel(row);
    }
    auto* hua = DomainUtil::GetModel<FighterModel>(Kelto::Str("general_hua"));
    FighterModel::Demands* costs = hua->GetRecruitCosts();
    ASSERT_EQ(costs->get_Count(), 2);
    // Every caller gets the same list, so a change made to it by one would show up for the others.
    EXPECT_EQ(hua->GetRecruitCosts(), costs);  // built once
    EXPECT_EQ(costs->get_Item(0)->GetAlias()->ToUTF8(), "soul_hua");
    EXPECT_EQ(costs->get_Item(1)->GetExpectValue(), 5000);
    // The first goods and resource costs are the very objects of the shared list. Only the lists
    // made by filtering are new at each call.
    EXPECT_EQ(hua->GetFirstRecruitGoodsCost(), costs->get_Item(0));
    EXPECT_EQ(hua->GetFirstRecruitResCost(), costs->get_Item(1));
    EXPECT_EQ(hua->GetRecruitGoodsCosts()->get_Count(), 1);
    EXPECT_NE(hua->GetRecruitGoodsCosts(), hua->GetRecruitGoodsCosts());  // new lists

    // Fewer amounts than aliases pair up to the shorter, warned; no aliases give none.
    host.AddTable("ShortCosts", R"({"ModelList":[
        {"ItemID":1013000050,"Alias":"general_short","RecCostAliasList":["coin","soul_hua"],"RecCostNums":[70]},
        {"ItemID":1013000051,"Alias":"general_free"}]})");
    // general_short pairs coin with 70 and leaves soul_hua without an amount. That drops its only
    // goods cost, hence the null below, while the table itself still loads.
    ASSERT_NE(DomainUtil::AddItemModelsByText<GeneralModel>(Kelto::Str("ShortCosts")), nullptr) << Logged();
    // Costs are paired at the first question, not on load, so the log is cleared here and the
    // warning has to come from the call after it.
    testlog::Clear();
    auto* shortRow = DomainUtil::GetModel<FighterModel>(Kelto::Str("general_short"));
    ASSERT_EQ(shortRow->GetRecruitCosts()->get_Count(), 1);
    EXPECT_EQ(shortRow->GetFirstRecruitGoodsCost(), nullptr);
    EXPECT_TRUE(testlog::Contains("general_short")) << Logged();
    auto* freeRow = DomainUtil::GetModel<FighterModel>(Kelto::Str("general_free"));
    EXPECT_EQ(freeRow->GetRecruitCosts()->get_Count(), 0);
    EXPECT_EQ(freeRow->GetFirstRecruitResCost(), nullptr);
}

TEST_F(FighterRowsTest, GrowthRulesAnswerThroughTheRowsGrowthRow)
{
    ZuvFighterModel* hua = Row("general_hua");
    // The figures of growth_general fit 100 times the level squared: level 12 gives 14400, and
    // level 3 gives the 900 at the end of this test.
    EXPECT_EQ(hua->GetMaxExp(12), 14400);
    EXPECT_EQ(hua->GetTopLevel(20), 30);
    EXPECT_EQ(hua->GetGrowthModel(), DomainUtil::GetModel<GrowthModel>(Kelto::Str("growth_general")));
    // The value is 2 to the power of 32 plus 1, so a result cut to 32 bits anywhere between Lua
    // and the caller would read 1.
    EXPECT_EQ(Row("monster_wolf")->GetMaxExp(1), 4294967297);  // past 32 bits
    // An alias of no row raises at the lookup and keeps nothing.
    ZuvFighterModel* lord = Row("lord_male");
    lord->GrowthModelAlias = Kelto::Str("growth_missing");
    EXPECT_EQ(Kelto::testing::Raised([&] { lord->GetMaxExp(1); }).first, "ArgumentException");
    // Once the alias is put right the same row answers, which shows that the failed lookup left
    // nothing behind.
    lord->GrowthModelAlias = Kelto::Str("growth_general");
    EXPECT_EQ(lord->GetMaxExp(3), 900);
}

TEST_F(FighterRowsTest, TheBinaryFormCarriesEveryTaggedPropertyAndTheSkillEntries)
{
    // Checked columns and plain ones travel in column order (the colours,
    // of a class without a contract, are never written).
    EXPECT_EQ(vask::core::testing::MemberTags(ZuvFighterModel::KeltoStaticClass()), vask::core::testing::TagsUpTo(24));
    // Copied into a vector so that two rows are compared by their bytes and not by the addresses
    // of their arrays.
    auto bytesOf = [](ZuvFighterModel* row) {
        vask::core::ByteArray* bytes = row->Serialize()->ToByteArray();
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    };
    // The four rows come from the general, drama and totem tables, and general_odd adds one whose
    // quality is absent.
    for (const char* alias : {"general_hua", "drama_sage", "general_odd", "totem_fire"})
    {
        ZuvFighterModel* row = Row(alias);
        vask::core::ByteArray* bytes = row->Serialize()->ToByteArray();
        vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
        // Any kind reads the form: it is the base row's.
        auto* copy = Kelto::New<MonsterModel>();
        // Reading moves the window forward, so a count of 0 afterwards means that no byte was left
        // over.
        copy->Deserialize(window);
        EXPECT_EQ(window.count, 0) << alias;
        // Writing the copy again compares every carried column at once, including those not named
        // below.
        EXPECT_EQ(bytesOf(copy), bytesOf(row)) << alias;
        EXPECT_EQ(copy->get_ItemID(), row->get_ItemID()) << alias;
        // The copy is a MonsterModel in each case, yet drama_sage's copy still answers
        // DRAMA_FIGHTER. The item type therefore follows the data that was read and not the class
        // that read it.
        EXPECT_EQ(copy->get_ItemType(), row->get_ItemType()) << alias;
        EXPECT_EQ(copy->get_Gender()->ToUTF8(), row->get_Gender()->ToUTF8()) << alias;
        EXPECT_EQ(copy->get_FightAdept()->ToUTF8(), row->get_FightAdept()->ToUTF8()) << alias;
        EXPECT_EQ(copy->get_Quality()->ToUTF8(), row->get_Quality()->ToUTF8()) << alias;
        // The colours travel in JSON only.
        EXPECT_EQ(copy->FighterBgEffectColor, nullptr) << alias;
    }
    ZuvFighterModel* hua = Row("general_hua");
    vask::core::ByteArray* bytes = hua->Serialize()->ToByteArray();
    // A new window is needed for each read, since reading uses one up.
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    auto* copy = Kelto::New<GeneralModel>();
    copy->Deserialize(window);
    EXPECT_EQ(copy->Name->ToUTF8(), "Hua");
    EXPECT_EQ(copy->Desc->ToUTF8(), "A swordswoman");
    EXPECT_EQ(copy->GrowthModelAlias->ToUTF8(), "growth_general");
    EXPECT_EQ(copy->InitStar, 2);
    EXPECT_EQ(copy->AvatarHeight, 180);
    EXPECT_EQ(copy->RecCostNums->get_Item(1), 5000);
    EXPECT_EQ(copy->UpStarCostAliasList->get_Item(0)->ToUTF8(), "soul_hua");
    EXPECT_EQ(copy->EquipGroups->get_Item(0)->ToUTF8(), "equips_hua_white");
    EXPECT_EQ(copy->WareArmStore->ToUTF8(), "wares_hua");
    EXPECT_EQ(copy->HeadsOpenQualityList->get_Item(1)->ToUTF8(), "GOLD");
    EXPECT_EQ(copy->get_HeadsAliasList()->get_Item(1)->get_Item(0)->ToUTF8(), "head_hua_3");
    EXPECT_EQ(copy->Level, 12);
    EXPECT_TRUE(copy->IsShowBloods());
    EXPECT_EQ(copy->FighterAudioName->ToUTF8(), "voice_hua");
    EXPECT_EQ(copy->GetAvatarID(FighterQuality::ORANGE_2)->ToUTF8(), "avatar_hua_b");  // rebuilt by the setter
    ASSERT_EQ(copy->GetSkillInfoList()->get_Count(), 4);
    EXPECT_EQ(copy->GetSkillInfoList()->get_Item(3)->Alias->ToUTF8(), "skill_storm");
    EXPECT_EQ(copy->GetSkillInfoList()->get_Item(3)->UnlockQuality->ToUTF8(), "BLUE");
    EXPECT_TRUE(copy->HasSkillInfo(Kelto::Str("skill_guard")));
    // A window cut short is refused and left where it was.
    vask::core::ArraySegment shortWindow{bytes, 0, bytes->m_Length - 1};
    // One byte short is enough to raise. The offset checked next stays at 0, so a caller can read
    // again from the same place once the rest is there.
    EXPECT_EQ(Kelto::testing::Raised([&] { Kelto::New<GeneralModel>()->Deserialize(shortWindow); }).first,
              "ArgumentOutOfRangeException");
    EXPECT_EQ(shortWindow.offset, 0);
}

TEST_F(FighterRowsTest, AMonsterTeamPreviewsItsAwardsWithoutAmounts)
{
    // The team names its awards by alias, and these rows give the aliases the ids that are checked
    // below.
    for (auto [id, alias] :
         std::vector<std::pair<int32_t, const char*>>{{1037000101, "soul_hua"}, {1010000001, "coin"}})
    {
        auto* row = Kelto::New<domainrows::ItemRow>();
        row->ItemID = id;
        row->Alias = Kelto::Str(alias);
        DomainUtil::get_ItemModelOwner()->AddModel(row);
    }
    // SetUp leaves the team table out, so the one test that needs it loads it here.
    ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::module::fighter::ZuvMonsterTeamModel>(
                  Kelto::Str(L::kMonsterTeamTableName)),
              nullptr);
    auto* team = DomainUtil::GetModel<vask::zuv::module::fighter::MonsterTeamModel>(Kelto::Str("team_ford"));
    vask::zuv::module::fighter::MonsterTeamModel::Awards* awards = team->GetPreviewAwardList();
    ASSERT_EQ(awards->get_Count(), 2);
    // The awards follow the order of the aliases in the table, not that of the rows registered
    // above.
    EXPECT_EQ(awards->get_Item(0)->get_ItemID(), 1010000001);
    EXPECT_EQ(awards->get_Item(1)->get_ItemID(), 1037000101);
    EXPECT_EQ(awards->get_Item(1)->get_Num(), 0);
    EXPECT_NE(team->GetPreviewAwardList(), awards);
}

TEST_F(FighterRowsTest, StarAndQualityCostsComeFromTheKindsRule)
{
    // The cost functions of the rules name these items by alias, goods with ids from 1037 and the
    // resource with one from 1010.
    for (auto [id, alias] : std::vector<std::pair<int32_t, const char*>>{
             {1037000101, "soul_hua"}, {1010000001, "coin"}, {1037000103, "soul_fire"}, {1037000104, "ember"}})
    {
        auto* row = Kelto::New<domainrows::ItemRow>();
        row->ItemID = id;
        row->Alias = Kelto::Str(alias);
        DomainUtil::get_ItemModelOwner()->AddModel(row);
    }
    auto* hua = DomainUtil::GetModel<FighterModel>(Kelto::Str("general_hua"));
    FighterModel::Demands* costs = hua->GetUpStarCosts(3);
    ASSERT_EQ(costs->get_Count(), 2);
    EXPECT_EQ(costs->get_Item(0)->GetExpectValue(), 30);
    // Star costs keep an entry whose amount is 0, so the resource costs of star 3 still hold the
    // coin. Quality costs, further down, leave such an entry out.
    EXPECT_EQ(costs->get_Item(1)->GetExpectValue(), 0);  // kept at 0
    EXPECT_EQ(hua->GetUpStarGoodsCosts(3)->get_Count(), 1);
    EXPECT_EQ(hua->GetUpStarResCosts(3)->get_Item(0)->GetAlias()->ToUTF8(), "coin");
    // Null means that the kind has no such cost at all, while an empty list, as the totem gives
    // for BLUE, means that there is nothing to pay.
    EXPECT_EQ(hua->GetUpgradeQualityCosts(FighterQuality::GREEN), nullptr);  // only totems

    auto* fire = DomainUtil::GetModel<FighterModel>(Kelto::Str("totem_fire"));
    EXPECT_EQ(fire->GetUpStarCosts(4)->get_Item(0)->GetExpectValue(), 5);
    FighterModel::Demands* quality = fire->GetUpgradeQualityCosts(FighterQuality::GREEN);
    ASSERT_EQ(quality->get_Count(), 1);  // the coin's 0 is left out
    EXPECT_EQ(quality->get_Item(0)->GetAlias()->ToUTF8(), "ember");
    EXPECT_EQ(fire->GetUpgradeQualityCosts(FighterQuality::BLUE)->get_Count(), 0);

    auto* wolf = DomainUtil::GetModel<FighterModel>(Kelto::Str("monster_wolf"));
    EXPECT_EQ(wolf->GetUpStarCosts(1), nullptr);  // monsters have no rule
    // The filtered lists turn a missing rule into an empty list, so only callers of GetUpStarCosts
    // itself have to expect null.
    EXPECT_EQ(wolf->GetUpStarGoodsCosts(1)->get_Count(), 0);
    // A drama fighter has no star costs either, although its fighter type is GENERAL.
    EXPECT_EQ(DomainUtil::GetModel<FighterModel>(Kelto::Str("drama_sage"))->GetUpStarCosts(1), nullptr);
}
