// The guild war's state: a side's castles by index with a gap found as
// none, the sides told apart by the player's guild, and the alteration
// block's castle and war-information steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/UnionCastleDTO.h"
#include "vask/dto/UnionCastleLevelsDTO.h"
#include "vask/dto/UnionWarInfoDTO.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionWar.h"

using namespace vask::zuv::union_;
using vask::zuv::main::DTOHandler;
using vask::zuv::testing::DomainTestHost;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
constexpr int64_t kOwnGuild = 40;
constexpr int64_t kOtherGuild = 50;

// Sets only the index and the guard's name. A test that needs the guild or the side on the castle
// fills them in itself.
UnionWarCastleInfo* Castle(int32_t index, const char* guard)
{
    auto* castle = Kelto::New<UnionWarCastleInfo>();
    castle->Index = index;
    castle->GuardName = Kelto::Str(guard);
    return castle;
}

// Drives the war through DTOHandler, the way an alteration block reaches it, with only the union
// war's steps installed.
class UnionWarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The step table is static and shared with other tests. It is saved and emptied before the
        // install, so no other steps run, and TearDown puts it back.
        saved = DTOHandler::steps;
        DTOHandler::steps = nullptr;
        UnionWarSync::InstallAlterSteps();
        self = host.Register(Kelto::New<vask::zuv::player::Player>());
        self->UnionID = kOwnGuild;
        war = host.Register(Kelto::New<UnionWar>());
        auto* events = UnionEvents::get_INS();
        events->onUnionWarChanged->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info* info) {
            // Both events write to the same list, so a test sees an unexpected event of either
            // kind.
            senders.push_back(info->Sender.Get());
        }));
        events->onUnionWarCastleChanged->Add(UnionEvents::E::Handler::FromLambda([this](UnionEvents::E::Info* info) {
            senders.push_back(info->Sender.Get());
        }));
    }
    void TearDown() override
    {
        UnionEvents::get_INS()->onUnionWarChanged->RemoveAll();
        UnionEvents::get_INS()->onUnionWarCastleChanged->RemoveAll();
        DTOHandler::steps = saved;
    }
    DomainTestHost host;
    Kelto::Array<DTOHandler::Step*>* saved = nullptr;
    vask::zuv::player::Player* self = nullptr;
    UnionWar* war = nullptr;
    // Each war event's sender, in order.
    Kelto::TracedVector<System::Object*> senders;
    // True only if exactly one event fired and this object sent it; a second event of either kind
    // makes it false.
    bool Told(System::Object* sender) const { return senders.size() == 1 && senders[0] == sender; }
};
}  // namespace

TEST_F(UnionWarTest, ASidesCastlesAreFoundByIndexAndAGapIsNone)
{
    // A guild id other than the player's leads to the opponent's side, the same object as the
    // lookup by type gives.
    UnionWarCamp* opponent = war->GetCamp(kOtherGuild);
    EXPECT_EQ(opponent, war->GetCamp(UnionWarCampType::OPPONENT));
    EXPECT_EQ(war->GetCamp(kOwnGuild), war->GetCamp(UnionWarCampType::OWN_SIDE));
    // Added as 3, 0, 1 and expected as 0, 1, 3, so AddCastle need not be called in index order.
    for (int32_t index : {3, 0, 1})
        opponent->AddCastle(Castle(index, index == 1 ? "" : "Bo"));
    std::vector<int32_t> order;
    for (int32_t i = 0; i < opponent->GetCastleList()->get_Count(); ++i)
        order.push_back(opponent->GetCastleList()->get_Item(i)->Index);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 3}));
    // Index 3 sits at position 2 behind the gap, so neither 2 nor 3 is found: the castle at a
    // position has to carry that same index.
    const struct
    {
        int32_t index;
        int32_t found;  // -1: none
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, -1}, {-1, -1}};
    for (const auto& c : cases)
    {
        UnionWarCastleInfo* castle = war->GetCastle(kOtherGuild, c.index);
        EXPECT_EQ(castle != nullptr ? castle->Index : -1, c.found) << c.index;
    }
    EXPECT_TRUE(war->GetCastle(UnionWarCampType::OPPONENT, 1)->get_Empty()) << "no guard's name, no guard";
    EXPECT_FALSE(war->GetCastle(UnionWarCampType::OPPONENT, 0)->get_Empty());
    EXPECT_EQ(war->GetCastle(UnionWarCampType::OWN_SIDE, 0), nullptr) << "the other side holds none";
}

TEST_F(UnionWarTest, ACastleMessageReplacesTheCastlesLevelsStarsAndGuardButNotItsName)
{
    UnionWarCastleInfo* castle = Castle(0, "Ann");
    // The levels of a castle message copy guild and side from the held castle, so both are set
    // here for the checks on the levels below.
    castle->UnionID = kOwnGuild;
    castle->CampType = UnionWarCampType::OWN_SIDE;
    war->GetCamp(UnionWarCampType::OWN_SIDE)->AddCastle(castle);
    // A level the message does not contain. It must be gone afterwards, which shows that levels
    // are replaced and not merged.
    auto* stale = Kelto::New<UnionWarCastleLevelInfo>();
    stale->ID = 1;
    castle->AddLevel(stale);

    auto* message = Kelto::New<dto::UnionCastleDTO>();
    message->set_unionID(kOwnGuild);
    message->set_index(0);
    message->set_star(2);
    auto* guard = Kelto::New<dto::TeamInfoDTO>();
    guard->set_playerID(9);
    guard->set_head(4);
    guard->set_level(31);
    // Differs from the castle's "Ann" on purpose: the guard's name in the message must not
    // overwrite GuardName.
    guard->set_name(Kelto::Str("Someone else"));
    guard->set_formations(Kelto::New<List<dto::FormationInfoDTO*>>());
    auto* formation = Kelto::New<dto::FormationInfoDTO>();
    formation->set_power(880);
    guard->get_formations()->Add(formation);
    message->set_guard(guard);
    message->set_levelsList(Kelto::New<List<dto::UnionCastleLevelsDTO*>>());
    // Given in falling order and expected as 20, 30. Only level 20 is destroyed, by "Cy", so a
    // mix-up of the two would show.
    for (int64_t id : {int64_t{30}, int64_t{20}})
    {
        auto* level = Kelto::New<dto::UnionCastleLevelsDTO>();
        level->set_id(id);
        level->set_destory(id == 20);
        level->set_destoryName(Kelto::Str(id == 20 ? "Cy" : ""));
        message->get_levelsList()->Add(level);
    }
    auto* body = Kelto::New<dto::BaseDTO>();
    // A body with no castle and no war information must pass through the steps without an event.
    DTOHandler::HandleDTO(body);
    EXPECT_TRUE(senders.empty()) << "no castle, no event";
    body->set__castle(message);
    DTOHandler::HandleDTO(body);

    EXPECT_TRUE(Told(message));
    EXPECT_EQ(castle->Star, 2);
    EXPECT_EQ(castle->GuardName->ToUTF8(), "Ann") << "the name comes from the side's list";
    EXPECT_EQ(castle->PlayerID, 9);
    EXPECT_EQ(castle->PlayerHeadID, 4);
    EXPECT_EQ(castle->PlayerLevel, 31);
    ASSERT_NE(castle->Formation, nullptr);
    EXPECT_EQ(castle->Formation->Power, 880);
    UnionWarCastleInfo::Levels* levels = castle->GetLevelList();
    ASSERT_EQ(levels->get_Count(), 2) << "the level the message lacks is gone";
    EXPECT_EQ(levels->get_Item(0)->ID, 20);
    EXPECT_TRUE(levels->get_Item(0)->Destroyed);
    EXPECT_EQ(levels->get_Item(0)->DestroyerName->ToUTF8(), "Cy");
    EXPECT_EQ(levels->get_Item(0)->UnionID, kOwnGuild);
    EXPECT_EQ(levels->get_Item(0)->CampType, UnionWarCampType::OWN_SIDE);
    EXPECT_EQ(levels->get_Item(1)->ID, 30);
    EXPECT_FALSE(levels->get_Item(1)->Destroyed);

    // A message for a castle the side does not hold (past its last index,
    // negative, far out) changes no castle.
    for (int32_t index : {1, -1, 1 << 30})
    {
        message->set_index(index);
        // 7 differs from the 2 stars held, so a message applied to the wrong castle would show.
        // Events are not checked here, as a message for a castle not held still fires one.
        message->set_star(7);
        DTOHandler::HandleDTO(body);
    }
    EXPECT_EQ(castle->Star, 2);
    EXPECT_EQ(castle->GetLevelList()->get_Count(), 2);
    EXPECT_EQ(war->GetCamp(UnionWarCampType::OWN_SIDE)->GetCastleList()->get_Count(), 1);

    // Without the war neither step does anything, and nobody is told.
    host.Unregister<UnionWar>();
    // Drops the events of the loop above, so the empty list below speaks only for the call without
    // the war.
    senders.clear();
    // Index 0 is held again, so the missing registration is the only reason the castle stays as it
    // is.
    message->set_index(0);
    auto* info = Kelto::New<dto::UnionWarInfoDTO>();
    info->set_id(12);
    body->set__unionWarInfo(info);
    DTOHandler::HandleDTO(body);
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(castle->Star, 2);
    // The test still holds the unregistered war; its id was never set, and the 12 in the message
    // must not reach it.
    EXPECT_EQ(war->ID, 0);
}

TEST_F(UnionWarTest, WarInformationSetsTheSidesByThePlayersGuildAndKeepsTheirNames)
{
    war->GetCamp(UnionWarCampType::OWN_SIDE)->InitCamp(kOwnGuild, Kelto::Str("Ours"), 0);
    war->GetCamp(UnionWarCampType::OPPONENT)->InitCamp(kOtherGuild, Kelto::Str("Theirs"), 0);
    // The attacker has 5 stars and the defender 3 in both cases, so the player's side is expected
    // to have 5 when attacking and 3 when defending.
    const struct
    {
        int64_t attacker, defender;
        int32_t ownStar, opponentStar;
    } cases[] = {
        {kOwnGuild, kOtherGuild, 5, 3},  // the player's guild attacks
        {kOtherGuild, kOwnGuild, 3, 5},  // the player's guild defends
    };
    // Both cases run on the same war, so the second one starts from the first one's state and has
    // to swap the stars while ids and names stay with their sides.
    for (const auto& c : cases)
    {
        senders.clear();
        auto* info = Kelto::New<dto::UnionWarInfoDTO>();
        info->set_id(12);
        info->set_endTime(1'700'000'000'000);
        info->set_attackUnionID(c.attacker);
        info->set_defUnionID(c.defender);
        info->set_attackStar(5);
        info->set_defendStar(3);
        auto* body = Kelto::New<dto::BaseDTO>();
        body->set__unionWarInfo(info);
        DTOHandler::HandleDTO(body);
        EXPECT_TRUE(Told(info));
        EXPECT_EQ(war->ID, 12);
        EXPECT_EQ(war->EndTime, 1'700'000'000'000);
        UnionWarCamp* own = war->GetCamp(UnionWarCampType::OWN_SIDE);
        UnionWarCamp* opponent = war->GetCamp(UnionWarCampType::OPPONENT);
        EXPECT_EQ(own->UnionID, kOwnGuild) << c.attacker;
        EXPECT_EQ(own->Star, c.ownStar) << c.attacker;
        EXPECT_EQ(opponent->UnionID, kOtherGuild) << c.attacker;
        EXPECT_EQ(opponent->Star, c.opponentStar) << c.attacker;
        EXPECT_EQ(own->UnionName->ToUTF8(), "Ours");
        EXPECT_EQ(opponent->UnionName->ToUTF8(), "Theirs");
    }
}
