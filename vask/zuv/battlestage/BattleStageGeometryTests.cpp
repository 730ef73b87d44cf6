/*
 * Checks the arithmetic that places battlers, layers and skill releases on the stage, with
 * expected values small enough to work out by hand. The cases follow one chain: a battle position
 * becomes a stage position, the stage position picks a layer and a point, and a skill's release
 * point is measured from such a point. Values outside the tables are expected to raise, apart from
 * the effect mount point, which has a fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/StageLayers.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

using namespace vask::zuv::battlestage;
using Kelto::testing::RaisedClass;
using vask::zuv::battle::Camp;

namespace
{
class BattleStageGeometryTest : public ::testing::Test
{
protected:
    // The runtime has to be up before a test makes any object through Kelto::New.
    void SetUp() override { Kelto::Initialize(); }
    static StagePointArea* Area(float centerDistance, float angle, LudraEngine::Vector3 cell)
    {
        // The area starts centred on the origin, so expected points are plain offsets from zero.
        auto* area = Kelto::New<StagePointArea>(StagePointInfo(LudraEngine::Vector3(0.0f, 0.0f, 0.0f), cell,
                                                               LudraEngine::Vector3(1.0f, 1.0f, 1.0f),
                                                               centerDistance, angle));
        return area;
    }
};
}  // namespace

TEST_F(BattleStageGeometryTest, BattlePositionsMoveOneRowAndOneColumnOntoTheStageGrid)
{
    struct Case
    {
        Position battle;
        Position stage;
    };
    // One is taken from the row and from the column: (2, 3) becomes (1, 2), and (0, -2) becomes
    // (-1, -3), so zero and negative positions are shifted as well, not clamped.
    for (const Case& c : {Case{Position::Get(1, 1), Position::Get(0, 0)}, Case{Position::Get(2, 3), Position::Get(1, 2)},
                          Case{Position::Get(0, -2), Position::Get(-1, -3)}})
        EXPECT_TRUE(BattleStageUtil::ToStagePosition(c.battle) == c.stage) << c.battle.row << "," << c.battle.col;
    // The ID is above 4294967295, so it would come back changed if it passed through 32 bits.
    EXPECT_EQ(UseSkillArgs::Create(7000000001LL)->get_SkillID(), 7000000001LL);
    EXPECT_EQ(BattleStageAssetBundleName::UNIQUE_SKILL()->ToUTF8(), LudraLiterals::kBattleStageBundleNames[2]);
    EXPECT_EQ(RaisedClass([] { BattleStageAssetBundleName::Name(4); }), "ArgumentOutOfRangeException");
}

TEST_F(BattleStageGeometryTest, LayersDeepenInValueOrderAndEachPlaceHasItsThree)
{
    struct Depth
    {
        StageLayer layer;
        float z;
    };
    // The expected depths fit three layers for each place, one unit apart: place 1 begins at -3,
    // place 12 begins 33 deeper at -36, and its avatar is the next layer, at -37.
    for (const Depth& d : {Depth{StageLayer::BG, 0.0f}, Depth{StageLayer::IN_FRONT_OF_BG, -1.0f},
                           Depth{StageLayer::BEHIND_AVATAR_1, -3.0f}, Depth{StageLayer::AVATAR_12, -37.0f},
                           Depth{StageLayer::IN_FRONT_OF_ALL_AVATAR, -39.0f}})
        EXPECT_EQ(StageLayers::GetZ(d.layer), d.z) << int32_t(d.layer);
    // Strictly rising values also rule out a layer listed twice.
    for (int32_t i = 1; i < StageLayers::kLayerCount; ++i)
        EXPECT_LT(int32_t(StageLayers::LayerAt(i - 1)), int32_t(StageLayers::LayerAt(i)));

    struct Place
    {
        Position position;
        StageLayer behind, avatar, front;
    };
    // The cases fit a count along rows of four, (row + 1) * 4 + (column + 3) + 1: (0, -1) gives 4
    // + 2 + 1 = 7, and (1, 0) gives 8 + 3 + 1 = 12.
    for (const Place& p :
         {Place{Position::Get(-1, -3), StageLayer::BEHIND_AVATAR_1, StageLayer::AVATAR_1, StageLayer::IN_FRONT_OF_AVATAR_1},
          Place{Position::Get(1, 0), StageLayer::BEHIND_AVATAR_12, StageLayer::AVATAR_12, StageLayer::IN_FRONT_OF_AVATAR_12},
          Place{Position::Get(0, -1), StageLayer::BEHIND_AVATAR_7, StageLayer::AVATAR_7, StageLayer::IN_FRONT_OF_AVATAR_7}})
    {
        EXPECT_EQ(StageLayers::GetBehindAvatarLayer(p.position), p.behind);
        EXPECT_EQ(StageLayers::GetAvatarLayer(p.position), p.avatar);
        EXPECT_EQ(StageLayers::GetFrontAvatarLayer(p.position), p.front);
    }
    // Avatar layers are 100 apart, from 30102 at place 1 to 30202 at place 2, so a changed enum
    // value fails here.
    for (int32_t place = 1; place <= StageLayers::kPlaceCount; ++place)
        EXPECT_EQ(int32_t(StageLayers::GetAvatarLayer(StageLayers::PlaceAt(place))), 30002 + 100 * place);
    // Off the grid, and a value that is no layer.
    EXPECT_EQ(RaisedClass([] { StageLayers::GetAvatarLayer(Position::Get(0, 1)); }), "KeyNotFoundException");
    // 30104 lies between the avatar values of places 1 and 2, so a value inside the range must
    // raise too, not take a neighbour's depth.
    EXPECT_EQ(RaisedClass([] { StageLayers::GetZ(static_cast<StageLayer>(30104)); }), "KeyNotFoundException");

    const Position at = Position::Get(0, -1);
    EXPECT_EQ(EffectMountPoints::LayerAt(EffectMountPoint::BEHIND_ALL_AVATAR, at), StageLayer::BEHIND_ALL_AVATAR);
    EXPECT_EQ(EffectMountPoints::LayerAt(EffectMountPoint::BEHIND_AVATAR, at), StageLayer::BEHIND_AVATAR_7);
    EXPECT_EQ(EffectMountPoints::LayerAt(EffectMountPoint::IN_FRONT_OF_AVATAR, at), StageLayer::IN_FRONT_OF_AVATAR_7);
    // An unknown mount point does not raise; it falls back to the layer in front of all avatars.
    EXPECT_EQ(EffectMountPoints::LayerAt(static_cast<EffectMountPoint>(9), at), StageLayer::IN_FRONT_OF_ALL_AVATAR);
}

TEST_F(BattleStageGeometryTest, CampsStandMirroredAboutTheMiddleAndLowerRowsSlant)
{
    struct Case
    {
        float centerDistance, angle;
        LudraEngine::Vector3 cell;
        Camp camp;
        Position position;
        float x, y;
    };
    const float slant = 26.565051f;  // tan = 0.5
    // The attackers' x falls with the centre distance and the defenders' rises. In the last case x
    // is 1 + 3 columns * 2 = 7 and row -1 gives y = 1. With the slant, row 1 moves 1 * 0.5
    // outward, to x = -0.5, while row 0 stays put.
    for (const Case& c : {Case{2.0f, 0.0f, {1.0f, 1.0f, 0.0f}, Camp::ATTACK, Position::Get(0, 0), -2.0f, 0.0f},
                          Case{2.0f, 0.0f, {1.0f, 1.0f, 0.0f}, Camp::DEFEND, Position::Get(0, 0), 2.0f, 0.0f},
                          Case{0.0f, slant, {1.0f, 1.0f, 0.0f}, Camp::ATTACK, Position::Get(1, 0), -0.5f, -1.0f},
                          Case{0.0f, slant, {1.0f, 1.0f, 0.0f}, Camp::ATTACK, Position::Get(0, 0), 0.0f, 0.0f},
                          Case{1.0f, 0.0f, {2.0f, 1.0f, 0.0f}, Camp::DEFEND, Position::Get(-1, -3), 7.0f, 1.0f}})
    {
        float x = 0.0f, y = 0.0f;
        Area(c.centerDistance, c.angle, c.cell)->GetAvatarPoint(c.camp, c.position, x, y);
        EXPECT_NEAR(x, c.x, 1e-5f) << c.position.row << "," << c.position.col;
        EXPECT_NEAR(y, c.y, 1e-5f) << c.position.row << "," << c.position.col;
    }
    // The middle moves with the wave; the vector form leaves z alone.
    StagePointArea* area = Area(2.0f, 0.0f, {1.0f, 1.0f, 0.0f});
    area->TX(3.0f);
    LudraEngine::Vector3 point(0.0f, 0.0f, 9.0f);
    area->GetCenter(point);
    EXPECT_EQ(point.x, 3.0f);
    area->GetAvatarPoint(Camp::ATTACK, Position::Get(0, 0), point);
    // The middle is now at 3 and the attackers stand 2 to its left, hence 1.
    EXPECT_EQ(point.x, 1.0f);
    EXPECT_EQ(point.z, 9.0f);
}

TEST_F(BattleStageGeometryTest, AReleaserStopsItsSkillsDistanceShortOfThePointItsTypeNames)
{
    StagePointArea* area = Area(2.0f, 0.0f, {1.0f, 1.0f, 0.0f});
    struct Case
    {
        SkillReleasePosType type;
        Camp releaser;
        int32_t distance;
        Position aim;  // on the battle grid
        float x, y;
        bool moves;
    };
    // Distances are in hundredths of a stage unit, so 150 is 1.5. TARGET from the defenders aims
    // at stage (0, 0) of the attackers, x = -2, and stops 1 short on the defenders' side, at -1.
    // SELF stays at zero whatever the distance.
    for (const Case& c :
         {// The defenders' stage (1, 0): x = 2, y = -1; 1.5 short, on the attackers' side.
          // The aim (2, 0) is stage (1, -1), where x would be 3; TARGET_FRONT keeps the row but
          // takes column 0, so 2 - 1.5 = 0.5.
          Case{SkillReleasePosType::TARGET_FRONT, Camp::ATTACK, 150, Position::Get(2, 0), 0.5f, -1.0f, true},
          Case{SkillReleasePosType::TARGET, Camp::DEFEND, 100, Position::Get(1, 1), -1.0f, 0.0f, true},
          Case{SkillReleasePosType::CENTER_BACK, Camp::ATTACK, 0, Position::Get(0, 0), 1.0f, 0.0f, true},
          Case{SkillReleasePosType::SELF, Camp::ATTACK, 150, Position::Get(2, 0), 0.0f, 0.0f, false}})
    {
        const LudraEngine::Vector2 p = SkillReleasePosTypes::PointOn(c.type, area, c.releaser, c.distance, c.aim);
        EXPECT_NEAR(p.x, c.x, 1e-5f) << int32_t(c.type);
        EXPECT_NEAR(p.y, c.y, 1e-5f) << int32_t(c.type);
        EXPECT_EQ(SkillReleasePosTypes::IsNeedMove(c.type), c.moves) << int32_t(c.type);
    }
    EXPECT_EQ(RaisedClass([] { SkillReleasePosTypes::IsNeedMove(static_cast<SkillReleasePosType>(8)); }),
              "KeyNotFoundException");
}
