// A goods row's ways to obtain it, read through the shop module: the
// exchange way names its shop's tab and opens the exchange screen on it
// while the exchange is unlocked, and tips its unlock level otherwise; the
// box way opens the box screen only while the boxes are unlocked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"

using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::FuncSysModel;
using vask::zuv::basal::domain::FuncSysOwner;
using vask::zuv::basal::domain::ZuvFuncSys;
using vask::zuv::package::GainWay;
using vask::zuv::shop::ShopType;

namespace
{
GainWay* Way(const char* type, const char* param)
{
    auto* way = Kelto::New<GainWay>();
    way->TypeName = Kelto::Str(type);
    way->Param = Kelto::Str(param);
    return way;
}
}  // namespace

TEST(ShopGainWayTest, TheExchangeWayNamesItsShopAndOpensOnlyWhileUnlocked)
{
    vask::zuv::testing::FeatureTestContext ctx;
    ctx.AddView(ViewKeys::EXCHANGE_VIEW);
    ctx.AddView(ViewKeys::TREASURE_BOX_VIEW);
    auto* features = ctx.host.Register(Kelto::New<FuncSysOwner>());
    auto* rule = Kelto::New<FuncSysModel>();
    rule->set_OpenLevel(12);
    rule->set_Desc(Kelto::Str("Exchange"));
    features->SetFuncSysModelMap(ZuvFuncSys::EXCHANGE, rule);
    std::vector<std::string> tips;
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
        TipEvent::Handler::FromLambda([&](TipEvent::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));

    GainWay* exchange = Way("EXCHANGE", "TOTEM");
    GainWay::SetShopReader(nullptr, nullptr);
    EXPECT_EQ(exchange->get_Desc()->ToUTF8(), "");
    vask::zuv::shop::ShopConfig::InstallGainWays();
    EXPECT_EQ(exchange->get_Desc()->ToUTF8(), LudraLiterals::kShopTabDescs[6]);
    EXPECT_NE(Way("TREASURE_BOX", "")->get_Desc()->ToUTF8(), "");

    ctx.host.level = 20;
    exchange->DoOperation();  // the server has not opened it
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_NE(tips[0].find("12"), std::string::npos);
    EXPECT_NE(tips[0].find("Exchange"), std::string::npos);
    Way("TREASURE_BOX", "")->DoOperation();
    EXPECT_TRUE(ctx.opened.empty());

    features->UpdateFuncSysMap(ZuvFuncSys::EXCHANGE, true);
    features->UpdateFuncSysMap(ZuvFuncSys::TREASURE_BOX, true);
    exchange->DoOperation();
    Way("TREASURE_BOX", "")->DoOperation();
    ASSERT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::EXCHANGE_VIEW, ViewKeys::TREASURE_BOX_VIEW}));
    EXPECT_EQ(*Kelto::Unbox<ShopType>(ctx.opened[0].param.Get()), ShopType::TOTEM);
    EXPECT_EQ(tips.size(), 1u);
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->RemoveAll();
    GainWay::SetShopReader(nullptr, nullptr);
}
