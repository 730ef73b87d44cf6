// The player's own state: the lord's level and the VIP owner's level read
// live, the guild and rename cost, the rename and head replies, the VIP
// level remembered per account, the tables' first rows, the power pop-up
// over the fighter screens and the return to a new player's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/RoleDTO.h"
#include "vask/zuv/basal/domain/BasePlayer.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerConfig.h"
#include "vask/zuv/player/module/PlayerEventHandler.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/PlayerSOHandler.h"
#include "vask/zuv/player/module/PlayerSysSet.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/util/LocalData.h"

using namespace vask::zuv::player;
using namespace vask::zuv::testing::fighterfix;
using vask::zuv::Zuv;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;

KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "PlayerMemoryStore")

namespace playertest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A kind of player whose level is read elsewhere.
class FixedLevelPlayer : public vask::zuv::basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::domain::BasePlayer)
public:
    // The value ignores set_Level altogether, so a reader that gets anything but 42 has bypassed
    // the override.
    int32_t get_Level() override { return 42; }
};

// The platform's local notifications at a fixed time of day; every
// reminder repeats daily.
class FakeNotifications : public System::Object, public vask::zuv::basal::LocalNotifications
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::LocalNotifications>()))
public:
    System::DateTime Now() override
    {
        // The clock is kept as minutes since midnight: 900 gives 900 / 60 = 15 hours and 900 % 60
        // = 0 minutes, so 15:00. The fixed date makes the result independent of the day the test
        // runs.
        return System::DateTime::Create(2026, 12, 18, now / 60, now % 60, 0, 0, System::DateTimeKind::Local);
    }
    void Schedule(System::String* message, System::DateTime at, bool repeatDaily) override
    {
        // Each reminder is kept as text such as "evening@18:30". Minutes are not padded, so 17:05
        // reads "17:5", and a reminder that does not repeat daily gets " once" added and then
        // fails to match the expected lists.
        scheduled.push_back(message->ToUTF8() + "@" + std::to_string(at.get_Hour()) + ":" +
                            std::to_string(at.get_Minute()) + (repeatDaily ? "" : " once"));
    }
    void CancelAll() override
    {
        scheduled.clear();
        // The count shows that the reminder action ran even when there was nothing to clear.
        ++cancels;
    }
    // Minutes since midnight, 15:00 by default, which puts a noon reminder in the past and an
    // evening one still ahead.
    int32_t now = 15 * 60;
    int32_t cancels = 0;
    std::vector<std::string> scheduled;
};
}  // namespace playertest
KELTO_DEFINE_NAMED(playertest::FakeNotifications, "Tests", "PlayerFakeNotifications")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace
{
// Result 100 is the code the handlers under test accept. The tests pass 101 for a failed reply
// that still carries a body, to show that the code decides and not the presence of data.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

dto::RoleDTO* Role(int64_t id, const char* name, int32_t head, int32_t gender)
{
    auto* role = Kelto::New<dto::RoleDTO>();
    role->set_playerID(id);
    // A null name is passed on as null, not as empty text, so that a reply without a name can be
    // imitated.
    role->set_name(name != nullptr ? static_cast<System::String*>(Kelto::Str(name)) : nullptr);
    role->set_head(head);
    role->set_gender(gender);
    return role;
}

// Gives each test a player and a VIP owner registered as domains, local data for the account
// "acc1" kept in memory, and a list of the player events that fired. The handlers append one word
// each, so the list shows which events came, how often and in what order.
class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player = world.host.Register(Kelto::New<Player>());
        vip = world.host.Register(Kelto::New<VIPOwner>());
        // The store is held apart from the LocalData built over it, so a test can put a second
        // account on the same device store.
        store = Kelto::Handle<vask::zuv::testing::MemoryLocalStore>(Kelto::New<vask::zuv::testing::MemoryLocalStore>());
        Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("acc1"), store.Get());
        PlayerEvents* events = PlayerEventsEX::GetPlayerEvents(nullptr);
        events->onVIPOwnerChanged->Add(PlayerEvents::E<vask::core::EventArgs*>::Handler::FromLambda(
            [this](auto*) { fired.emplace_back("changed"); }));
        events->onVIPLevelUpgraded->Add(PlayerEvents::E<vask::core::EventArgs*>::Handler::FromLambda(
            [this](auto*) { fired.emplace_back("rose"); }));
        events->onChangedRoleDomain->Add(PlayerEvents::E<vask::core::EventArgs*>::Handler::FromLambda(
            [this](auto*) { fired.emplace_back("role"); }));
    }
    // LocalData is a static of Zuv; clearing it keeps this test's account from leaking into the
    // next one.
    void TearDown() override { Zuv::LocalData = nullptr; }

    // Members are built in this order and destroyed in reverse, so the fighter world goes away
    // while the context is still there.
    FeatureTestContext ctx;
    FighterWorld world;
    Player* player = nullptr;
    VIPOwner* vip = nullptr;
    Kelto::Handle<vask::zuv::testing::MemoryLocalStore> store;
    std::vector<std::string> fired;
};
}  // namespace

TEST_F(PlayerTest, LevelAndVIPFollowTheirOwnersAndTheGuildAndApplicationsKeepTheirRules)
{
    EXPECT_EQ(player->GetLord(), nullptr);
    // Without a lord the level and the maximum experience read 0 instead of failing, as screens
    // may ask before the fighters arrive.
    EXPECT_EQ(player->get_Level(), 0) << "no lord yet";
    EXPECT_EQ(player->get_MaxExp(), 0);
    vask::zuv::fighter::FighterImpl* lord = world.Own(FighterWorld::Message(kLord, FighterType::LORD, 30));
    // The general has a higher level than the lord and is added after it, so taking the highest or
    // the latest fighter for the lord would give 50 and fail.
    world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 50));
    EXPECT_EQ(player->GetLord(), lord);
    // The values are changed on the fighter and read through the player, which proves that the
    // player keeps no copy of its own.
    lord->set_Level(31);
    lord->set_Exp(40);
    EXPECT_EQ(player->get_Level(), 31);
    EXPECT_EQ(player->get_Exp(), 40);
    vip->Update(7, 10, 100);
    EXPECT_EQ(player->get_VipLevel(), 7);
    // Read as a player record, as the screens of other players' rows read
    // them: the lord's level and the VIP owner's level.
    vask::zuv::basal::domain::BasePlayer* record = player;
    EXPECT_EQ(record->get_Level(), 31);
    EXPECT_EQ(record->get_VipLevel(), 7);

    EXPECT_EQ(player->get_RenameCost(), nullptr) << "before the first rename-cost reply";
    // For set_UnionID only -1 means no guild, so 0 counts as one here. SetGameUnion below treats 0
    // as none, so the two setters must not be swapped.
    for (int64_t id : {int64_t{-1}, int64_t{0}, int64_t{42}})
    {
        player->set_UnionID(id);
        EXPECT_EQ(player->HasUnion(), id != -1) << id;
    }
    player->SetGameUnion(0);
    EXPECT_FALSE(player->HasUnion()) << "the game data's guild 0 is none";

    auto ids = [](std::initializer_list<int64_t> values) {
        auto* list = Kelto::New<Player::Ids>();
        for (int64_t v : values)
            list->Add(v);
        return list;
    };
    // The same id twice gives two entries: applications are not checked for duplicates.
    player->AddApplyUnionID(5);
    player->AddApplyUnionID(5);
    EXPECT_EQ(player->GetApplyUnionIDList()->get_Count(), 2);
    // An empty list is ignored, so it cannot be used to clear the applications; Reset does that.
    player->SetApplyUnionIDList(ids({}));
    EXPECT_EQ(player->GetApplyUnionIDList()->get_Count(), 2) << "an empty list keeps the applications";
    // A list with entries replaces the old one: the result is 8 and 9, not four entries after the
    // two 5s.
    player->SetApplyUnionIDList(ids({8, 9}));
    ASSERT_EQ(player->GetApplyUnionIDList()->get_Count(), 2);
    EXPECT_EQ(player->GetApplyUnionIDList()->get_Item(0), 8);
    EXPECT_EQ(player->GetApplyUnionIDList()->get_Item(1), 9);
}

TEST_F(PlayerTest, RoleRepliesWriteAllFourFieldsOnceAndFailedOnesNothing)
{
    Kelto::Ref<PlayerSOHandler> handler = Kelto::New<PlayerSOHandler>();
    player->set_Name(Kelto::Str("Old"));
    player->Head = 3;
    // Both failed replies carry complete bodies, so the old name and head survive only because the
    // handlers test the result code before they touch the player. No event may fire either.
    handler->GetRoleInfoHandler(Reply(Role(77, "Renamed", 9, 1), 101));
    handler->GetRenameCostHandler(Reply(Kelto::New<dto::ActionResultDTO>(), 101));
    EXPECT_EQ(player->get_Name()->ToUTF8(), "Old");
    EXPECT_EQ(player->Head, 3);
    EXPECT_EQ(player->get_RenameCost(), nullptr);
    EXPECT_TRUE(fired.empty());

    handler->GetRoleInfoHandler(Reply(Role(77, "Renamed", 9, 1)));
    EXPECT_EQ(player->PlayerID, 77);
    EXPECT_EQ(player->get_Name()->ToUTF8(), "Renamed");
    EXPECT_EQ(player->Head, 9);
    EXPECT_EQ(player->get_Gender(), vask::zuv::basal::domain::Gender::MALE);
    // Four fields change but one event is expected, so listeners see the player complete and not
    // in between.
    EXPECT_EQ(fired, (std::vector<std::string>{"role"}));
    handler->GetRenameCostHandler(Reply(Kelto::New<dto::ActionResultDTO>()));
    EXPECT_NE(player->get_RenameCost(), nullptr);

    // The rows below the player read its name and level through the domain host.
    Player::InstallDomainHost();
    EXPECT_EQ(vask::zuv::basal::domain::DomainHost::GetPlayerName()->ToUTF8(), "Renamed");

    // A reply without a name leaves a nameless player, its name the empty text.
    handler->GetRoleInfoHandler(Reply(Role(77, nullptr, 9, 1)));
    // HasName tells a missing name from a given one, while get_Name still returns an object, so
    // callers can convert it without a null check.
    EXPECT_FALSE(player->HasName());
    EXPECT_EQ(player->get_Name()->ToUTF8(), "");
}

TEST_F(PlayerTest, TheVIPLevelIsRememberedPerAccountAndOnlyARiseOverItIsAnnounced)
{
    struct Step
    {
        const char* name;
        int32_t level;
        std::vector<std::string> fired;
        const char* remembered;
    };
    // The steps share one account and build on each other, so their order matters. The memory
    // follows the level down as well: after 5 and then 4 it holds "4", which is why reaching 5
    // again counts as a new rise. The first update has nothing to compare with and announces no
    // rise.
    const Step steps[] = {
        {"first update on the device", 3, {"changed"}, "3"},
        {"the same level", 3, {"changed"}, "3"},
        {"two levels up", 5, {"changed", "rose"}, "5"},
        {"a lower level", 4, {"changed"}, "4"},
        {"up again from the lowered one", 5, {"changed", "rose"}, "5"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        // Cleared for each step, so the comparison covers only the events of this one update.
        fired.clear();
        vip->Update(s.level, 1, 2);
        EXPECT_EQ(fired, s.fired);
        EXPECT_EQ(Zuv::LocalData->GetString(Kelto::Str(vask::zuv::util::LocalDataKey::VIP_LEVEL), Kelto::Str(""))->ToUTF8(),
                  s.remembered);
    }

    // Another account on the device remembers nothing yet.
    Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("acc2"), store.Get());
    fired.clear();
    vip->Update(9, 0, 10);
    EXPECT_EQ(fired, (std::vector<std::string>{"changed"}));
}

TEST_F(PlayerTest, TheTablesKeepTheFirstRowOfALevelAndAMissingRowFallsBackToTheTop)
{
    // Level 1 occurs twice with different texts, so the test can tell which row won: "one" means
    // the first was kept, "again" would mean it was overwritten. The level rights table is left
    // out on purpose, to see how its owner loads without it.
    world.host.AddTable(LudraLiterals::kVIPLevelTableName,
                        R"({"ModelList": [{"Level": 1, "Desc": "one", "RightDescList": ["a"]},
                                          {"Level": 2, "Desc": "two", "RightDescList": ["b", "c"]},
                                          {"Level": 1, "Desc": "again", "RightDescList": []}]})");
    world.host.AddTable(LudraLiterals::kVIPExpTableName, R"({"ModelList": []})");
    std::vector<Kelto::Handle<System::Object>> registered;
    // The callback stands in for the domain host: it keeps each offered domain in order and
    // accepts it. The handles hold the domains while loading goes on and the checks run.
    PlayerConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* domain) {
        registered.emplace_back(domain);
        return true;
    }));
    // Asserted, not just expected, because the lines below index into the list. The order of
    // registration is part of what is checked.
    ASSERT_EQ(registered.size(), 4u);
    EXPECT_NE(dynamic_cast<RoleHeadOwner*>(registered[1].Get()), nullptr);
    auto* loaded = dynamic_cast<VIPOwner*>(registered[2].Get());
    auto* rights = dynamic_cast<LevelRightOwner*>(registered[3].Get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(rights, nullptr);
    // The top level is the highest level number in the table, 2, not its row count, 3. A request
    // for level 12 therefore ends at the row "two".
    EXPECT_EQ(loaded->get_MaxVIPLevel(), 2);
    EXPECT_EQ(loaded->GetModel(1)->Desc->ToUTF8(), "one");
    EXPECT_EQ(loaded->GetModel(12)->Desc->ToUTF8(), "two") << "a level without its row reads the top level's";
    EXPECT_FALSE(rights->HasRightModel(30)) << "the missing rights table is logged and leaves the owner empty";
    EXPECT_EQ(rights->GetRightModel(30), nullptr);
    // The log has to name the table, so that a missing one can be found from the message.
    EXPECT_TRUE(testlog::Contains(LudraLiterals::kLevelRightTableName));
}

TEST_F(PlayerTest, APowerRiseReopensThePopUpOverAFighterScreenOnlyOutsideBattles)
{
    // These are the fighter screens the pop-up may appear over. The context knows only views that
    // are added, so the pop-up needs an entry too, of its own kind.
    for (const char* key : {ViewKeys::GENERAL_VIEW, ViewKeys::TOTEM_VIEW, ViewKeys::WARE_VIEW})
        ctx.AddView(key);
    ctx.AddView(ViewKeys::PLAYER_FIGHTERS_POWER_VIEW, vask::zuv::basal::ViewType::TOOLTIP);
    Kelto::Ref<PlayerEventHandler> handler = Kelto::New<PlayerEventHandler>();
    // Called by hand because no handler host runs here; the handler must be set up before the
    // first power change, or the change goes unnoticed.
    handler->AfterAdded();
    world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 100));
    int power = 100;
    // Each call sends a full fighter message with the running total. The totals go 110, 120, 125,
    // then 120 and 140, so each step differs from the previous one by exactly its delta.
    auto change = [&](int delta) {
        power += delta;
        world.roster->UpdateFighter(FighterWorld::Message(kAda, FighterType::GENERAL, 20, power));
    };
    const std::string popUp = ViewKeys::PLAYER_FIGHTERS_POWER_VIEW;
    // The context's roots never load, so a view shown on screen is marked so.
    auto shown = [&](const char* key) { ctx.views->GetView(Kelto::Str(key))->state = vask::zuv::basal::ViewState::OPENED; };

    change(10);
    EXPECT_TRUE(ctx.opened.empty()) << "only the main city is open";
    shown(ViewKeys::GENERAL_VIEW);
    change(10);
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{popUp}));
    // Marking the pop-up as open makes the next rise close it before opening it again, so both
    // lists grow.
    shown(ViewKeys::PLAYER_FIGHTERS_POWER_VIEW);
    change(5);
    EXPECT_EQ(ctx.closed, (std::vector<std::string>{popUp})) << "a second rise restarts the pop-up";
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{popUp, popUp}));
    // The number of openings so far is the baseline; the three changes that follow must leave it
    // as it is.
    const size_t before = ctx.OpenedKeys().size();
    change(-5);
    // The flag is global and is set back right after the one change it covers, otherwise the last
    // update would be silent for the wrong reason and later tests would start in a battle.
    Zuv::IsInBattle = true;
    change(20);
    Zuv::IsInBattle = false;
    // Only the level changes, from 20 to 21, with the power still at 140. The handler must compare
    // totals and not react to the update as such.
    world.roster->UpdateFighter(FighterWorld::Message(kAda, FighterType::GENERAL, 21, power));
    EXPECT_EQ(ctx.OpenedKeys().size(), before) << "a fall, a rise in battle and an unchanged total open nothing";

    // The handler subscribed to event objects that outlive this test. Its subscriptions are
    // removed here, so later tests do not call into a handler that is gone.
    auto* views = vask::zuv::basal::ViewEvents::get_Instance();
    views->onOpened->RemoveAll();
    views->onViewRootLoaded->RemoveAll();
    PlayerEventsEX::GetPlayerEvents(nullptr)->onPlayerFightersPowerChanged->RemoveAll();
    PlayerEventsEX::GetPlayerEvents(nullptr)->onPlayerUpgraded->RemoveAll();
}

TEST_F(PlayerTest, AnAccountSwitchLeavesNothingOfThePreviousAccount)
{
    Kelto::Ref<PlayerSOHandler> handler = Kelto::New<PlayerSOHandler>();
    // The state is filled through the same replies and updates the game uses, so that Reset has
    // real values to clear in both owners.
    handler->GetRoleInfoHandler(Reply(Role(77, "First", 9, 1)));
    handler->GetRenameCostHandler(Reply(Kelto::New<dto::ActionResultDTO>()));
    player->SetGameUnion(12);
    player->AddApplyUnionID(3);
    vip->Update(6, 50, 100);
    vip->set_SelectedVIPLevel(6);
    player->Reset();
    // The player and the VIP owner are reset one after the other. The player reads its VIP level
    // from the owner, so the 0 checked below depends on this second call.
    vip->Reset();
    EXPECT_FALSE(player->HasName());
    EXPECT_EQ(player->PlayerID, 0);
    EXPECT_EQ(player->Head, 0);
    EXPECT_EQ(player->get_RenameCost(), nullptr);
    EXPECT_FALSE(player->HasApplyUnion());
    EXPECT_EQ(player->get_VipLevel(), 0);
    EXPECT_EQ(vip->get_SelectedVIPLevel(), 0);
    EXPECT_EQ(vip->MaxExp, 0);
}

TEST_F(PlayerTest, PortraitsFallBackToTheGendersFirstAndAFightersOpensAtItsFirstOpenQuality)
{
    world.Load<HeadModel>(LudraLiterals::kHeadTableName);
    RoleHeadOwner* heads = world.host.Register(Kelto::New<RoleHeadOwner>());
    using vask::zuv::basal::domain::Gender;
    // Copies a script list into a vector for comparison and turns null into an empty one. That
    // hides a null result, which is why the female list is also checked for null on its own.
    auto ids = [](RoleHeadOwner::Ids* list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
            out.push_back(list->get_Item(i));
        return out;
    };
    EXPECT_EQ(ids(heads->GetSysHeadItemIDListByGender(Gender::MALE)), (std::vector<int32_t>{1081000001, 1081000002}));
    EXPECT_TRUE(ids(heads->GetSysHeadItemIDListByGender(Gender::FEMALE)).empty()) << "no lord of the gender";
    EXPECT_NE(heads->GetSysHeadItemIDListByGender(Gender::FEMALE), nullptr);
    EXPECT_EQ(ids(heads->GetHeadItemIDListByType(HeadType::FIGHTER)), (std::vector<int32_t>{1081000011, 1081000012}));
    struct Case
    {
        int32_t head;
        Gender gender;
        int32_t shown;
    };
    // A head of 0 or -1, an id missing from the table and a fighter's id are no usable portraits,
    // so the male player gets the first one, 1081000001. Female has no lord to fall back to, so
    // the given value comes back unchanged: 0 stays 0 and -1 stays -1.
    for (const Case& c : {Case{0, Gender::MALE, 1081000001}, Case{-1, Gender::MALE, 1081000001},
                          Case{1081000002, Gender::MALE, 1081000002}, Case{1081009999, Gender::MALE, 1081000001},
                          Case{kAda, Gender::MALE, 1081000001},
                          Case{0, Gender::FEMALE, 0},
                          Case{-1, Gender::FEMALE, -1}})
        EXPECT_EQ(RoleHeadOwner::GetHeadID(c.head, c.gender), c.shown) << c.head;
    // Another player's record shows its own head unless none was chosen.
    Player::InstallDomainHost();
    // The difference from the cases above is 1081009999: another player's record keeps an id that
    // is not in the table, where RoleHeadOwner::GetHeadID would replace it with the first
    // portrait.
    for (const Case& c : {Case{0, Gender::MALE, 1081000001}, Case{-1, Gender::MALE, 1081000001},
                          Case{1081000002, Gender::MALE, 1081000002}, Case{1081009999, Gender::MALE, 1081009999},
                          Case{0, Gender::FEMALE, 0}, Case{-1, Gender::FEMALE, -1}})
    {
        auto* other = Kelto::New<vask::zuv::basal::domain::BasePlayer>();
        other->Head = c.head;
        other->set_Gender(c.gender);
        EXPECT_EQ(other->GetHeadID(), c.shown) << c.head;
    }

    using vask::zuv::basal::domain::FighterQuality;
    auto* ada = vask::zuv::basal::domain::DomainUtil::GetModel<vask::zuv::fighter::FighterModel>(kAda);
    auto* bo = vask::zuv::basal::domain::DomainUtil::GetModel<vask::zuv::fighter::FighterModel>(kBo);
    EXPECT_FALSE(RoleHeadOwner::IsOpen(ada)) << "not owned";
    // Owning the fighter is not enough. The default quality is too low, and raising the same
    // fighter to GREEN through UpdateByData is what opens the portrait, so the state is read live.
    vask::zuv::fighter::FighterImpl* owned = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20));
    EXPECT_FALSE(RoleHeadOwner::IsOpen(ada)) << "below its first open quality";
    owned->UpdateByData(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 100, FighterQuality::GREEN));
    EXPECT_TRUE(RoleHeadOwner::IsOpen(ada)) << "at exactly that quality";
    // Even GOLD does not open this one: a model without a listed open quality stays locked however
    // good the fighter is.
    world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 20, 100, FighterQuality::GOLD));
    EXPECT_FALSE(RoleHeadOwner::IsOpen(bo)) << "no open quality listed";
}

TEST_F(PlayerTest, ANewAccountGetsSoundAndRemindersAndTheRemindersFollowTheScheduleAndTheSwitch)
{
    Kelto::Ref<playertest::FakeNotifications> service = Kelto::New<playertest::FakeNotifications>();
    // The fake is installed before the first state is applied, since applying the reminders
    // cancels and schedules at once.
    vask::zuv::basal::ZuvLudraUtil::SetNotifications(service.Get());
    auto stored = [&](PlayerSysSetType type) {
        return Zuv::LocalData->GetString(ZuvPlayerSysSetTypes::GetLocalDataKey(type), Kelto::Str(""))->ToUTF8();
    };
    // Writes the schedule into the same property that SetEnergyReminders reads. Nothing is
    // rescheduled by this alone; it takes effect the next time the switch is applied.
    auto schedule = [&](const char* json) {
        Zuv::valueProperties->SetText(Kelto::Str(LudraLiterals::kEnergyReminderScheduleKey), Kelto::Str(json));
    };
    schedule(R"({"Items": [{"Time": "12:00", "Msg": "noon"}, {"Time": "18:30", "Msg": "evening"}]})");
    // Nothing is stored yet, so this is a first login: the defaults apply and are written. Of the
    // two reminders only 18:30 is still ahead of the fake clock's 15:00.
    ZuvPlayerSysSetTypes::ApplyStoredStates();
    EXPECT_EQ(stored(PlayerSysSetType::MUTE_MUSIC), "False");
    EXPECT_EQ(stored(PlayerSysSetType::MUTE_AUDIO), "False");
    EXPECT_EQ(stored(PlayerSysSetType::PUSH_ENERGY), "True");
    EXPECT_EQ(service->scheduled, (std::vector<std::string>{"evening@18:30"})) << "at 15:00 noon has passed";

    ZuvPlayerSysSetTypes::DoSysSet(PlayerSysSetType::PUSH_ENERGY, false);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(stored(PlayerSysSetType::PUSH_ENERGY), "False");
    // The default for the reminders is on, so an empty list here shows that the stored "False" was
    // read and not the default.
    ZuvPlayerSysSetTypes::ApplyStoredStates();
    EXPECT_TRUE(service->scheduled.empty()) << "the stored choice holds at the next login";

    struct Case
    {
        const char* name;
        const char* json;
        std::vector<std::string> scheduled;
        bool warned;
    };
    // The cases run with the switch turned on and build on the reminders left by the one before.
    // The last case expects an empty list, so it also shows that 17:05 from the second case was
    // cancelled first.
    const Case cases[] = {
        {"malformed text", R"({"Items": [)", {}, true},
        {"malformed time", R"({"Items": [{"Time": "16h", "Msg": "x"}, {"Time": "17:05", "Msg": "y"}]})", {"y@17:5"}, true},
        {"out of range", R"({"Items": [{"Time": "24:00", "Msg": "x"}, {"Time": "16:60", "Msg": "y"}]})", {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, a warning logged by an earlier case would still be found and the warned
        // column would prove nothing.
        testlog::Clear();
        schedule(c.json);
        ZuvPlayerSysSetTypes::DoSysSet(PlayerSysSetType::PUSH_ENERGY, true);
        EXPECT_EQ(service->scheduled, c.scheduled);
        EXPECT_EQ(testlog::Contains("energy reminder"), c.warned);
    }

    // The enum has a fixed underlying type, so 7 is a valid value that the table does not hold.
    // The unchanged cancel count shows that no action ran for it.
    const auto unknown = static_cast<PlayerSysSetType>(7);
    const int32_t cancels = service->cancels;
    ZuvPlayerSysSetTypes::DoSysSet(unknown, true);
    EXPECT_EQ(service->cancels, cancels);
    EXPECT_EQ(ZuvPlayerSysSetTypes::GetLocalDataKey(unknown)->ToUTF8(), "");
    EXPECT_FALSE(ZuvPlayerSysSetTypes::IsPush(unknown));
    // The service belongs to this test, so it is taken out again before its reference goes away.
    vask::zuv::basal::ZuvLudraUtil::SetNotifications(nullptr);
}

KELTO_DEFINE_NAMED(playertest::FixedLevelPlayer, "Tests", "FixedLevelPlayer")

// Level, power and VIP level are properties a kind of player overrides; the
// property's record reaches the override.
// The seven views, in order, with their bundles (each its own prefab) and
// kinds; the player's information keeps the city's camera on behind it.
TEST_F(PlayerTest, TheSevenViewsAndThePlayerScreenKeepsTheCityBehindIt)
{
    using vask::zuv::basal::ViewKeys;
    using vask::zuv::basal::ViewType;
    // A fresh view manager, separate from the one of the fixture's context, so a view found here
    // can only come from RegisterViews.
    auto* views = Kelto::New<vask::zuv::basal::ViewManager>();
    PlayerConfig::RegisterViews(views);
    const struct
    {
        const char* key;
        ViewType type;
    } expected[] = {{ViewKeys::VIP_VIEW, ViewType::PANEL},
                    {ViewKeys::PLAYER_VIEW, ViewType::PANEL},
                    {ViewKeys::PLAYER_SELECT_HEAD_VIEW, ViewType::BOX},
                    {ViewKeys::PLAYER_SYE_SET_VIEW, ViewType::BOX},
                    {ViewKeys::PLAYER_GILF_EXCHANGE_VIEW, ViewType::BOX},
                    {ViewKeys::PLAYER_CREATE_NAME_VIEW, ViewType::BOX},
                    {ViewKeys::PLAYER_FIGHTERS_POWER_VIEW, ViewType::TOOLTIP}};
    for (const auto& e : expected)
    {
        vask::zuv::basal::View* view = views->GetView(Kelto::Str(e.key));
        // Asserted because the view is dereferenced right below; a missing one ends the test with
        // its key in the message.
        ASSERT_NE(view, nullptr) << e.key;
        EXPECT_EQ(view->get_Type(), e.type) << e.key;
        // The default false stands for a view without the attribute, so the comparison expects
        // true for the player's view alone and false for the other six.
        EXPECT_EQ(view->GetAttr<bool>(Kelto::Str(LudraLiterals::kMainKeepCameraAttr), false),
                  std::string(e.key) == ViewKeys::PLAYER_VIEW)
            << e.key << ": only the player's information keeps the city's camera on";
    }
}

TEST(BasePlayerTest, LevelPowerAndVipLevelAreOverridableProperties)
{
    // This test uses no fixture, so it starts the script runtime itself before asking for a class.
    Kelto::Initialize();
    Kelto::ScriptClass* base = Kelto::ClassOf<vask::zuv::basal::domain::BasePlayer>();
    std::vector<std::string> names;
    // The names are gathered from the base class's own records, so a property declared only in a
    // derived class would not satisfy the search.
    for (Kelto::ScriptProperty* p : base->properties)
        names.push_back(p->name.c_str());
    for (const char* name : {"Level", "Power", "VipLevel"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    auto* fixed = Kelto::New<playertest::FixedLevelPlayer>();
    // Both setters store a value, but only the level is overridden: it reads 42 in spite of the 3,
    // while the VIP level reads back its 5.
    fixed->set_Level(3);
    fixed->set_VipLevel(5);
    vask::zuv::basal::domain::BasePlayer* seen = fixed;
    EXPECT_EQ(seen->get_Level(), 42);
    EXPECT_EQ(seen->get_VipLevel(), 5);
    for (Kelto::ScriptProperty* p : base->properties)
    {
        if (std::string(p->name.c_str()) == "Level")
        {
            // The record comes from the base class and the object is the derived one. Reading
            // through it must reach the override, so the boxed value is 42 and not the stored 3.
            EXPECT_EQ(*Kelto::Unbox<int32_t>(Kelto::GetPropertyValue(fixed, p)), 42);
        }
    }
}
