// The test content's tables of the shop, box, trial, totem and fund modules
// (tools/assetwriter/test-content/config, which the headless player's
// configuration prefab packs) load through the modules' domain phases, and
// the shop rules answer within their bounds; its properties text reads as
// the game reads it, and its tables define each item once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/zuv/activity/ActivityConfig.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/guide/ZuvGuideLiterals.h"
#include "vask/zuv/main/handler/ZuvMainHandlerLiterals.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/totemsecret/TotemSecretConfig.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/TreasureBoxConfig.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialConfig.h"
#include "vask/zuv/ZuvClock.h"

namespace
{
namespace zuv = vask::zuv;
namespace L = LudraLiterals;
using zuv::basal::domain::DomainUtil;

// A file that cannot be opened gives an empty text and no failure here, so a wrong path shows up
// only in the checks that use the text.
std::string ContentFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host in ctx is new for each test, but the shop's script pointer and the loaded script
// classes are static state, so they are reset both before and after.
class ContentTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zuv::testing::TestClock::Install();
        zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
        ctx.host.Register(Kelto::New<zuv::basal::domain::ItemModelOwner>());
        const std::filesystem::path folder = LUDRA_TEST_FIXTURES "/../../tools/assetwriter/test-content/config";
        // Each table is registered under its file name without the extension. Every JSON file in
        // the folder goes in, so a new table needs no change here.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json")
                ctx.host.AddTable(entry.path().stem().string().c_str(), ContentFile(entry.path()));
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // the resource rows.
        ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::basal::domain::ResourceModelImpl>(Kelto::Str(L::kResourceTableName)),
                  nullptr);
        // The pointer is cleared together with the classes, so that the shop does not go on using
        // a script that has been unloaded.
        zuv::shop::ShopModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
        // The rules are a .lua file, which the loop above passes over, so their source is added by
        // hand under the class name.
        vask::core::LuaClass::AddSrc(Kelto::Str(L::kShopRulesClass),
                                     Kelto::Str(ContentFile(folder / (std::string(L::kShopRulesClass) + ".lua"))));
    }
    void TearDown() override
    {
        zuv::shop::ShopModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    template <class Config>
    void Load()
    {
        // Stands in for the game's registration step. Just these three owner types reach the host,
        // where DomainUtil::GD can find them; other objects are accepted and dropped. A test that
        // asks GD for another module's owner needs a further case here.
        Config::LoadDomains(zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
            if (auto* shops = dynamic_cast<zuv::shop::ShopModelOwner*>(value))
                ctx.host.Register(shops);
            if (auto* shops = dynamic_cast<zuv::shop::ShopOwner*>(value))
                ctx.host.Register(shops);
            if (auto* funds = dynamic_cast<zuv::activity::FundOwner*>(value))
                ctx.host.Register(funds);
            return true;
        }));
    }

    zuv::testing::FeatureTestContext ctx;
};
}  // namespace

// The content's properties text is read as the game reads it (key=value
// lines), so that its values take effect; and no item id of ten digits (a
// goods, fighter or other registry item) is defined twice by its tables.
TEST_F(ContentTablesTest, ThePropertiesTakeEffectAndEachItemIsDefinedOnce)
{
    const std::filesystem::path folder = LUDRA_TEST_FIXTURES "/../../tools/assetwriter/test-content/config";
    // The properties file has the .json extension although it holds key=value lines.
    auto* values = Kelto::New<zuv::basal::Properties>(
        Kelto::Str(ContentFile(folder / (std::string(L::kPropertiesTextName) + ".json"))));
    // The fallback is 0 in these three reads and no expected value is 0, so a missing or unread
    // key fails the test and cannot pass by its default.
    EXPECT_EQ(values->GetInt(Kelto::Str(L::kMainReconnectWaitKey), 0), 5);
    EXPECT_EQ(values->GetInt(Kelto::Str(L::kChatMaxLengthKey), 0), 120);
    EXPECT_EQ(values->GetInt(Kelto::Str(L::kGuideRequestIntervalKey), 0), 1000);

    std::map<std::string, std::vector<std::string>> defined;
    // The word boundary demands exactly ten digits: 1040000001 matches, while 10400000012 and
    // shorter ids do not.
    const std::regex item(R"re("ItemID"\s*:\s*([0-9]{10})\b)re");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".json")
            continue;
        const std::string text = ContentFile(entry.path());
        // The file name is added once per match, so an id repeated inside one file is caught as
        // well as one shared by two files.
        for (auto at = std::sregex_iterator(text.begin(), text.end(), item); at != std::sregex_iterator(); ++at)
            defined[(*at)[1].str()].push_back(entry.path().filename().string());
    }
    // Without this, a pattern that matched nothing would leave the loop below empty and the test
    // would pass without checking anything.
    EXPECT_GT(defined.size(), 100u);
    for (const auto& [id, tables] : defined)
        EXPECT_EQ(tables.size(), 1u) << id << " is defined in " << tables.front() << " and " << tables.back();
}

TEST_F(ContentTablesTest, TheModulesLoadTheirTablesAndTheShopRulesAnswer)
{
    Load<zuv::shop::ShopConfig>();
    Load<zuv::treasurebox::TreasureBoxConfig>();
    Load<zuv::trial::TrialConfig>();
    Load<zuv::totemsecret::TotemSecretConfig>();
    Load<zuv::activity::ActivityConfig>();

    auto* shops = DomainUtil::GD<zuv::shop::ShopModelOwner>();
    ASSERT_NE(shops, nullptr);
    for (zuv::shop::ShopType type : {zuv::shop::ShopType::NORMAL, zuv::shop::ShopType::BLACK, zuv::shop::ShopType::MYSTICAL})
    {
        zuv::shop::ShopModel* row = shops->GetModel(type);
        ASSERT_NE(row, nullptr) << static_cast<int>(type);
        // The exact answer is left to the shop rules; the test holds it to 1 to 47, both ends
        // included.
        const int32_t next = row->GetNextRefreshTimePoint();
        EXPECT_GE(next, 1);
        EXPECT_LE(next, 47);
        EXPECT_GT(row->GetRefreshCostNum(), 0);
    }
    // From here on the ids and values are those of rows in the content tables, so an edit to one
    // of these rows has to be repeated here.
    EXPECT_EQ(DomainUtil::GetModel<zuv::treasurebox::TreasureBoxModelImpl>(1040000001)->get_FirstNormalCost()->GetExpectValue(),
              100);
    EXPECT_EQ(DomainUtil::GetModel<zuv::trial::TrialModel>(1049000002)->GetTrialType(), zuv::trial::TrialType::NEST);
    EXPECT_EQ(DomainUtil::GetModel<zuv::totemsecret::TotemSecretModel>(1059000001)->get_Name()->ToUTF8(), "Oak");
    auto* funds = DomainUtil::GD<zuv::activity::FundOwner>();
    ASSERT_NE(funds, nullptr);
    EXPECT_EQ(funds->GetFundModel(1)->get_FirstResCost()->GetExpectValue(), 1000);
    // Goes through get_Type, so it also checks that the row's text converts to a fund type.
    EXPECT_EQ(funds->GetFundAwardModel(21)->get_Type(), zuv::activity::FundType::WHOLE);
}
