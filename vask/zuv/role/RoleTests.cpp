// Role names: a drawn name fits the maximum length or is drawn again, with
// an empty name when nothing can fit; typed names are cut to the maximum;
// a name with a blocked word is not sent; the created name lets the loading
// go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/filter/ZuvMainFilterLiterals.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"

using namespace vask::zuv::role;
using vask::zuv::basal::domain::Gender;
using vask::zuv::testing::FeatureTestContext;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace
{
// Each test gets a fresh context, but the name lists are static and outlive it, so they are
// cleared both before and after the test.
class RoleTest : public ::testing::Test
{
protected:
    // The possible names are KaLo and KaM for a male and KaNia for a female: 4, 3 and 5
    // characters, so a maximum of 3 or 4 separates them. No maximum is set here, because the first
    // test begins without one.
    void SetUp() override
    {
        RoleNameProvider::Clear();
        ctx.host.AddTable(LudraLiterals::kRoleLastNameTableName, R"({"ModelList": [{"LastName": "Ka"}]})");
        ctx.host.AddTable(LudraLiterals::kRoleFirstNameTableName,
                          R"({"ModelList": [{"Firstname": "Lo", "Gender": 1}, {"Firstname": "M", "Gender": 1},
                                            {"Firstname": "Nia", "Gender": 0}]})");
        RoleNameProvider::ProcessLastName();
        RoleNameProvider::ProcessFristname();
    }
    void TearDown() override { RoleNameProvider::Clear(); }
    // Can be called again within a test: a later value replaces the earlier one, and the next draw
    // goes by it.
    void MaxLength(int32_t n) { ctx.SetProperty(LudraLiterals::kRoleNameMaxLengthKey, std::to_string(n)); }

    FeatureTestContext ctx;
};
}  // namespace

TEST_F(RoleTest, ADrawnNameFitsTheMaximumOrIsDrawnAgainAndNothingFittingGivesTheEmptyName)
{
    // Without the setting nothing is drawn, and the warning names the
    // setting rather than a maximum of 0.
    testlog::Clear();
    EXPECT_EQ(RoleNameProvider::GetFullName(Gender::MALE)->ToUTF8(), "");
    EXPECT_TRUE(testlog::Contains("the game's properties have no role_name_max_length"));
    EXPECT_FALSE(testlog::Contains("fits the maximum name length of 0"));

    // At 3 only KaM fits. Twenty draws make it very unlikely that a missing length check would go
    // unnoticed, since KaLo would come up sooner or later.
    MaxLength(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(RoleNameProvider::GetFullName(Gender::MALE)->ToUTF8(), "KaM") << "KaLo is one character too long";
    MaxLength(4);
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i)
        seen.push_back(RoleNameProvider::GetFullName(Gender::MALE)->ToUTF8());
    // KaLo has exactly 4 characters, so finding it shows that the maximum itself is allowed. The
    // order of draws is random, hence the search among 40 instead of a fixed sequence.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "KaLo"), seen.end());

    // The log is emptied so that the count below covers this one call.
    testlog::Clear();
    MaxLength(4);
    EXPECT_EQ(RoleNameProvider::GetFullName(Gender::FEMALE)->ToUTF8(), "") << "KaNia never fits 4";
    const std::vector<std::string> lines = testlog::Lines();
    // The warning comes once for a call and not once for each rejected draw.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("fits the maximum name length") != std::string::npos; }),
              1);

    // One fitting pair among 51 x 51: drawing goes on until it comes up.
    std::string families = R"({"ModelList": [{"LastName": "B"})",
                givens = R"({"ModelList": [{"Firstname": "c", "Gender": 1})";
    // Every other pair is too long for a maximum of 2: Aaaaac and Bddddd have 6 characters,
    // Aaaaaddddd has 10. Only Bc fits, 1 pair in 2601, so giving up after a few draws would nearly
    // always return the empty name.
    for (int i = 0; i < 50; ++i)
    {
        families += R"(, {"LastName": "Aaaaa"})";
        givens += R"(, {"Firstname": "ddddd", "Gender": 1})";
    }
    // The lists are emptied before the new tables are read, so that these 51 x 51 pairs are the
    // whole draw.
    RoleNameProvider::Clear();
    ctx.host.AddTable(LudraLiterals::kRoleLastNameTableName, (families + "]}").c_str());
    ctx.host.AddTable(LudraLiterals::kRoleFirstNameTableName, (givens + "]}").c_str());
    RoleNameProvider::ProcessLastName();
    RoleNameProvider::ProcessFristname();
    MaxLength(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RoleNameProvider::GetFullName(Gender::MALE)->ToUTF8(), "Bc");

    // Clearing takes the names away but leaves the provider usable: a draw gives the empty name,
    // and a first-name list is an empty list, not null.
    RoleNameProvider::Clear();
    EXPECT_EQ(RoleNameProvider::GetFullName(Gender::MALE)->ToUTF8(), "") << "no family names";
    EXPECT_EQ(RoleNameProvider::GetFirstnameList(Gender::FEMALE)->get_Count(), 0) << "made empty on first use";
}

TEST_F(RoleTest, TypedNamesAreCutToTheMaximumAndABlockedOneIsNotSent)
{
    struct Case
    {
        const char* text;
        int32_t max;
        const char* cut;
    };
    // Above, below and exactly at the maximum of 4. Only the first loses characters.
    for (const Case& c : {Case{"Abcdef", 4, "Abcd"}, Case{"Abc", 4, "Abc"}, Case{"Abcd", 4, "Abcd"}})
        EXPECT_EQ(RoleNaming::CutToMaxLength(Kelto::Str(c.text), c.max)->ToUTF8(), c.cut) << c.text;

    auto* words = Kelto::Array<System::String*>::New(1);
    (*words)[0] = Kelto::Str("bad");
    // The word list is static and is set back to null at the end of the test. The blocked word
    // stands in the middle of Kabadlo, so the filter has to find it inside a name and not only as
    // a whole one.
    vask::zuv::main::ShieldWordUtil::SetWordList(words);
    std::vector<std::string> tips;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
            [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    // A refusal shows in three ways: the call returns false, no request goes out and the player
    // gets the tip.
    EXPECT_FALSE(RoleNaming::SendRename(Kelto::Str("Kabadlo"), nullptr));
    EXPECT_TRUE(ctx.RequestIDs().empty());
    EXPECT_EQ(tips, (std::vector<std::string>{LudraLiterals::kShieldWordTip}));
    EXPECT_TRUE(RoleNaming::SendRename(Kelto::Str("Kalo"), nullptr));
    // The list holds the one rename of Kalo, which also confirms that the refused name was not
    // sent late.
    EXPECT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{vask::zuv::server::PlayerService::OPERATION_ID_Rename}));
    vask::zuv::main::ShieldWordUtil::SetWordList(nullptr);
    // The handler refers to the local tips, so it is removed before the test returns.
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->RemoveAll();
}

TEST_F(RoleTest, OnlyASuccessfulCreateNameReplyClosesThePanelAndLetsTheLoadingGoOn)
{
    // No panel is loaded here. The view is registered and its state set to opened by hand, so that
    // the callback has an open view to close, and ctx.closed records the closing.
    ctx.AddView(vask::zuv::basal::ViewKeys::PLAYER_CREATE_NAME_VIEW, vask::zuv::basal::ViewType::BOX);
    ctx.views->GetView(Kelto::Str(vask::zuv::basal::ViewKeys::PLAYER_CREATE_NAME_VIEW))->state =
        vask::zuv::basal::ViewState::OPENED;
    int created = 0;
    auto* events = vask::zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr);
    events->onCreateNameSucc->Add(vask::zuv::player::PlayerEvents::E<vask::core::EventArgs*>::Handler::FromLambda(
        [&](auto*) { ++created; }));
    auto reply = [](int32_t result) {
        auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
        response->result = result;
        return response;
    };
    // The failed result goes first, so the zero count and the empty list cannot be leftovers of a
    // success.
    RoleNaming::CreateNameCallback(nullptr, reply(101));
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(ctx.closed.empty());
    RoleNaming::CreateNameCallback(nullptr, reply(100));
    // One success raises the event once and closes just this view.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(ctx.closed, (std::vector<std::string>{vask::zuv::basal::ViewKeys::PLAYER_CREATE_NAME_VIEW}));
    events->onCreateNameSucc->RemoveAll();
}
