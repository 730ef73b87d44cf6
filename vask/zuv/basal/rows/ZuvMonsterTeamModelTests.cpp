// Monster teams from the fixture table: the last wave with monsters, the
// music's trigger waves, the texts converted when asked; and the formation
// snapshots the screens read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"

using namespace vask::zuv::module::fighter;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::Gender;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::battle::BattleType;
using vask::zuv::fighter::MonsterModel;
using vask::zuv::testing::DomainTestHost;

namespace
{
namespace L = LudraLiterals;

// gtest builds a new fixture for each test, so SetUp installs the owner and loads the tables anew
// before every body; the expectations below rest on the aliases those tables define.
class MonsterTeamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        vask::zuv::testing::LoadBattleConfig(host);
        // A null return counts as a failed load. A fatal assertion in SetUp also keeps gtest from
        // running the test body, so no test goes on to look up models after one.
        ASSERT_NE(DomainUtil::AddItemModelsByText<MonsterModel>(Kelto::Str(L::kMonsterTableName)), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvMonsterTeamModel>(Kelto::Str(L::kMonsterTeamTableName)), nullptr);
    }
    static ZuvMonsterTeamModel* Team(const char* alias)
    {
        return DomainUtil::GetModel<ZuvMonsterTeamModel>(Kelto::Str(alias));
    }
    // Builds the nested lists set_MonsterList takes, one text list per wave in the given order. No
    // waves gives an empty list rather than null, so the "no waves" case passes a real list with a
    // count of 0.
    static ZuvMonsterTeamModel::Waves* Waves(const std::vector<std::vector<std::string>>& waves)
    {
        auto* list = Kelto::New<ZuvMonsterTeamModel::Waves>();
        for (const auto& wave : waves)
        {
            auto* texts = Kelto::New<ZuvMonsterTeamModel::Texts>();
            for (const std::string& alias : wave)
                texts->Add(Kelto::Str(alias));
            list->Add(texts);
        }
        return list;
    }

    DomainTestHost host;
};
}  // namespace

TEST_F(MonsterTeamTest, TheLastWaveWithAMonsterGivesItsPositionsWithNullForTheEmptyOnes)
{
    // Marks a position without a monster. The marker keeps its place in the wave, so {e, crow, e}
    // answers with three items and the crow at index 1.
    const std::string e = L::kMonsterTeamEmptyPosition;
    MonsterModel* wolf = DomainUtil::GetModel<MonsterModel>(Kelto::Str("monster_wolf"));
    MonsterModel* crow = DomainUtil::GetModel<MonsterModel>(Kelto::Str("monster_crow"));
    struct Case
    {
        const char* what;
        std::vector<std::vector<std::string>> waves;
        Kelto::TracedVector<MonsterModel*> last;
    };
    // In the first case the third wave holds only markers, so the answer comes from the second,
    // whose markers come back as null: {null, crow, null}. With markers alone, or no waves, the
    // answer is an empty list, not one filled with nulls.
    const std::vector<Case> cases = {
        {"a later empty wave is passed over",
         {{"monster_wolf", "monster_bear"}, {e, "monster_crow", e}, {e, e}},
         {nullptr, crow, nullptr}},
        {"the last wave", {{"monster_crow"}, {"monster_wolf", e}}, {wolf, nullptr}},
        {"only empty positions", {{e}, {e, e}}, {}},
        {"no waves", {}, {}},
    };
    for (const Case& c : cases)
    {
        ZuvMonsterTeamModel* team = Kelto::New<ZuvMonsterTeamModel>();
        team->set_MonsterList(Waves(c.waves));
        ZuvMonsterTeamModel::Monsters* last = team->GetLastMonsterList();
        // Asserted before the items are read, so a list of the wrong length ends the test here
        // instead of being indexed past its end.
        ASSERT_EQ(last->get_Count(), static_cast<int32_t>(c.last.size())) << c.what;
        for (size_t i = 0; i < c.last.size(); ++i)
            EXPECT_EQ(last->get_Item(int32_t(i)), c.last[i]) << c.what << " " << i;
    }
    ZuvMonsterTeamModel* ford = Team("team_ford");
    EXPECT_EQ(ford->GetLastMonsterList()->get_Item(1), crow);
    EXPECT_EQ(Team("team_empty")->GetLastMonsterList()->get_Count(), 0);

    // The list is kept as a copy of what was set.
    ZuvMonsterTeamModel::Waves* waves = Waves({{"monster_wolf"}});
    ZuvMonsterTeamModel* team = Kelto::New<ZuvMonsterTeamModel>();
    team->set_MonsterList(waves);
    // The change is made in the inner text list, so a copy of the outer list alone would not keep
    // the wolf.
    waves->get_Item(0)->set_Item(0, Kelto::Str("monster_missing"));
    EXPECT_EQ(team->GetLastMonsterList()->get_Item(0), wolf);
    // Setting an unknown alias raises nothing; the exception comes from GetLastMonsterList, where
    // the text is looked up.
    team->set_MonsterList(Waves({{"monster_missing"}}));
    EXPECT_EQ(Kelto::testing::Raised([&] { team->GetLastMonsterList(); }).first, "ArgumentException");
}

TEST_F(MonsterTeamTest, TheTeamAnswersFromItsKeys)
{
    ZuvMonsterTeamModel* ford = Team("team_ford");
    EXPECT_TRUE(ford->HasBGMTrigger(2));
    EXPECT_TRUE(ford->HasBGMTrigger(3));
    EXPECT_FALSE(ford->HasBGMTrigger(1));
    // The repeated 2 is dropped, which leaves the waves 2 and 3.
    EXPECT_EQ(ford->get_BGMTriggerList()->get_Count(), 2);  // [2, 2, 3]
    // Two reads give two distinct list objects, so a result can't be matched by pointer with an
    // earlier one.
    EXPECT_NE(ford->get_BGMTriggerList(), ford->get_BGMTriggerList());
    EXPECT_EQ(ford->get_Name()->ToUTF8(), "Wolves at the ford");  // its text answers
    EXPECT_EQ(ford->get_ItemType(), vask::zuv::basal::domain::ZuvItemType::MONSTER_TEAM);
    EXPECT_EQ(ford->get_Gender(), Gender::MALE);
    EXPECT_EQ(ford->get_BattleType(), BattleType::NORMAL_CAMP);
    EXPECT_EQ(Team("team_empty")->get_BattleType(), BattleType::DRAMA);
    EXPECT_EQ(ford->get_Head(), 1081000001);
    EXPECT_EQ(ford->get_Level(), 5);
    EXPECT_EQ(ford->get_FormationBossTipList()->get_Item(1), 1);  // wave 2's
    EXPECT_EQ(ford->get_BattleTryCostNumList()->get_Item(0), 6);
    // The same getter succeeded above, so it converts the key's text at each call rather than
    // keeping its first answer. A text it can't convert raises at the read, not at the assignment.
    ford->BattleType = Kelto::Str("ARENA");
    EXPECT_EQ(Kelto::testing::Raised([&] { ford->get_BattleType(); }).first, "ArgumentException");
}

TEST_F(MonsterTeamTest, AFormationSnapshotKeepsItsOneListAndAFighterFindsItsRow)
{
    using vask::zuv::fighter::FighterFormation;
    using vask::zuv::fighter::FighterInfo;
    FighterFormation* formation = Kelto::New<FighterFormation>();
    FighterFormation::Fighters* list = formation->GetFighterList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->get_Count(), 0);
    EXPECT_EQ(formation->Totem, nullptr);

    FighterInfo* wolf = Kelto::New<FighterInfo>();
    wolf->ItemID = 1028000001;
    wolf->FighterQuality = FighterQuality::GREEN;
    formation->SetFighter(wolf);
    formation->SetFighter(wolf);  // no duplicate check
    EXPECT_EQ(formation->GetFighterList()->get_Count(), 2);
    // The model is found through ItemID and is the same object the alias lookup gives, so the
    // pointers can be compared.
    EXPECT_EQ(wolf->get_Model(), DomainUtil::GetModel<MonsterModel>(Kelto::Str("monster_wolf")));
    EXPECT_EQ(wolf->GetAvatarID(), nullptr);  // the wolf lists no avatar
    formation->ClearList();
    // ClearList empties the list in place: a holder of the earlier pointer sees a count of 0, and
    // the formation does not swap in a new list.
    EXPECT_EQ(formation->GetFighterList(), list);
    EXPECT_EQ(list->get_Count(), 0);

    FighterInfo* nobody = Kelto::New<FighterInfo>();
    // An ItemID with no row can be assigned; the exception comes only when the model is asked for.
    nobody->ItemID = 1028000999;
    EXPECT_EQ(Kelto::testing::Raised([&] { nobody->get_Model(); }).first, "ArgumentException");
}
