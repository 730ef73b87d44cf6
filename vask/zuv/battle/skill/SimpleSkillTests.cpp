// A fighter's skill outside battle: its row's texts by level, whether it is
// listed, the coin cost among its upgrade costs and the upgrade hint, and
// the Lua access it refuses.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"

using namespace vask::zuv::skill;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
namespace L = LudraLiterals;

// Loads the real buff and skill tables into a fresh item owner before each test. An ASSERT that
// fails in SetUp ends it at once, and gtest then skips the test body, so no test runs on
// half-loaded tables.
class SimpleSkillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The owner comes first: the table loads and the AddModel calls below put their rows into
        // it.
        host.Register(Kelto::New<ItemModelOwner>());
        vask::zuv::testing::LoadBattleConfig(host);
        // Buffs go in before skills, the order SkillConfig keeps, because the skill rows' packs
        // look their buff rows up.
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvBuffModel>(Kelto::Str(L::kBuffTableName)), nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvSkillModel>(Kelto::Str(L::kSkillTableName)), nullptr);
        // The goods that the upgrade costs demand are not skill or buff rows, so the two loads
        // above do not bring them; each gets a minimal row with an id and an alias.
        for (auto [id, alias] : std::vector<std::pair<int32_t, const char*>>{{1010000002, "coin"}, {1037000102, "scroll"}})
        {
            auto* row = Kelto::New<battletest::FakeSkillRow>();
            row->itemID = id;
            row->alias = Kelto::Str(alias);
            DomainUtil::get_ItemModelOwner()->AddModel(row);
        }
    }
    // Sets only the id and the level, the two fields the tested members read; Quality and Abilitys
    // keep their defaults.
    static SimpleSkill* Skill(int32_t itemID, int32_t level)
    {
        auto* skill = Kelto::New<SimpleSkill>();
        skill->ItemID = itemID;
        skill->Level = level;
        return skill;
    }
    // Copies the list into standard strings, so that EXPECT_EQ compares the texts by content and
    // prints them on failure.
    static std::vector<std::string> Texts(SimpleSkill::Texts* texts)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < texts->get_Count(); ++i)
            out.push_back(texts->get_Item(i)->ToUTF8());
        return out;
    }

    // gtest builds a new fixture for each test, so the host and what is registered in it do not
    // carry over to the next one.
    DomainTestHost host;
};
}  // namespace

TEST_F(SimpleSkillTest, TheCoinCostAmongGoodsAndTheHintAboveLevelZero)
{
    // With the scroll listed first, finding the coin shows that the search goes on past a demand
    // that does not match.
    SimpleSkill* focus = Skill(1015000004, 1);  // costs: scroll, then coin
    EXPECT_EQ(focus->get_ID(), int64_t{1015000004});
    EXPECT_EQ(focus->get_ItemType(), vask::zuv::basal::domain::ZuvItemType::SKILL);
    EXPECT_FALSE(focus->get_Passive());
    ASSERT_NE(focus->get_UpgradeCoinCost(), nullptr);
    EXPECT_EQ(focus->get_UpgradeCoinCost()->GetAlias()->ToUTF8(), "coin");
    EXPECT_TRUE(focus->get_HasTips());  // 0 coins, payable with none
    EXPECT_FALSE(Skill(1015000004, 2)->get_HasTips());  // 50 coins, none held
    EXPECT_FALSE(Skill(1015000004, 0)->get_HasTips());  // payable, but level 0
    EXPECT_TRUE(focus->get_Showed());
    EXPECT_FALSE(Skill(1015000003, 1)->get_Showed());  // a normal attack
    EXPECT_EQ(Skill(1015000002, 1)->get_UpgradeCoinCost(), nullptr);  // no costs

    EXPECT_EQ(Texts(focus->get_BubbleDesc()), (std::vector<std::string>{"calm"}));
    // Level 5 of the same row has the bubble text "sharp,sharper", so this covers the comma split,
    // while level 1 above covers the text without one.
    EXPECT_EQ(Texts(Skill(1015000004, 5)->get_BubbleDesc()), (std::vector<std::string>{"sharp", "sharper"}));
    EXPECT_EQ(focus->get_Name()->ToUTF8(), "Focus");
    EXPECT_EQ(focus->get_Desc()->ToUTF8(), "Steady");
    // The level is passed through to the row: level 3 of this skill asks for 15.
    EXPECT_EQ(Skill(1015000001, 3)->GetSatisfyLevel(), 15);

    // Raised gives a pair whose first part is the name of the exception thrown.
    EXPECT_EQ(Kelto::testing::Raised([&] { focus->GetByLuaIndex(Kelto::Str("level")); }).first, "NotImplementedException");
    EXPECT_EQ(Kelto::testing::Raised([&] { focus->GetLuaProxy(); }).first, "NotImplementedException");

    // Read as any item and any skill, as code written for battle skills reads it.
    System::Object* object = focus;
    // The casts start from a plain Object, so they succeed only if the class really derives from
    // each interface, and the calls below go through the virtual overrides.
    auto* item = dynamic_cast<vask::zuv::basal::domain::Item*>(object);
    auto* skill = dynamic_cast<vask::zuv::fighter::Skill*>(object);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(item->get_ItemID(), 1015000004);
    EXPECT_EQ(item->get_ID(), int64_t{1015000004});
    EXPECT_EQ(item->get_ItemType(), vask::zuv::basal::domain::ZuvItemType::SKILL);
    EXPECT_EQ(skill->get_Level(), 1);
    // Compares pointers: repeated lookups of one id must give the same row object, not a copy.
    EXPECT_EQ(skill->get_Model(), focus->get_Model());
    EXPECT_FALSE(skill->get_Passive());
    EXPECT_NE(dynamic_cast<vask::core::LuaAccessible*>(object), nullptr);
    // An id without a row fails in the lookup itself, before Name is read.
    EXPECT_EQ(Kelto::testing::Raised([&] { Skill(1015000999, 1)->get_Name(); }).first, "ArgumentException");
}
