/*
 * Checks the purchase box, the price query and the coin box against a test context that records
 * requests and opened views instead of using a real server. The fixture registers an energy
 * resource, the VIP owner and a small Lua rule, then installs ConfirmBoxes as the opener. The
 * tests drive the public entry points, such as OpenConfirmBox and the button handlers, and compare
 * request ids, view keys and texts before and after. Replies are played by hand through the
 * recorded request's callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/main/boxes/CoinBox.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"
#include "vask/zuv/player/module/VIPOwner.h"

// The feature context's view root, defined once in each test executable.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace
{
using namespace vask::zuv;
using basal::domain::Resource;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using main::BuyResBoxController;
namespace L = LudraLiterals;
namespace zt = vask::zuv::testing;

std::string Colored(const std::string& text, ZuvColor color)
{
    // Expected texts go through the same helper as the code under test, so the tests check which
    // part is coloured and in what colour without spelling out the markup.
    return basal::ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color)->ToUTF8();
}

struct BoxesTest : ::testing::Test
{
    BoxesTest()
    {
        registry = context.host.Register(Kelto::New<basal::domain::ItemModelOwner>());
        auto* energy = Kelto::New<basal::domain::ResourceModelImpl>();
        // The model's id is the numeric value of the enum, which ties the registered model to
        // ResourcesType::ENERGY when the tests look the resource up by type.
        energy->ItemID = static_cast<int32_t>(ResourcesType::ENERGY);
        energy->Alias = Kelto::Str("energy");
        registry->AddModel(energy);
        owner = context.host.Register(Kelto::New<basal::domain::ResourceOwner>());
        vip = context.host.Register(Kelto::New<player::VIPOwner>());
        // One purchase gives 120 energy.
        const std::string rules = L::kResourceRulesClass;
        // The constructor sets __index to the class table, so an instance finds the amount
        // function through its metatable. The function ignores its arguments and returns 120, and
        // that is the number the offer text is expected to show.
        vask::core::LuaClass::AddSrc(
            Kelto::Str(rules), Kelto::Str(rules + " = {}\nfunction " + rules + "." + L::kLuaConstructor +
                                          "(cls) return setmetatable({}, {__index = cls}) end\nfunction " + rules + ":" +
                                          L::kResourceBaseBuyPrefix + "1010000003(n, level) return 120 end\n"));
        // Both keys are registered because the tests open them: the VIP page from the used-up
        // form, the tips view from the skill-unlock request.
        context.AddView(basal::ViewKeys::VIP_VIEW);
        context.AddView(basal::ViewKeys::UNLOCK_SKILL_TIPS_VIEW, basal::ViewType::TOOLTIP);
        main::ConfirmBoxes::Install();
    }
    // The opener is held statically and would outlive the fixture, so it is cleared for whatever
    // runs next.
    ~BoxesTest() override { main::ConfirmBoxManager::SetOpener(nullptr); }
    // Sets the counts on the owner's own record, so code that looks the resource up by type sees
    // them too.
    Resource* Energy(int32_t bought, int32_t allowed)
    {
        Resource* energy = owner->GetResourceByType(ResourcesType::ENERGY);
        energy->set_BuyTime(bought);
        energy->set_BuyMaxTime(allowed);
        return energy;
    }
    zt::FeatureTestContext context;
    basal::domain::ItemModelOwner* registry = nullptr;
    basal::domain::ResourceOwner* owner = nullptr;
    player::VIPOwner* vip = nullptr;
};
}  // namespace

// 2 of 5 bought: the price and the purchases in green, and confirming buys
// one; 5 of 5: the used-up notice in red, and confirming opens the VIP page.
TEST_F(BoxesTest, AnOfferBuysOneUntilTheAllowanceIsUsedUpThenLeadsToTheVipPage)
{
    const struct
    {
        int32_t bought;
        bool usedUp;
        std::string shows;
    } cases[] = {
        {2, false, Colored(std::string(L::kBuyResTimesLead) + "2" + L::kBoxCountSeparator + "5" + L::kBuyResTimesEnd, ZuvColor::GREEN)},
        {5, true, Colored(std::string(L::kBuyResUsedUpLead) + "5" + L::kBoxCountSeparator + "5" + L::kBuyResCountEnd, ZuvColor::RED)},
    };
    for (const auto& c : cases)
    {
        Resource* energy = Energy(c.bought, 5);
        // No price has been stored in this test, so the offer begins with 0 and an empty currency
        // name. The assertions therefore look for parts of the text and do not compare the whole.
        const std::string text = BuyResBoxController::OfferText(energy)->ToUTF8();
        EXPECT_NE(text.find(c.shows), std::string::npos) << text;
        // The number and the name apart.
        EXPECT_EQ(text.find(std::string(L::kBuyResOfferFor) + "120 Energy" + L::kBuyResOfferEnd) != std::string::npos,
                  !c.usedUp)
            << text;
        EXPECT_EQ(BuyResBoxController::IsUsedUp(energy), c.usedUp);

        // The box as its offer leaves it (the labels are the screens' own).
        auto* box = Kelto::New<BuyResBoxController>();
        // Setting the two fields directly stands for UpdateData, which would also write to labels
        // this bare controller does not have.
        box->res = energy;
        box->vipForm = BuyResBoxController::IsUsedUp(energy);
        // Both logs keep growing through the loop, so each case compares with its own starting
        // sizes.
        const size_t sentBefore = context.Requests().size();
        const size_t openedBefore = context.OpenedKeys().size();
        box->SureBtnClickHandler();
        if (c.usedUp)
        {
            EXPECT_EQ(context.Requests().size(), sentBefore);
            // The size is asserted, not just expected, because back() on an empty list would be
            // undefined.
            ASSERT_EQ(context.OpenedKeys().size(), openedBefore + 1);
            EXPECT_EQ(context.OpenedKeys().back(), basal::ViewKeys::VIP_VIEW);
            EXPECT_EQ(vip->get_VIPViewType(), player::VIPViewType::VIP) << "the VIP page";
        }
        else
        {
            EXPECT_EQ(context.OpenedKeys().size(), openedBefore);
            ASSERT_EQ(context.Requests().size(), sentBefore + 1);
            EXPECT_EQ(context.Requests().back().handlerID, server::ResourcesService::OPERATION_ID_BuyResource);
        }
    }
    // The elite notice uses the same red count format with its own lead, and takes its numbers
    // from the arguments instead of a resource.
    EXPECT_NE(BuyResBoxController::EliteResetsText(3, 3)->ToUTF8().find(
                  Colored(std::string(L::kBuyEliteResetsLead) + "3" + L::kBoxCountSeparator + "3" + L::kBuyResCountEnd,
                          ZuvColor::RED)),
              std::string::npos);
}

// The offer asks for the price first; the reply stores it as the next price
// for the type of its own request, even when another request came between.
TEST_F(BoxesTest, AnOffersPriceReplyServesItsOwnRequest)
{
    Energy(1, 5);
    // One element, the boxed type: Open unboxes it for the query, and the box's Load callback
    // would unbox it again.
    auto* offer = main::ConfirmBoxManager::Params::New(1);
    (*offer)[0] = Kelto::Box(ResourcesType::ENERGY);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, offer);
    // Two elements are the least the default box reads. The second, the action, is left null, and
    // the caption falls back to the standard one.
    auto* question = main::ConfirmBoxManager::Params::New(2);
    (*question)[0] = Kelto::Str("Sure?");
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, question);
    // Comparing the whole list shows two things: the offer sent its price query, and the default
    // box sent nothing. Because of that, the newest request below is still the price query.
    ASSERT_EQ(context.RequestIDs(), std::vector<int32_t>{server::ResourcesService::OPERATION_ID_GetBuyResourceCost});

    basal::ZuvRequest* query = context.server.Newest();
    auto* reply = Kelto::New<basal::ZuvResponse>();
    reply->set_Result(100);
    // An empty body is enough here. ShowOffer needs a DTO to be present, and the assertion only
    // asks that some cost was stored.
    reply->set_Body(Kelto::New<dto::ActionResultDTO>());
    // Invoking the callback runs PriceQuery::Answered and then ShowOffer, as a real reply would.
    // It comes after the default box request on purpose, to show that the energy type was kept.
    Kelto::NotNull(query->get_Callback())->Invoke(reply);
    EXPECT_NE(owner->GetResourceByType(ResourcesType::ENERGY)->get_BuyCost(), nullptr);

    // A skill-unlock request opens its banner with the skill.
    auto* skill = main::ConfirmBoxManager::Params::New(1);
    (*skill)[0] = Kelto::Str("a skill");
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::UNLOCK_SKILL_BOX, skill);
    ASSERT_FALSE(context.opened.empty());
    EXPECT_EQ(context.opened.back().key, basal::ViewKeys::UNLOCK_SKILL_TIPS_VIEW);
    // Compares pointers, so the view must receive the very object put into the arguments and not a
    // copy.
    EXPECT_EQ(context.opened.back().param.Get(), (*skill)[0].Get());
}

// Buying coins needs the level under the properties' key: below it a 1.5 s
// tip names the level and nothing is sent; at or above it one coin
// purchase goes out.
TEST_F(BoxesTest, BuyingCoinsBelowTheNeededLevelShowsATipAndSendsNothing)
{
    std::vector<std::string> tips;
    using TipEvent = MainEvents::E<TipBoxArgs*>;
    // The handle keeps the one delegate, so Add and Remove are given the same object. The lambda
    // writes to a local vector and must be taken off before that goes out of scope.
    Kelto::Handle<TipEvent::Handler> onTip(TipEvent::Handler::FromLambda([&](TipEvent::Info* info) {
        // Text and time are joined into one string, so a single comparison covers both.
        // std::to_string prints six decimals, which turns 1.5 into "1.500000".
        tips.push_back(info->Args->get_Tip()->ToUTF8() + " " + std::to_string(info->Args->get_Time()));
    }));
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(onTip.Get());
    auto* coin = Kelto::New<basal::domain::ResourceModelImpl>();
    coin->ItemID = static_cast<int32_t>(ResourcesType::COIN);
    coin->Alias = Kelto::Str("coin");
    // The fixture registers energy only, so this test adds the coin model before the box is used.
    registry->AddModel(coin);
    auto* box = Kelto::New<main::BuyCoinBoxController>();
    // A needed level of 10 lies above the player's level in this context and blocks the purchase;
    // 0 lets any non-negative level through.
    const struct
    {
        const char* needed;
        bool sent;
    } cases[] = {{"10", false}, {"0", true}};
    for (const auto& c : cases)
    {
        tips.clear();
        // The requirement changes between clicks on the same box, so the handler has to read the
        // property at each click for both cases to pass.
        context.properties->SetText(Kelto::Str(L::kCoinBuyLevelKey), Kelto::Str(c.needed));
        const size_t before = context.Requests().size();
        box->BuyBtnClickHandler();
        EXPECT_EQ(context.Requests().size(), before + (c.sent ? 1 : 0)) << c.needed;
        if (c.sent)
            EXPECT_EQ(context.Requests().back().handlerID, server::ResourcesService::OPERATION_ID_BuyResource);
        else
            EXPECT_EQ(tips, (std::vector<std::string>{std::string("10") + L::kCoinBuyLevelTip + " 1.500000"}));
    }
    MainEvents::get_INS()->onRequestTipBoxOpen->Remove(onTip.Get());
}
