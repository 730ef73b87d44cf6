// The expedition's level rows: the pass awards with the coin rule's first
// amount fixed at the first request, the challenge rows' awards, the open
// time's text and the module's domain phase over the two tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/expedition/ExpeditionConfig.h"
#include "vask/zuv/expedition/ExpeditionModels.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"

using namespace vask::zuv::expedition;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::testing::DomainTestHost;
namespace L = LudraLiterals;

namespace
{
// The first row has a coin rule in the fixture's script and two amounts. The second has neither
// amounts nor a rule, for the empty cases.
constexpr const char* kLevels = R"({"ModelList":[{"ItemID":1074000001,"Alias":"exp_1","Name":"Ford","PosX":120,"PosY":-40,)"
                                R"("GainAwardAliasList":["coin","gem"],"GainAwardNumList":[10,20]},)"
                                R"({"ItemID":1074000002,"Alias":"exp_2","Name":"Pass","GainAwardAliasList":["coin"]}]})";
// The first amount, 7, has to come out unchanged, since challenge rows ask no coin rule.
constexpr const char* kChallenges = R"({"ModelList":[{"ItemID":1072000001,"Alias":"myst_1","Name":"Mist",)"
                                    R"("GainAwardAliasList":["coin","gem"],"GainAwardNumList":[7,8]}]})";

// Flattens awards to alias and amount pairs in list order, so one comparison checks the order, the
// names and the numbers.
std::vector<std::pair<std::string, int32_t>> Amounts(System::Collections::Generic::List<vask::zuv::basal::domain::Award*>* awards)
{
    std::vector<std::pair<std::string, int32_t>> amounts;
    for (int32_t i = 0; i < awards->get_Count(); ++i)
        amounts.emplace_back(awards->get_Item(i)->get_Alias()->ToUTF8(), awards->get_Item(i)->get_Num());
    return amounts;
}

// Sets up the two resource rows the aliases name, both level tables as JSON and a Lua class with
// one coin rule. The tables are only offered to the host here; a test has to run LoadDomains
// before it can look up a level row.
class ExpeditionModelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vask::zuv::testing::TestClock::Install();
        // The registry is kept so that a test can fetch a row directly by its id, without a level
        // info.
        registry = host.Register(Kelto::New<ItemModelOwner>());
        for (auto [id, alias] : {std::pair{1010000001, "gem"}, std::pair{1010000002, "coin"}})
        {
            auto* row = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
            row->ItemID = id;
            row->Alias = Kelto::Str(alias);
            registry->AddModel(row);
        }
        host.AddTable(L::kExpeditionLevelsTableName, kLevels);
        host.AddTable(L::kExpeditionChallangeLevelsTableName, kChallenges);
        const std::string name = L::kExpeditionCoinRulesClass;
        // The constructor returns a table that falls back to the class, so the rule is found on
        // the instance. It is declared with a colon and therefore takes the instance first and the
        // level second. At level 30 it returns 30 + 25 = 55.
        vask::core::LuaClass::AddSrc(
            Kelto::Str(name), Kelto::Str(name + " = {}\nfunction " + name + "." + L::kLuaConstructor +
                                         "(cls) return setmetatable({}, {__index = cls}) end\nfunction " + name + ":" +
                                         L::kExpeditionCoinPrefix + "1074000001(level) return level + 25 end\n"));
        // A sink that drops everything, because the test calls a rule that does not exist and the
        // binding logs that.
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        // The static object may remain from an earlier test; GetLua would return it and never load
        // the class added above.
        ExpeditionLevelsModel::lua = nullptr;
    }
    void TearDown() override
    {
        // Dropped before the classes are unloaded, so the static does not outlast the class it was
        // made from.
        ExpeditionLevelsModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
        vask::core::LuaTable::SetLogSink(nullptr);
    }

    DomainTestHost host;
    ItemModelOwner* registry = nullptr;
};
}  // namespace

// Runs as one sequence: the later checks use the rows loaded by the first LoadDomains call, and
// the closing loop replaces the registry, so nothing after it may rely on those rows.
TEST_F(ExpeditionModelsTest, TheFirstAmountIsTheCoinRulesAtTheFirstRequestAndTheRowsNameThePlaceAndTheAward)
{
    std::vector<std::string> registered;
    // Records the name of each type the phase registers. The vector is captured by reference and
    // used again by the failure cases below.
    auto* keep = vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object*) {
        registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
        return true;
    });
    ExpeditionConfig::LoadDomains(keep);
    EXPECT_EQ(registered, (std::vector<std::string>{"ExpeditionOwner"}));

    host.level = 30;
    auto* level = Kelto::New<ExpeditionLevelInfo>();
    // The id alone links the info to its row; name, position and awards are all looked up through
    // it.
    level->ItemID = 1074000001;
    EXPECT_EQ(Amounts(level->GetExpeditionLevelsModel()->GetAwardList()),
              (std::vector<std::pair<std::string, int32_t>>{{"coin", 55}, {"gem", 20}}));
    // At level 40 the rule would give 65. The amount stays 55 because the row kept the list made
    // at level 30.
    host.level = 40;
    EXPECT_EQ(Amounts(level->GetExpeditionLevelsModel()->GetAwardList()),
              (std::vector<std::pair<std::string, int32_t>>{{"coin", 55}, {"gem", 20}}));
    EXPECT_EQ(level->GetName()->ToUTF8(), "Ford");
    EXPECT_EQ(level->GetPosition().x, 120.0f);
    EXPECT_EQ(level->GetPosition().y, -40.0f);
    // A row without amounts gives no awards; one without a rule no coins.
    auto* bare = registry->GetModel<ExpeditionLevelsModel>(1074000002);
    // The amount list is null here, so GetAwardList skips the coin rule and MadeAwards returns its
    // empty list.
    EXPECT_EQ(bare->GetAwardList()->get_Count(), 0);
    EXPECT_EQ(bare->GetCoinNum(30), 0);

    auto* timed = Kelto::New<ExpeditionChallangeLevelInfo>();
    timed->ItemID = 1072000001;
    EXPECT_EQ(Amounts(timed->GetChallangeLevelsInfoAwardList()),
              (std::vector<std::pair<std::string, int32_t>>{{"coin", 7}, {"gem", 8}}));
    // Compares pointers: the second request has to return the kept list, not an equal new one.
    EXPECT_EQ(timed->GetChallangeLevelsInfoAwardList(), timed->GetChallangeLevelsInfoAwardList());

    // The open time's text: empty once run out, red with the time left.
    EXPECT_EQ(timed->GetRemainTimeDesc()->ToUTF8(), "");
    // With no time left the text returns before the colour is set, so the colour is still the
    // initial one.
    EXPECT_EQ(timed->TimeColor, ZuvColor::WHITE);
    // In milliseconds: 3,723,000 is 3,600 + 120 + 3 seconds, hence the 01:02:03 looked for below.
    timed->SetRemainTime(3'723'000);
    EXPECT_EQ(timed->GetRemainTimeDesc()->ToUTF8().rfind(L::kExpeditionRemainTimePrefix, 0), 0u);
    EXPECT_NE(timed->GetRemainTimeDesc()->ToUTF8().find("01:02:03"), std::string::npos);
    EXPECT_EQ(timed->TimeColor, ZuvColor::RED);
    // Ends the fiber that SetRemainTime started, so no countdown goes on into the rest of the
    // test.
    timed->StopCoroutine();

    // A table that cannot be read fails the phase, before the owner.
    for (const char* table : {L::kExpeditionLevelsTableName, L::kExpeditionChallangeLevelsTableName})
    {
        // A new registry for each round, so rows loaded earlier cannot hide a failed load.
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable(L::kExpeditionLevelsTableName, kLevels);
        host.AddTable(L::kExpeditionChallangeLevelsTableName, kChallenges);
        // Replaces just one of the two good tables. Its ItemID is text where the row has an
        // integer, which makes the load raise.
        host.AddTable(table, R"({"ModelList":[{"ItemID":"one"}]})");
        registered.clear();
        EXPECT_NE(Kelto::testing::RaisedClass([&] { ExpeditionConfig::LoadDomains(keep); }), "") << table;
        EXPECT_TRUE(registered.empty()) << table;
    }
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST(ExpLevelsAwardModel, IsAnItemRowOfTheDomainNamespaceOfNoKindAndNoDescription)
{
    EXPECT_EQ(std::string(Kelto::ClassOf<ExpLevelsAwardModel>()->nameSpace.c_str()), "vask.zuv.domain");
    auto* row = Kelto::New<ExpLevelsAwardModel>();
    row->ItemID = 5;
    row->CoinNum = Kelto::Str("40");
    // Read through the base type, so the checks go through the virtual getters and not the row's
    // own fields.
    vask::zuv::basal::domain::ItemModel* model = row;
    EXPECT_EQ(model->get_ItemID(), 5);
    EXPECT_EQ(static_cast<int32_t>(model->get_ItemType()), 0);
    EXPECT_EQ(model->get_Desc()->ToUTF8(), "");
}
