// The skill module's small tables: skill ranges, camera-shake rows and their
// map, effect rows with their owner and entries, and the battlefield rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/SkillRanges.h"
#include "vask/zuv/battle/skill/SkillShake.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

using namespace vask::zuv::skill;
using vask::zuv::basal::Position;
using vask::zuv::basal::domain::ModelPackage;
using vask::zuv::testing::ReadFixture;

namespace
{
namespace L = LudraLiterals;

// Sends a row through its own Serialize and Deserialize and answers a second row built from the
// bytes alone, so a test can tell which columns survive the trip.
template <class T>
T* RoundTrip(T* row)
{
    vask::core::ByteArray* bytes = row->Serialize()->ToByteArray();
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    T* copy = Kelto::New<T>();
    copy->Deserialize(window);
    // Deserialize moves the window along as it reads, so a count of 0 means that the reader used
    // up exactly what the writer put out. The check is an EXPECT, so the copy is still returned
    // and the caller's own checks run too.
    EXPECT_EQ(window.count, 0);
    return copy;
}

// Turns script positions into plain pairs that gtest can compare. Order and duplicates are kept,
// because the tests below check the order of a range and not just its members.
std::vector<std::pair<int32_t, int32_t>> Cells(SkillRanges::Positions* positions)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t i = 0; i < positions->get_Count(); ++i)
        cells.emplace_back(positions->get_Item(i).row, positions->get_Item(i).col);
    return cells;
}

class SkillTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { LudraEngine::testing::StartScripting(); }
};
}  // namespace

// The order is part of the contract: the aimed position comes at index 0, then the other cells by
// rising row and, within a row, by rising column.
TEST_F(SkillTablesTest, ARangeCoversTheAimedPositionFirstThenItsOffsetsRowByRow)
{
    using Cellz = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Cells(SkillRanges::CountTargetPostion(SkillRange::SINGLE, Position::Get(1, 1))), (Cellz{{1, 1}}));
    // The plus is longer along the rows than along the columns: two steps either way by row, one
    // by column.
    EXPECT_EQ(Cells(SkillRanges::CountTargetPostion(SkillRange::PLUS, Position::Get(0, 0))),
              (Cellz{{0, 0}, {-2, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, 0}, {2, 0}}));
    // The offsets -2, -1, 1 and 2 are added to row 1, giving rows -1, 0, 2 and 3. The negative row
    // stays in the answer.
    EXPECT_EQ(Cells(SkillRanges::CountTargetPostion(SkillRange::HORIZONTAL, Position::Get(1, 0))),
              (Cellz{{1, 0}, {-1, 0}, {0, 0}, {2, 0}, {3, 0}}));
    // Aiming off the centre shows that the offsets follow the target: column -1 gives its
    // neighbours -2 and 0, with the row left at 2.
    EXPECT_EQ(Cells(SkillRanges::CountTargetPostion(SkillRange::VERTICAL, Position::Get(2, -1))),
              (Cellz{{2, -1}, {2, -2}, {2, 0}}));
    EXPECT_EQ(Cells(SkillRanges::CountTargetPostion(SkillRange::SHORT_PLUS, Position::Get(0, 0))),
              (Cellz{{0, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, 0}}));
    const Cellz all = Cells(SkillRanges::CountTargetPostion(SkillRange::ALL, Position::Get(0, 0)));
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(all[1], std::make_pair(-2, -2));
    // Index 0 is the aimed cell, rows -2 and -1 fill indexes 1 to 10, and (0, -2) and (0, -1) take
    // 11 and 12. The centre is not listed a second time, so index 13 is (0, 1).
    EXPECT_EQ(all[13], std::make_pair(0, 1));  // the centre is skipped
    // These numbers have no range of their own, so the lookup must raise instead of answering an
    // empty list.
    for (int32_t range : {0, 3, 64})
        EXPECT_EQ(Kelto::testing::Raised([range] {
                      SkillRanges::CountTargetPostion(static_cast<SkillRange>(range), Position::Get(0, 0));
                  }).first,
                  "KeyNotFoundException")
            << range;
}

TEST_F(SkillTablesTest, ShakeRowsKeepSinglePrecisionAndALaterRowOfAnIdWins)
{
    auto* package = vask::zuv::testing::FixtureTable<ZuvSkillShakeModel>(L::kSkillShakeTableName);
    SkillShakeMap* map = MakeShakeMap(package);
    EXPECT_EQ(map->get_Count(), 2);
    // The map keeps the last row of an ID: ID 1 answers 9 shakes, while the list's first row, read
    // below as jolt, has 3.
    EXPECT_EQ(map->get_Item(1)->NumberOfShakes, 9);
    ZuvSkillShakeModel* jolt = package->get_ModelList()->get_Item(0);
    // The amount is stored as a float and widened on reading, so it equals 0.1f as a double and
    // not the literal 0.1, which differs from it after about eight digits.
    EXPECT_EQ(jolt->get_ShakeAmountX(), static_cast<double>(0.1f));
    EXPECT_EQ(jolt->GetLifecycle(), StageLifecycle::ATTACK_START);
    EXPECT_EQ(map->get_Item(2)->get_Lifecycle()->ToUTF8(), "ATTACK_END");

    ZuvSkillShakeModel* copy = RoundTrip(jolt);
    EXPECT_EQ(copy->get_Lifecycle()->ToUTF8(), "ATTACK_START");
    EXPECT_EQ(copy->NumberOfShakes, 3);
    EXPECT_EQ(copy->get_ShakeAmountY(), static_cast<double>(0.2f));
    // This value and the three after it are exact in binary, so unlike 0.1f and 0.2f they compare
    // equal to plain double literals.
    EXPECT_EQ(copy->get_RotationAmountZ(), -2.25);
    EXPECT_EQ(copy->get_Distance(), 0.5);
    EXPECT_EQ(copy->get_Speed(), 40.0);
    EXPECT_EQ(copy->get_Decay(), 0.75);
    EXPECT_TRUE(copy->IsOnce);
    EXPECT_EQ(copy->Desc->ToUTF8(), "A short jolt");
}

TEST_F(SkillTablesTest, EffectRowsMountInFrontByDefaultAndTravelWithTheirMountPointsName)
{
    EffectModelOwner* owner = EffectModelOwner::Create(vask::zuv::testing::FixtureTable<ZuvEffectModel>(L::kEffectTableName));
    ZuvEffectModel* storm = owner->GetEffectModel(Kelto::Str("fx_storm"));
    EXPECT_EQ(storm->Desc->ToUTF8(), "The later storm");
    EXPECT_EQ(storm->GetMountPoint(), EffectMountPoint::IN_FRONT_OF_ALL_AVATAR);
    EXPECT_EQ(storm->AudioNameList->get_Count(), 0);
    // Raised answers the exception's type name and its message. The message has to carry the ID
    // that was asked for, so that a bad reference in a table can be found.
    const auto missing = Kelto::testing::Raised([&] { owner->GetEffectModel(Kelto::Str("fx_none")); });
    EXPECT_EQ(missing.first, "ArgumentException");
    EXPECT_NE(missing.second.find("fx_none"), std::string::npos);

    ZuvEffectModel* slash = owner->GetEffectModel(Kelto::Str("fx_slash"));
    ZuvEffectModel* copy = RoundTrip(slash);
    EXPECT_EQ(copy->ID->ToUTF8(), "fx_slash");
    EXPECT_EQ(copy->Delay, 100);
    EXPECT_EQ(copy->Timeout, 600);
    EXPECT_EQ(copy->Desc->ToUTF8(), "A bright arc");
    EXPECT_TRUE(copy->IsNoReversal);
    EXPECT_EQ(copy->AudioNameList->get_Item(1)->ToUTF8(), "sfx_ring");
    EXPECT_EQ(copy->AudioDelayList->get_Item(1), 250);
    EXPECT_TRUE(copy->IsOnce);
    // The mount point is checked both as the enum and as the name, since the column holds the name
    // while the code works with the enum.
    EXPECT_EQ(copy->GetMountPoint(), EffectMountPoint::BEHIND_AVATAR);
    EXPECT_EQ(copy->get_MountPoint()->ToUTF8(), "BEHIND_AVATAR");

    // Entries of levels 5 and 10: a level-3 skill shows both, 7 one, 11 none.
    auto* infos = Kelto::New<EffectModelOwner::Infos>();
    for (auto [id, maxLevel] : std::vector<std::pair<const char*, int32_t>>{{"fx_slash", 5}, {"fx_burn", 10}})
    {
        EffectInfo* info = Kelto::New<EffectInfo>();
        info->ID = Kelto::Str(id);
        info->MaxLevel = maxLevel;
        infos->Add(info);
    }
    EXPECT_EQ(owner->Pick(infos, 3)->get_Count(), 2);
    // At level 7 the entry with MaxLevel 5 has run out and the one with 10 still applies, so
    // fx_burn moves up to index 0.
    EXPECT_EQ(owner->Pick(infos, 7)->get_Item(0)->ID->ToUTF8(), "fx_burn");
    EXPECT_EQ(owner->Pick(infos, 7)->get_Count(), 1);
    EXPECT_EQ(owner->Pick(infos, 11)->get_Count(), 0);
    // A row without an effect list is a normal case: it gives an empty list and not null, so
    // callers can loop over the answer unchecked.
    EXPECT_EQ(owner->Pick(nullptr, 1)->get_Count(), 0);
}

TEST_F(SkillTablesTest, ABattlefieldClampsItsWaveIndexAndTheOwnerFallsBackToTheFirstRow)
{
    using vask::zuv::battle::BattlefieldModelOwner;
    using vask::zuv::battle::ZuvBattlefieldModel;
    auto* package = vask::zuv::testing::FixtureTable<ZuvBattlefieldModel>(L::kBattlefieldTableName);
    auto* owner = Kelto::New<BattlefieldModelOwner>(package->get_ModelList());
    ZuvBattlefieldModel* ford = owner->GetOrDefault(1);
    // An unknown ID gives the very same row object as ID 1, which is also the default, and not an
    // equal copy.
    EXPECT_EQ(owner->GetOrDefault(99), ford);
    EXPECT_EQ(owner->get_Default(), ford);
    EXPECT_EQ(owner->GetOrDefault(2)->BgID->ToUTF8(), "bg_keep");
    // The ford has waves at 100, 300 and 500. Index -1 is raised to 0 and index 5 lowered to 2,
    // while 1 is used as it is.
    EXPECT_EQ(ford->GetWave(-1)->PosX, 100);
    EXPECT_EQ(ford->GetWave(5)->PosX, 500);
    EXPECT_EQ(ford->GetWave(1)->PosX, 300);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(ford->get_WaveList()->get_Item(i)->get_Index(), i);
    // Two reads give two different list objects, so a caller that changes the list it got does not
    // change the row.
    EXPECT_NE(ford->get_WaveList(), ford->get_WaveList());
    auto* empty = Kelto::New<ZuvBattlefieldModel>();
    // With no waves there is no index to clamp to, so even wave 0 raises.
    EXPECT_EQ(Kelto::testing::Raised([&] { empty->GetWave(0); }).first, "ArgumentOutOfRangeException");
}

// Rows whose checked columns sit among plain ones still travel in column order.
TEST(SkillTableRows, EveryRowClassKeepsItsColumnsInTagOrder)
{
    // This test does not use the fixture above, so it has to bring the runtime up itself before it
    // asks for class records.
    Kelto::Initialize();
    // Each number is the highest column tag of the class. A column added to one of these rows
    // needs its number raised here as well.
    const std::pair<Kelto::ScriptClass*, int32_t> rows[] = {
        {ZuvSkillModel::KeltoStaticClass(), 41},     {ZuvBuffModel::KeltoStaticClass(), 20},
        {ZuvBuffStatusInfo::KeltoStaticClass(), 2},  {ZuvBuffPackModel::KeltoStaticClass(), 2},
        {ZuvSkillShakeModel::KeltoStaticClass(), 13},
    };
    for (auto [row, columns] : rows)
        EXPECT_EQ(vask::core::testing::MemberTags(row), vask::core::testing::TagsUpTo(columns)) << row->name.c_str();
}
