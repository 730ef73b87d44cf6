// Red dots: a pass checks every kind a frame each and fires only on change,
// so a flip and a flip back fire twice in two passes; the kinds that never
// show never fire; a battle holds the pass; kinds without a check are false;
// the shop kinds follow their shops' refresh, the exchange kind any of four;
// the stored states read back; the reminder's interval and the guild's two
// entries from its reply.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/dto/RemindDTO.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/contentTip/ZuvContentTipLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/util/LocalData.h"

using namespace vask::zuv::contentTip;
using vask::zuv::Zuv;

// Drives the red-dot checks by hand, stepping the fiber with MoveNext instead of waiting for
// frames. The fixture gives each test an in-memory store and an empty check table, and records
// what onContentTip raises in the order it comes. Tests then put their own checks in the table or
// register owners with the test host, run passes and compare the recorded pairs with the stored
// texts. The table, the event object and the Zuv fields are static, so what a test sets there has
// to be undone before the next one starts.
KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "ContentTipMemoryStore")

namespace
{
class ContentTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new store per test means that no kind has a stored state at first, which reads as
        // false; the first pass therefore fires only for checks that answer true.
        Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("u1"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
        ZuvContentTipTypes::checkShowTipMap = nullptr;
        // Kinds already logged are forgotten, so a kind without a check is logged again in every
        // test and not just in the first that meets it.
        ZuvContentTipTypes::told = nullptr;
        // The handler captures this fixture while the event object outlives it, so TearDown has to
        // take it off again.
        ContentTipEvents::get_INS()->onContentTip->Add(Tip::Handler::FromLambda([this](Tip::Info* info) {
            fired.push_back({info->Args->Type, info->Args->IsShow});
        }));
    }
    void TearDown() override
    {
        ContentTipEvents::get_INS()->onContentTip->RemoveAll();
        // Checks put in by a test capture locals of its body by reference, and those are gone by
        // now; the table must not carry them into another test.
        ZuvContentTipTypes::checkShowTipMap = nullptr;
        Zuv::LocalData = nullptr;
        Zuv::IsInBattle = false;
    }
    // Steps a pass to its end; gives the frames it took.
    static int RunPass(ContentTipOwner* owner)
    {
        // Counts the steps that yielded; the last MoveNext, which returns false, is not counted.
        // Call it only while IsInBattle is false: a battle keeps the pass yielding, and nothing in
        // this loop would end it.
        Kelto::Enumerator pass = owner->CheckPass();
        int frames = 0;
        while (pass.Get()->MoveNext())
            ++frames;
        return frames;
    }
    using Tip = ContentTipEvents::E;
    vask::zuv::testing::DomainTestHost host;
    std::vector<std::pair<ContentTipType, bool>> fired;
};

TEST_F(ContentTipTest, AFlipAndAFlipBackFireTwiceInTwoPassesAndTheNeverShownKindsNever)
{
    bool mail = false;
    ZuvContentTipTypes::GetCheckMap()->set_Item(ContentTipType::MAIL,
                                                ZuvContentTipTypes::Check::FromLambda([&mail] { return mail; }));
    auto* owner = Kelto::New<ContentTipOwner>();
    // The enum's values have gaps: 0 to 24 give 25 kinds, and 28, 29, 32 and 33 make 29. One yield
    // a kind gives a pass the same number of frames. A new kind changes both numbers.
    ASSERT_EQ(owner->typesList->get_Count(), 29);
    EXPECT_EQ(RunPass(owner), 29);
    EXPECT_TRUE(fired.empty());
    // Four passes see false, true, true, false. The first matches the unset state, the second
    // fires true, the third finds true already stored, and the fourth fires false: two events in
    // all.
    mail = true;
    RunPass(owner);
    RunPass(owner);
    mail = false;
    RunPass(owner);
    const std::vector<std::pair<ContentTipType, bool>> expected{{ContentTipType::MAIL, true}, {ContentTipType::MAIL, false}};
    EXPECT_EQ(fired, expected);
    // States are stored under the kind's member name as the text True or False. A kind that never
    // differed from its unset state is never written, so its key still reads as null.
    EXPECT_EQ(Zuv::LocalData->GetString(Kelto::Str("MAIL"), nullptr)->ToUTF8(), "False");
    EXPECT_EQ(Zuv::LocalData->GetString(Kelto::Str("DEFAULT"), nullptr), nullptr);
    EXPECT_EQ(Zuv::LocalData->GetString(Kelto::Str("CAMPAIGN_BOX_ELITE"), nullptr), nullptr);
}

TEST_F(ContentTipTest, ABattleHoldsThePassUntilItEnds)
{
    auto* owner = Kelto::New<ContentTipOwner>();
    bool asked = false;
    // DEFAULT comes first in typesList, so its check is the first the pass would reach. The
    // lambda's assignment both records the call and answers true.
    ZuvContentTipTypes::GetCheckMap()->set_Item(ContentTipType::DEFAULT,
                                                ZuvContentTipTypes::Check::FromLambda([&asked] { return asked = true; }));
    Zuv::IsInBattle = true;
    Kelto::Enumerator pass = owner->CheckPass();
    // Each step has to yield, for a pass that ended or went on to the checks during the battle
    // would fail here. The sixth step, with the flag cleared, resumes the same pass and gets to
    // the first check at once.
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(pass.Get()->MoveNext());
    EXPECT_FALSE(asked);
    Zuv::IsInBattle = false;
    pass.Get()->MoveNext();
    EXPECT_TRUE(asked);
}

TEST_F(ContentTipTest, KindsWithoutACheckAreNotShownAndStoredStatesReadBack)
{
    EXPECT_FALSE(ZuvContentTipTypes::IsShowTip(ContentTipType::CHAT));
    // A number outside the enum is treated like a kind without a check: it answers false and does
    // not throw.
    EXPECT_FALSE(ZuvContentTipTypes::IsShowTip(static_cast<ContentTipType>(77)));
    EXPECT_FALSE(ContentTipOwner::GetLoacalTip(ContentTipType::CHAT));
    auto* owner = Kelto::New<ContentTipOwner>();
    // SendEvent fires without any change of state, unlike Check, so one event arrives although
    // nothing was ever stored for CHAT.
    owner->SendEvent(ContentTipType::CHAT);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FALSE(fired[0].second);
    // Reading ignores letter case, while any other word, such as yes below, counts as not shown.
    for (const char* text : {"True", "true", "TRUE"})
    {
        Zuv::LocalData->SetString(Kelto::Str("CHAT"), Kelto::Str(text));
        EXPECT_TRUE(ContentTipOwner::GetLoacalTip(ContentTipType::CHAT)) << text;
    }
    for (const char* text : {"", "False", "yes"})
    {
        Zuv::LocalData->SetString(Kelto::Str("CHAT"), Kelto::Str(text));
        EXPECT_FALSE(ContentTipOwner::GetLoacalTip(ContentTipType::CHAT)) << text;
    }
}

TEST_F(ContentTipTest, TheShopKindsFollowTheirShopsRefreshAndExchangeAnyExchangeShops)
{
    using T = ContentTipType;
    using vask::zuv::shop::ShopType;
    // Without their owners the kinds this library checks answer false, and
    // none is taken for a kind without a check.
    for (T kind : {T::NORMAL, T::BLACK, T::MYSTICAL, T::EXCHANGE, T::CAMPAIGN_BOX, T::TREASURE_BOX, T::WARE, T::GENERAL, T::TOTEM})
        EXPECT_FALSE(ZuvContentTipTypes::IsShowTip(kind)) << static_cast<int32_t>(kind);
    EXPECT_FALSE(testlog::Contains("has no red-dot check"));

    auto* shops = host.Register(Kelto::New<vask::zuv::shop::ShopOwner>());
    struct Case
    {
        ShopType refreshed;
        T shown;
    };
    // Four shops share the EXCHANGE kind, so each needs a row of its own to show that it is enough
    // alone.
    const Case cases[] = {{ShopType::NORMAL, T::NORMAL},     {ShopType::BLACK, T::BLACK},      {ShopType::MYSTICAL, T::MYSTICAL},
                          {ShopType::COLOSSEO, T::EXCHANGE}, {ShopType::EXPEDITION, T::EXCHANGE}, {ShopType::TOTEM, T::EXCHANGE},
                          {ShopType::UNION, T::EXCHANGE}};
    for (const Case& c : cases)
    {
        // All flags are cleared before one is set. Otherwise COLOSSEO's flag from the fourth row
        // would still show EXCHANGE in the EXPEDITION row and hide a missing link to that shop.
        for (const Case& other : cases)
            shops->SetRefresh(other.refreshed, false);
        shops->SetRefresh(c.refreshed, true);
        // The other kinds must stay false as well: with BLACK refreshed, only BLACK may show.
        for (T kind : {T::NORMAL, T::BLACK, T::MYSTICAL, T::EXCHANGE})
            EXPECT_EQ(ZuvContentTipTypes::IsShowTip(kind), kind == c.shown)
                << static_cast<int32_t>(c.refreshed) << " refreshed, kind " << static_cast<int32_t>(kind);
    }
}

TEST_F(ContentTipTest, TheReminderIntervalIsItsValueInSecondsAndNoneWithoutIt)
{
    EXPECT_FLOAT_EQ(Kelto::New<ContentTipOwner>()->requestTime, 0);
    // The value is in milliseconds and requestTime in seconds: 2500 / 1000 = 2.5. The constructor
    // reads it, so the properties must be in place before the owner is made.
    Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
        Kelto::Str(std::string(LudraLiterals::kContentTipIntervalKey) + "=2500\n"));
    EXPECT_FLOAT_EQ(Kelto::New<ContentTipOwner>()->requestTime, 2.5f);
    Zuv::valueProperties = nullptr;
}

TEST_F(ContentTipTest, TheRemindersGuildFlagsOpenAndCloseTheCitysTimedEntries)
{
    auto* activities = host.Register(Kelto::New<vask::zuv::manor::ManorActivityOwner>());
    auto* remind = Kelto::New<dto::RemindDTO>();
    remind->set_unionFeast(true);
    ContentTipSOHandler::ApplyRemind(remind);
    EXPECT_TRUE(activities->IsOpen(vask::zuv::manor::ManorMenuType::UNION_FEAST));
    EXPECT_FALSE(activities->IsOpen(vask::zuv::manor::ManorMenuType::UNION_WAR));
    // The second reply swaps the flags, which shows that a false flag closes an entry opened by an
    // earlier reply and does not merely leave it alone.
    remind->set_unionFeast(false);
    remind->set_unionWar(true);
    ContentTipSOHandler::ApplyRemind(remind);
    EXPECT_FALSE(activities->IsOpen(vask::zuv::manor::ManorMenuType::UNION_FEAST));
    EXPECT_TRUE(activities->IsOpen(vask::zuv::manor::ManorMenuType::UNION_WAR));
}
}  // namespace
