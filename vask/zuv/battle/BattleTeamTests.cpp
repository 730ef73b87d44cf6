// Formations and teams: placing and lookups on the formation area, the sweep
// of the dead (a lone totem goes unasked), liveness without totems, and a
// team's walk through its formations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "vask/zuv/battle/BattleTeam.h"

using namespace vask::zuv::battle;
using vask::zuv::basal::Position;
using vask::zuv::basal::domain::FighterType;

namespace BattleTeamTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// A battler that refuses to leave the grid.
class StubbornBattler : public ZuvBattler
{
    KELTO_SCRIPT_CLASS(ZuvBattler)
public:
    // Asked only in the sweep's first pass, so a dead battler of this class keeps its cell until
    // the whole formation falls.
    bool CanRemove() override { return false; }
};
}  // namespace BattleTeamTests
KELTO_DEFINE_NAMED(BattleTeamTests::StubbornBattler, "Tests", "StubbornBattler")

namespace
{
// Builds a battler with just the state these tests need and expects the formation to accept it, so
// a refusal has to be tested without it. The id is 100 + row * 10 + col: row 1, column 0 gives
// 110, the number the event trace prints. It is not the id GetBattlerID would compute.
template <class T = ZuvBattler>
T* Placed(BattleFormation* formation, int32_t row, int32_t col, int32_t hp, FighterType type = FighterType::GENERAL)
{
    auto* battler = Kelto::New<T>();
    battler->id = 100 + row * 10 + col;
    battler->position = Position::Get(row, col);
    battler->hp = hp;
    battler->maxHP = 100;
    battler->fighterType = type;
    EXPECT_TRUE(formation->AddBattler(battler));
    return battler;
}

class BattleTeamTest : public ::testing::Test
{
protected:
    // Runs before each test body, and so ahead of its first Kelto::New.
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(BattleTeamTest, PlacesAreFoundOnlyInsideTheAreaAndATakenOneRefuses)
{
    auto* formation = Kelto::New<BattleFormation>(Camp::ATTACK, int32_t{1}, int32_t{7});
    // ATTACK is 1, so formation index 1 gives 1 * 100 + 1 = 101; the server's id, 7, plays no
    // part.
    EXPECT_EQ(formation->get_ID(), 101);
    ZuvBattler* front = Placed(formation, 0, 0, 50);
    ZuvBattler* outside = Placed(formation, 1, -2, 50);  // kept, never found
    EXPECT_TRUE(formation->HasBattler(0, 0));
    EXPECT_EQ(formation->GetBattler(Position::Get(0, 0)), front);
    EXPECT_FALSE(formation->HasBattler(1, -2));
    EXPECT_EQ(formation->GetBattler(1, -2), nullptr);
    // Row 3 would map to cell 3 * 3 + 1 = 10, past the nine cells, so the area check has to answer
    // first.
    EXPECT_FALSE(formation->HasBattler(3, 0));

    auto* second = Kelto::New<ZuvBattler>();
    second->position = Position::Get(0, 0);
    // A refusal must leave both views alone: the cell keeps its first battler and the list stays
    // at two.
    EXPECT_FALSE(formation->AddBattler(second));
    EXPECT_EQ(formation->GetBattler(0, 0), front);
    EXPECT_EQ(formation->get_TotalBattlerList()->get_Count(), 2);
    EXPECT_EQ(formation->get_TotalBattlerList()->get_Item(1), outside);

    ZuvBattler* totem = Placed(formation, 2, 1, 50, FighterType::TOTEM);
    EXPECT_TRUE(formation->HasBattler(2, 1));
    EXPECT_FALSE(formation->HasBattler(2, 1, true));
    // The live lists follow the placing list, so the battler outside the area counts: front,
    // outside and totem make three, or two without the totem.
    EXPECT_EQ(formation->get_LiveBattlerList()->get_Count(), 3);
    EXPECT_EQ(formation->get_LiveBattlerList_NoTotem()->get_Count(), 2);
    EXPECT_EQ(formation->get_LiveBattlerList()->get_Item(2), totem);
    EXPECT_FALSE(formation->get_AllSkillSelected());
}

TEST_F(BattleTeamTest, TheSweepTakesTheAgreeingDeadAndEveryoneOnceTheFormationFalls)
{
    auto* formation = Kelto::New<BattleFormation>(Camp::DEFEND, int32_t{0}, int32_t{0});
    ZuvBattler* fighter = Placed(formation, 0, -1, 40);
    ZuvBattler* dead = Placed(formation, 1, 0, 0);
    auto* stubborn = Placed<BattleTeamTests::StubbornBattler>(formation, 1, 1, 0);
    ZuvBattler* totem = Placed(formation, 2, 0, 30, FighterType::TOTEM);
    // Attached before the sweep so that it catches both removal events.
    battletest::EventTrace deadTrace(dead);
    // The fighter keeps the formation alive, so only the first pass runs: the plain dead battler
    // leaves, the stubborn one stays and the live totem is passed over.
    formation->RemoveDeadBattlers();
    EXPECT_FALSE(formation->HasBattler(1, 0));
    EXPECT_EQ(deadTrace.Lines(), (std::vector<std::string>{"110 REMOVE_START", "110 REMOVE_END"}));
    EXPECT_EQ(formation->GetBattler(1, 1), stubborn);  // it refused
    EXPECT_TRUE(formation->get_Live());

    // With the fighter dead only the totem lives: the formation has fallen and
    // everyone left goes, unasked.
    fighter->hp = 0;
    EXPECT_FALSE(formation->get_Live());
    // The stubborn battler refuses again in the first pass; the second then takes it and the totem
    // without asking.
    formation->RemoveDeadBattlers();
    for (auto [row, col] : std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {1, 1}, {2, 0}})
        EXPECT_FALSE(formation->HasBattler(row, col)) << row << " " << col;
    // Leaving the grid neither kills a battler nor drops it from the placing list, which still
    // holds all four.
    EXPECT_TRUE(totem->get_Live());
    EXPECT_EQ(formation->get_TotalBattlerList()->get_Count(), 4);
    EXPECT_FALSE(formation->get_AllSkillSelected());  // the live totem has no pick
}

TEST_F(BattleTeamTest, ATeamWalksItsFormationsAndLivesWhileAnyDoes)
{
    auto* team = Kelto::New<BattleTeam>(Camp::ATTACK, int32_t{9});
    auto* first = Kelto::New<BattleFormation>(Camp::ATTACK, int32_t{0}, int32_t{0});
    auto* second = Kelto::New<BattleFormation>(Camp::ATTACK, int32_t{1}, int32_t{0});
    team->AddFormation(first);
    team->AddFormation(second);
    // With zero HP here, only the second formation can make the team live.
    Placed(first, 0, 0, 0);
    Placed(second, 0, 0, 10);
    EXPECT_TRUE(team->get_Live());  // the untouched second formation
    std::vector<bool> steps;
    for (int32_t i = 0; i < 4; ++i)
        steps.push_back(team->NextFormation());
    // The index moves on every call, from -1 through 0 and 1, which exist, to 2 and 3, which do
    // not.
    EXPECT_EQ(steps, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(team->get_CurrIndex(), 3);
}
