// The expedition map's guard panel over the fighters' test world: the
// challenge tips while the lord cannot fight on and otherwise hands the
// current level to the formation screen for the expedition battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Literals/LiteralRegistry.h"
#include "Tests/FeatureTestSupport.h"
#include "Tests/FighterTestSupport.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionRightConController.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/main/shared/MainEvents.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "ExpeditionMapNeverLoadedRoot")

namespace
{
namespace L = LudraLiterals;
using namespace vask::zuv;
using namespace vask::zuv::expedition;

TEST(ExpeditionMapTest, TheChallengeTipsWhileTheLordCannotFightOnElseHandsTheCurrentLevelToTheFormationScreen)
{
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::testing::FighterWorld world;
    ctx.AddView(basal::ViewKeys::FORMATION_VIEW);
    world.host.AddTable(L::kFormationTableName,
                        R"({"ModelList":[{"ItemID":1022000400,"Alias":"e","IsNeedLord":"false","LowestLevel":1,)"
                        R"("LowestStar":1,"LowestQuality":"WHITE","LimitGender":""}]})");
    formation::FormationOwner* formations = nullptr;
    formation::FormationConfig::LoadDomains(DomainPhase::Registration::FromLambda([&](System::Object*, System::Object* value) {
        formations = world.host.Register(Kelto::Cast<formation::FormationOwner>(value));
        return true;
    }));
    formations->InitFormation();
    std::vector<std::pair<std::string, float>> tips;
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.push_back({info->Args->get_Tip()->ToUTF8(), info->Args->get_Time()}); }));

    auto* owner = world.host.Register(Kelto::New<ExpeditionOwner>());
    int32_t node = 0;
    for (LevelsState state : {LevelsState::AWARDED, LevelsState::NORMAL, LevelsState::LOCK})
    {
        auto* level = Kelto::New<ExpeditionLevelInfo>();
        level->Node = ++node;
        level->TeamID = 100 + node;
        level->ID = 5000 + node;
        level->State = state;
        owner->UpdateExpeditionLevel(level);
    }
    owner->set_MaxRevive(-1);
    ExpeditionRightConController::Challenge();
    EXPECT_EQ(tips, (std::vector<std::pair<std::string, float>>{{L::kExpeditionChallengeRefusedTip, 1.5f}}));
    EXPECT_TRUE(ctx.OpenedKeys().empty());

    owner->set_MaxRevive(2);
    ExpeditionRightConController::Challenge();
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{basal::ViewKeys::FORMATION_VIEW}));
    basal::Attr* bag = formations->GetParam();
    EXPECT_EQ(bag->Get<int64_t>(Kelto::Str(L::kExpeditionLevelKey), 0), 5002);
    EXPECT_EQ(bag->Get<int32_t>(Kelto::Str(L::kFormationKindKey), 0), 1022000400);
    EXPECT_EQ(owner->Type, basal::domain::ZuvItemType::EXPEDITION_LEVELS);
    EXPECT_EQ(tips.size(), 1u);
}
}  // namespace
