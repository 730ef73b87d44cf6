// The mission screens on the harness's own frames over a small mission
// table (daily, card, meal and goal rows, each go-to kind) and a goods row
// that a reward may overflow: the go-to operations and their tab
// selection; the panel's one rebuild a frame, order, buttons and progress;
// a claim's one request, its upper-bound refusal and the guide's press; an
// OPEN_VIEW go-to hiding the panel until the opened view closes; the reward
// box and the synchronisation's reward showing. Each scenario in a player of
// its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/HeardSounds.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/MissionAlterDTO.h"
#include "vask/dto/MissionConditionDTO.h"
#include "vask/dto/MissionDTO.h"
#include "vask/dto/MissionListDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/mission/ui/MissionOperationTypes.h"
#include "vask/zuv/mission/ui/MissionPanel.h"
#include "vask/zuv/mission/ui/MissionRewardBox.h"
#include "vask/zuv/mission/ui/MissionSceneClasses.h"
#include "vask/zuv/mission/ui/ZuvMissionScreensLiterals.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/shop/ShopOwner.h"

namespace mission_screens_tests
{
using Kelto::Game::kKeltoAssembly;

}  // namespace mission_screens_tests
// These helpers come from shared test headers, so the suite defines them under script names of its
// own, outside its namespace.
KELTO_DEFINE_NAMED(vask::zuv::testing::ReadyRoot, "Tests", "MissionScreensReadyRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "MissionScreensNeverLoadedRoot")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "MissionScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::HeardSounds, "Tests", "MissionScreensSounds")

namespace mission_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::testing::FeatureTestContext;
using namespace vask::zuv::mission;

// Row n has the id kMission + n, so the scenarios can speak of missions by small numbers. Where an
// id is passed as text, as in "1031000004", it is spelled out and has to follow this base.
constexpr int32_t kMission = 1031000000;
// Has to equal the ItemID in kGoodsRows, since Hold finds the good by this id.
constexpr int32_t kPills = 1037000201;
// Has to equal the ID in kLevelRows and the text that the OPEN_CAMPAIGN go-tos below are given.
constexpr int32_t kLevel = 1004000301;

// Rows: 1 a daily mission with a go-to of a view and a tab, 2 a meal, 3 a
// card, 4 a daily mission without a go-to, 5 a goal mission, 6 a daily
// mission whose go-to names no view member, 7 a daily one paying pills.
std::string MissionRows()
{
    // Builds one JSON row. The extra fields are spliced in right after the priority, so a
    // non-empty text must start with its own comma. For example, id 2 with MEAL and priority 5
    // becomes ItemID 1031000002, Alias "m2" and Name "Task 2".
    const auto row = [](int32_t id, const char* type, int32_t priority, const std::string& more) {
        return R"({"ItemID":)" + std::to_string(kMission + id) + R"(,"Alias":"m)" + std::to_string(id) + R"(","Name":"Task )" +
               std::to_string(id) + R"(","Desc":"Do it","SpecialType":"NORMAL","MissionType":")" + type + R"(","Priority":)" + std::to_string(priority) +
               more + "}";
    };
    // The priorities make the sort visible: by priority alone missions 1 to 4 come as 1, 3, 4, 2,
    // so a finished meal at the front can only come from its state. Row 7 names the pills twice to
    // give two awards of the same good, which the overflow tip must merge.
    return "{\"ModelList\":[" + row(1, "DAILY", 1, R"(,"OperationType":"OPEN_VIEW","OperationParam":["FIGHTER_VIEW"])") + "," +
           row(2, "MEAL", 5, "") + "," + row(3, "CARD", 3, "") + "," + row(4, "DAILY", 4, "") + "," +
           row(5, "GOAL", 1, "") + "," + row(6, "DAILY", 6, R"(,"OperationType":"OPEN_SHOP","OperationParam":["NO_SUCH_SHOP"])") +
           "," + row(7, "DAILY", 7, R"(,"AwardAliasList":["pills","pills"])") + "]}";
}

// The OverlapNumber of 99 is the bound for the claim tests: holding 98 leaves no room for the
// reward, holding 90 does.
constexpr const char* kGoodsRows = R"({"ModelList":[
{"ItemID":1037000201,"Alias":"pills","Name":"Pills","GoodsType":"EXP_PILL","Quality":"WHITE","CanSold":"true","OverlapNumber":99}
]})";

// The single level is of the NORMAL type, which leaves ELITE without anything to open.
constexpr const char* kLevelRows = R"({"ModelList":[
{"ID":1004000301,"Alias":"l1","Chapter":1,"Section":1,"CampaignType":"NORMAL","LevelsType":"NORMAL","LimitLevel":1,"BoxStarNumList":[5,10,15]}
]})";

// The classes for the scenarios that build their objects by hand; the harness gets this function
// through its options and the golden scenario uses DeclareBundleClasses instead.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollBar>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::zuv::main::AwardItemListController>();
    Kelto::ClassOf<vask::zuv::main::AwardItemController>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::testing::ReadyRoot>();
    Kelto::ClassOf<MissionPanelController>();
    Kelto::ClassOf<MissionItemController>();
    Kelto::ClassOf<MissionRewardController>();
}

// A null parent leaves the object at the top of the scene.
GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Returns the object and not the component, because the controllers' fields hold objects.
template <class T>
GameObject* NewWith(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<T>();
    return go;
}

// A null text reads as empty, so the checks can compare without a null test of their own.
std::string TextOf(GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// A mission record as the server would send it. Without an expected number the condition list is
// empty but not null, and the current number is ignored; 3 and 5 give one condition at 3 of 5.
dto::MissionDTO* Record(int32_t id, MissionState state, int32_t current = 0, int32_t expect = 0)
{
    auto* record = Kelto::New<dto::MissionDTO>();
    record->set_itemID(kMission + id);
    record->set_missionState(static_cast<int32_t>(state));
    record->set_conditions(Kelto::New<System::Collections::Generic::List<dto::MissionConditionDTO*>>());
    if (expect > 0)
    {
        auto* condition = Kelto::New<dto::MissionConditionDTO>();
        condition->set_id(1);
        condition->set_current(current);
        condition->set_expect(expect);
        record->get_conditions()->Add(condition);
    }
    return record;
}

// The missions, their owner, the pills' row and inventory, and the reward
// rule (two pills an award); fibers on a root of their own.
struct MissionWorld
{
    // The order matters: the model owner is registered before rows are added, a table is added
    // before it is parsed under the same name, and the mission and goods owners come after their
    // rows.
    explicit MissionWorld(FeatureTestContext& ctx)
    {
        ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
        ctx.host.AddTable("Missions", MissionRows());
        ctx.host.AddTable("Goods", kGoodsRows);
        EXPECT_NE(DomainUtil::AddItemModelsByText<MissionModelImpl>(Kelto::Str("Missions")), nullptr);
        EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::package::GoodsModel>(Kelto::Str("Goods")), nullptr);
        owner = ctx.host.Register(Kelto::New<MissionOwner>());
        inventory = ctx.host.Register(Kelto::New<vask::zuv::package::GoodsOwner>());
        vask::zuv::package::GoodsOwner::InstallGoodsCount();
        // Writes a small Lua class as source text: a constructor and one function per award of
        // mission 7, named from the prefix, the mission's id, the separator and the award's index.
        // Indexes 0 and 1 match the row's two aliases, and each returns 2, so the claim pays 4
        // pills.
        const std::string name = L::kMissionRewardRulesClass;
        std::string rules = name + " = {}\nfunction " + name + "." + L::kLuaConstructor +
                            "(cls) return setmetatable({}, {__index = cls}) end\n";
        for (int32_t i : {0, 1})
            rules += "function " + name + ":" + L::kMissionRewardPrefix + std::to_string(kMission + 7) +
                     L::kMissionRewardSeparator + std::to_string(i) + "(vip) return 2 end\n";
        vask::core::LuaClass::AddSrc(Kelto::Str(name), Kelto::Str(rules));
        // The rules above receive this level as their argument but return the same number whatever
        // it is.
        vask::zuv::basal::domain::DomainHost::SetVipLevel(vask::zuv::basal::domain::DomainHost::VipLevel::FromLambda([] { return 0; }));
        // The views the go-tos may open, plus the daily panel's own, which RunPanel later looks up
        // by key.
        for (const char* key : {"FIGHTER_VIEW", ViewKeys::CAMPAIGN_VIEW, ViewKeys::SHOP_VIEW, ViewKeys::EXCHANGE_VIEW,
                                ViewKeys::TRIAL_VIEW, ViewKeys::VIP_VIEW, ViewKeys::DAILY_MISSION_VIEW})
            ctx.AddView(key);
        // The reward box is registered by hand because it needs a root that is ready and the BOX
        // type.
        ctx.views->Register(Kelto::New<vask::zuv::basal::View>(Kelto::Str(ViewKeys::MISSION_REWARD_VIEW), Kelto::New<vask::zuv::testing::ReadyRoot>(),
                                                               vask::zuv::basal::ViewType::BOX));
        vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    }
    ~MissionWorld()
    {
        // These hooks and the Lua state are static, so they would outlive the world. The model's
        // Lua reference is dropped before the classes are unloaded, so that it does not point into
        // an unloaded one.
        MissionModelImpl::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
        vask::zuv::basal::domain::DomainHost::SetVipLevel(nullptr);
        vask::zuv::basal::domain::DomainHost::SetGoods(nullptr);
        vask::zuv::basal::domain::DomainHost::SetGoodsOverlap(nullptr);
    }
    // Goes through the owner's own load, so the panel hears of it. The scenarios count on a load
    // replacing the missions held before: after loading mission 7 alone, row 0 must be 7 and not
    // the finished meal.
    void Load(std::initializer_list<dto::MissionDTO*> missions)
    {
        auto* list = Kelto::New<dto::MissionListDTO>();
        list->set_missionList(Kelto::New<System::Collections::Generic::List<dto::MissionDTO*>>());
        for (dto::MissionDTO* m : missions)
            list->get_missionList()->Add(m);
        owner->LoadGameMissions(list, nullptr);
    }
    // Sets the number held and does not add to it, so going from 98 to 90 lowers the count.
    void Hold(int32_t id, int32_t number)
    {
        auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
        alteration->set_itemID(id);
        alteration->set_current(number);
        inventory->updateGoods(alteration);
    }
    MissionOwner* owner = nullptr;
    vask::zuv::package::GoodsOwner* inventory = nullptr;
};

// Counts the requests still in the send queue for one handler. Nothing is taken out of the queue
// between the checks, so the number runs on through a scenario: the second claim makes it 2.
int32_t SentCount(FeatureTestContext& ctx, int32_t handlerID)
{
    int32_t count = 0;
    auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, vask::zuv::basal::ZuvRequest*>*>(
        ctx.server.server->sendQueue);
    for (int32_t i = 0; i < queue->get_Count(); ++i)
        count += queue->GetByIndex(i)->get_HandlerID() == handlerID ? 1 : 0;
    return count;
}

// The go-to parameters are texts even where they stand for a number, as the rows' JSON gives them.
MissionOperationTypes::Params* Params(std::initializer_list<const char*> texts)
{
    auto* list = Kelto::New<MissionOperationTypes::Params>();
    for (const char* text : texts)
        list->Add(Kelto::Str(text));
    return list;
}

// The swap empties the caller's list, so the next check sees only tips that came after this one.
std::vector<std::string> Tips(std::vector<std::string>& tips)
{
    std::vector<std::string> seen;
    seen.swap(tips);
    return seen;
}

// One world serves the whole scenario and its state builds up: the campaign and shop owners are
// registered only when their part begins, so the parts cannot be reordered freely. The result is
// the process's exit code.
int RunGoTo()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    MissionWorld world(ctx);
    std::vector<std::string> tips;
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    // The handle keeps the handler for the removal at the end. It writes to the local tips, so it
    // must be off the event before this function returns.
    Kelto::Handle<TipEvent::Handler> onTip(TipEvent::Handler::FromLambda([&tips](TipEvent::Info* info) {
        tips.push_back(info->Args->get_Tip() != nullptr ? info->Args->get_Tip()->ToUTF8() : "");
    }));
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(onTip.Get());
    // Returns the keys opened since the last call and forgets them, so each call also resets the
    // record for the next step.
    const auto opened = [&ctx] {
        std::vector<std::string> keys = ctx.OpenedKeys();
        ctx.opened.clear();
        return keys;
    };

    // EMPTY opens nothing; OPEN_VIEW with a key only opens that view.
    MissionOperationTypes::DoOperation(MissionOperationType::EMPTY, Params({}));
    harness.Check(opened().empty(), "EMPTY opens nothing");
    // A single parameter names no tab group, so this takes the path without any tab selection.
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_VIEW, Params({"FIGHTER_VIEW"}));
    harness.Check(opened() == std::vector<std::string>{"FIGHTER_VIEW"}, "OPEN_VIEW with a key opens the view");

    // With a group and an index: a registered group's tab is selected the
    // next frame; an unregistered one's about a second later, once it is there.
    using vask::zuv::common::ZuvTabItemType;
    using vask::zuv::common::ZuvTabType;
    // The index in a go-to counts from 0: in this group "1" means FUND, and SIGN is the entry that
    // must not be mistaken for it.
    auto* tabs = vask::zuv::main::ZuvTabManager::Get();
    auto* items = Kelto::New<vask::zuv::common::ZuvTab::ItemTypeList>();
    items->Add(ZuvTabItemType::SIGN);
    items->Add(ZuvTabItemType::FUND);
    tabs->AddTab(ZuvTabType::GENERAL, items);
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_VIEW, Params({"FIGHTER_VIEW", "GENERAL", "1"}));
    // Checked before any frame has run, so a tab selected inside the call would fail here.
    harness.Check(opened() == std::vector<std::string>{"FIGHTER_VIEW"} &&
                      tabs->GetSelectedItemType(ZuvTabType::GENERAL) != ZuvTabItemType::FUND,
                  "the view opens at once, the tab not yet");
    // The limit of three frames separates this path from the delayed one below.
    harness.RunUntil([&] { return tabs->GetSelectedItemType(ZuvTabType::GENERAL) == ZuvTabItemType::FUND; },
                     "the registered group's tab is selected", 3);
    // WARE is not registered at this point, unlike GENERAL above.
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_VIEW, Params({"FIGHTER_VIEW", "WARE", "1"}));
    // Called for its reset alone; the view's opening would otherwise show up in a later check.
    opened();
    // As many frames as the registered group was allowed, so a selection by the fast path would
    // have had its chance.
    harness.RunFrames(3);
    // Registering the group only now shows that it is looked up after the wait and not when the
    // go-to runs.
    tabs->AddTab(ZuvTabType::WARE, items);
    // Registering the group must not select the tab by itself.
    harness.Check(tabs->GetSelectedItemType(ZuvTabType::WARE) != ZuvTabItemType::FUND, "an unregistered group waits");
    // The limit is generous because the wait is measured in time and not in frames.
    harness.RunUntil([&] { return tabs->GetSelectedItemType(ZuvTabType::WARE) == ZuvTabItemType::FUND; },
                     "the group registered meanwhile is selected a second later", 400);

    // BUY_RESOURCE opens box 2 with the resource type.
    std::string boxes;
    using Box = vask::zuv::main::ConfirmBoxManager;
    Box::SetOpener(Box::Opener::FromLambda([&boxes](vask::zuv::main::ConfirmBoxType type, Box::Params* params) {
        // Joins the box type and the unboxed first parameter into one text, so a single comparison
        // covers both, and a second opening would lengthen the text and fail it.
        boxes += std::to_string(static_cast<int32_t>(type)) + ":" +
                 std::to_string(static_cast<int32_t>(*Kelto::Unbox<vask::zuv::basal::domain::ResourcesType>(params->Elements()[0])));
    }));
    MissionOperationTypes::DoOperation(MissionOperationType::BUY_RESOURCE, Params({"COIN"}));
    // The opener is static and its lambda holds a reference to the local text, so it is taken out
    // right after its one use.
    Box::SetOpener(nullptr);
    // The part after the colon is the number of COIN; the message is the text itself, so a failure
    // shows what was opened.
    harness.Check(boxes == "2:1010000002", boxes.c_str());

    // Campaign: a level the player does not hold opens the campaign screen;
    // without chapters of the type nothing opens; a held chapter opens the
    // screen at its newest level.
    world.Hold(kPills, 1);
    ctx.host.AddTable("Levels", kLevelRows);
    DomainUtil::AddItemModelsByText<vask::zuv::campaign::ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
    // The owner starts without chapters, which is what makes the level count as closed in the next
    // step.
    auto* campaigns = ctx.host.Register(Kelto::New<vask::zuv::campaign::CampaignOwner>());
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_CAMPAIGN, Params({"1004000301"}));
    harness.Check(opened() == std::vector<std::string>{ViewKeys::CAMPAIGN_VIEW}, "a closed level opens CAMPAIGN_VIEW");
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_CAMPAIGN_BY_TYPE, Params({"ELITE"}));
    harness.Check(opened().empty(), "no chapter of the type: nothing");
    // Chapter 1 of the NORMAL type with one open level. From here on the level is held, so the
    // same OPEN_CAMPAIGN parameter takes another path than it did above.
    auto* chapter = Kelto::New<vask::zuv::campaign::CampaignChapter>();
    chapter->ChapterNum = 1;
    auto* level = Kelto::New<vask::zuv::campaign::CampaignLevelInfo>();
    level->ItemID = kLevel;
    level->set_State(vask::zuv::campaign::LevelsState::NORMAL);
    chapter->SetCampaignLevel(level);
    campaigns->SetCampaginChapter(vask::zuv::campaign::CampaignType::NORMAL, chapter);
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_CAMPAIGN_BY_TYPE, Params({"NORMAL"}));
    // The view alone would not tell where the screen opens, so the level handed to the campaign
    // owner is compared too.
    harness.Check(opened() == std::vector<std::string>{ViewKeys::CAMPAIGN_VIEW} && campaigns->CampaignParam != nullptr &&
                      campaigns->CampaignParam->get_CurrItemID() == kLevel,
                  "the newest level of the type's last chapter");
    int32_t jumps = 0;
    using Shortcut = vask::zuv::campaign::CampaignEvents::E<vask::zuv::campaign::ShortcutOpenCampaignArgs*>;
    Kelto::Handle<Shortcut::Handler> onJump(Shortcut::Handler::FromLambda([&jumps](Shortcut::Info* info) {
        // A jump to another level adds 100, so the later test for exactly 1 fails for a wrong
        // level as well as for a second jump.
        jumps += info->Args->GetItemID() == kLevel ? 1 : 100;
    }));
    vask::zuv::campaign::CampaignEvents::get_INS()->onOpenCampaignByShortcut->Add(onJump.Get());
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_CAMPAIGN, Params({"1004000301"}));
    // Removed before the check because the handler writes to the local counter.
    vask::zuv::campaign::CampaignEvents::get_INS()->onOpenCampaignByShortcut->Remove(onJump.Get());
    // The jump goes out as an event, so no view may have been opened directly.
    harness.Check(jumps == 1 && opened().empty(), "an open level jumps to the campaign at it");

    // Shops: a closed non-normal shop tips and opens nothing; the normal shop
    // always opens; an exchange shop opens the exchange screen.
    ctx.host.Register(Kelto::New<vask::zuv::shop::ShopOwner>());
    // The shop owner was registered without loading any shop, so this one counts as closed.
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_SHOP, Params({"MYSTICAL"}));
    // The tip is compared as a whole list, which also rules out a second tip.
    harness.Check(opened().empty() && Tips(tips) == std::vector<std::string>{L::kMissionShopClosedTip},
                  "a closed mystical shop: the tip, nothing opened");
    // The three go-tos run before a single check, and their views must appear in this order.
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_SHOP, Params({"NORMAL"}));
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_SHOP, Params({"COLOSSEO"}));
    MissionOperationTypes::DoOperation(MissionOperationType::OPEN_TRIAL, Params({"DAILY_HUNTING"}));
    harness.Check(opened() == std::vector<std::string>{ViewKeys::SHOP_VIEW, ViewKeys::EXCHANGE_VIEW, ViewKeys::TRIAL_VIEW},
                  "the normal shop, an exchange shop and a trial open their screens");

    // Parameters that do not parse raise where they are read, nothing opened.
    for (auto [type, text] : {std::pair{MissionOperationType::OPEN_SHOP, "NO_SUCH_SHOP"},
                              {MissionOperationType::OPEN_CAMPAIGN, "1.5"}, {MissionOperationType::BUY_RESOURCE, "coin"}})
    {
        // Reset for each pair, so an earlier throw cannot stand in for a missing one. The texts
        // fail in different ways: an unknown name, a number that is not whole, and a known name in
        // the wrong case.
        bool raised = false;
        try
        {
            MissionOperationTypes::DoOperation(type, Params({text}));
        }
        catch (const Kelto::ScriptThrow&)
        {
            raised = true;
        }
        // The parameter serves as the message, so a failure names the pair it came from.
        harness.Check(raised && opened().empty(), text);
    }
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Remove(onTip.Get());
    return harness.Finish();
}

// The panel with its template row: icon, backgrounds, name, description,
// progress, claim and go-to buttons, the name's background.
MissionPanelController* NewPanel(GameObject* parent)
{
    // The root stays inactive while its parts are put together; the caller switches it on once the
    // fields are set.
    GameObject* root = NewObject("Panel", parent);
    root->SetActive(false);
    auto* panel = root->AddComponent<MissionPanelController>();
    panel->closeBtn = NewObject("Close", root);
    panel->clickBg = NewObject("Bg", root);
    panel->grid = NewWith<vask::widgets::UIGrid>("Grid", root);
    panel->scrollBar = NewWith<vask::widgets::UIScrollBar>("Bar", root);
    // The template row hangs in the grid itself, but the list of rows does not count it: four
    // missions give four entries.
    GameObject* row = NewObject("Row", panel->grid);
    // The row's reward and goods fields stay unset, so these rows also run without a reward
    // display.
    auto* item = row->AddComponent<MissionItemController>();
    item->icon = NewWith<vask::widgets::UISprite>("Icon", row);
    item->unfinishBg = NewObject("Unfinished", row);
    item->finishBg = NewObject("Finished", row);
    item->timeWord = NewObject("Time", row);
    item->missionName = NewWith<vask::widgets::UILabel>("Name", row);
    item->missionDesc = NewWith<vask::widgets::UILabel>("Desc", row);
    item->missionCondition = NewWith<vask::widgets::UILabel>("Progress", row);
    item->rewardBtn = NewObject("Claim", row);
    item->linkBtn = NewObject("GoTo", row);
    item->nameBg = NewWith<vask::widgets::UISprite>("NameBg", row);
    panel->missionItem = row;
    return panel;
}

// The index follows the shown order of the latest rebuild, so a row has to be fetched again after
// the missions change.
MissionItemController* Row(MissionPanelController* panel, int32_t i)
{
    return panel->itemList->get_Item(i)->GetComponent<MissionItemController>();
}

// Reads the object's own flag, so the answer does not depend on whether the panel around it is
// hidden.
bool Shown(GameObject* go)
{
    return go->get_activeSelf();
}

// The scenario goes on with one panel from start to end, and the count of sent claims carries over
// from step to step.
int RunPanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    MissionWorld world(ctx);
    // Missions 3 and 4 have the same 3 of 5, so a difference in their progress texts can only come
    // from their types.
    world.Load({Record(1, MissionState::ACCEPTED), Record(2, MissionState::FINISHED), Record(3, MissionState::ACCEPTED, 3, 5),
                Record(4, MissionState::ACCEPTED, 3, 5)});
    MissionPanelController* panel = NewPanel(nullptr);
    panel->get_gameObject()->SetActive(true);
    panel->set_MissionType(MissionType::DAILY);
    // This frame builds no rows: the missions were loaded before the panel listened and setting
    // the type does not ask for a rebuild, so the check below starts from an empty list.
    harness.RunFrames(1);

    // Three mission events in one frame rebuild once, on the next frame.
    for (int i = 0; i < 3; ++i)
        MissionEventsEx::GetOnMissionOwnerChange(nullptr)->Trigger(nullptr, nullptr);
    // The handlers only raise the flag; the rows wait for the panel's Update.
    harness.Check(panel->IsChange && panel->itemList->get_Count() == 0, "nothing rebuilt within the frame");
    harness.RunFrames(2);
    harness.Check(!panel->IsChange && panel->itemList->get_Count() == 4, "one rebuild lists the four missions");

    // The finished MEAL (priority 5) first, then by priority; the bar at 0.
    std::string order;
    // Taking the base off the id leaves one digit a row, so the order reads as one text: "2134" is
    // the finished meal and then priorities 1, 3 and 4. Priority alone would give "1342".
    for (int32_t i = 0; i < 4; ++i)
        order += std::to_string(Row(panel, i)->mission->ItemID - kMission);
    harness.Check(order == "2134", order.c_str());
    // On this bar 0 is the start of the list, where the finished mission stands.
    harness.Check(panel->scrollBar->GetComponent<vask::widgets::UIScrollBar>()->get_value() == 0, "the list at its top");

    // Buttons and progress: the finished one claims without go-to or progress;
    // the accepted one with a go-to shows it; without one none.
    MissionItemController* meal = Row(panel, 0);
    MissionItemController* linked = Row(panel, 1);
    MissionItemController* card = Row(panel, 2);
    MissionItemController* daily = Row(panel, 3);
    harness.Check(Shown(meal->rewardBtn) && !Shown(meal->linkBtn) && !Shown(meal->missionCondition) && Shown(meal->finishBg) &&
                      !Shown(meal->unfinishBg),
                  "the finished row: claim button, finished look, no go-to, no progress");
    harness.Check(Shown(linked->linkBtn) && !Shown(linked->rewardBtn) && !Shown(daily->linkBtn),
                  "the go-to button only for an accepted mission with a go-to");
    // The separator comes from the literals, so the check follows the text the row uses; a hidden
    // label must also be empty.
    harness.Check(TextOf(daily->missionCondition) == std::string("3") + L::kBoxCountSeparator + "5" &&
                      TextOf(card->missionCondition) == L::kMissionCardProgress && TextOf(meal->missionCondition).empty(),
                  "DAILY 3 of 5, CARD the fixed text, MEAL none");
    // Cut to a whole number, since the sprite's width is one as well.
    const auto nameWidth = [](MissionItemController* row) {
        return static_cast<int32_t>(row->missionName->GetComponent<vask::widgets::UILabel>()->CalculateBounds().get_size().x);
    };
    // Measured from the label at run time, because the width of the name depends on the font.
    harness.Check(daily->nameBg->GetComponent<vask::widgets::UISprite>()->get_width() == nameWidth(daily) + 10,
                  "the name's background 10 wider than the name");

    // A press darkens a finished row until released.
    meal->PressHandler(nullptr, true);
    // Kept in a variable because the release below changes both backgrounds again.
    const bool pressedLook = Shown(meal->unfinishBg) && !Shown(meal->finishBg);
    meal->PressHandler(nullptr, false);
    harness.Check(pressedLook && Shown(meal->finishBg) && !Shown(meal->unfinishBg), "a finished row's pressed look");

    // A claim sends one request; a second tap while it waits sends nothing;
    // the reply's callback lets the player try again.
    meal->ClickHandler(nullptr);
    meal->ClickHandler(nullptr);
    // This mission is only accepted, so its tap must not reach the queue either.
    linked->ClickHandler(nullptr);
    const int32_t claim = vask::zuv::server::MissionService::OPERATION_ID_ReceiveMissionReward;
    harness.Check(SentCount(ctx, claim) == 1 && meal->requestRewarded, "one claim for two taps, none for unfinished");
    // An empty response is enough: the row clears its pending flag without reading a reward from
    // it.
    meal->ReceiveMissionRewardHandler(Kelto::New<vask::zuv::basal::ZuvResponse>());
    harness.Check(!meal->requestRewarded, "the reply clears the pending claim");

    // A full inventory: the upper-bound tip names the pills once, nothing sent.
    std::vector<std::string> tips;
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    Kelto::Handle<TipEvent::Handler> onTip(TipEvent::Handler::FromLambda([&tips](TipEvent::Info* info) {
        tips.push_back(info->Args->get_Tip()->ToUTF8());
    }));
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(onTip.Get());
    // With 98 held and a bound of 99, the two awards of 2 would lead to 102.
    world.Hold(kPills, 98);
    world.Load({Record(7, MissionState::FINISHED)});
    // The load only marks the panel as changed; without these frames row 0 would still be the old
    // meal.
    harness.RunFrames(2);
    Row(panel, 0)->ClickHandler(nullptr);
    // The count of 1 is the meal's claim from before. The name must stand at the start of the tip
    // and not occur again, although two awards pay the same good.
    harness.Check(SentCount(ctx, claim) == 1 && tips.size() == 1 && tips[0].find("Pills") == 0 &&
                      tips[0].find("Pills", 1) == std::string::npos,
                  "the tip names the pills once and nothing is sent");
    // Now 90 and 4 make 94, which fits under 99.
    world.Hold(kPills, 90);
    tips.clear();
    // The same row is tapped again without a rebuild, so this also shows that the refusal left no
    // claim pending; otherwise the tap would be swallowed.
    Row(panel, 0)->ClickHandler(nullptr);
    // The meal's claim and this one make 2.
    harness.Check(SentCount(ctx, claim) == 2 && tips.empty(), "with room the claim goes");
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Remove(onTip.Get());

    // The guide's DO_MISSION presses the go-to of its mission only; an
    // OPEN_VIEW go-to hides the panel, which comes back refreshed when the
    // opened view closes.
    world.Load({Record(1, MissionState::ACCEPTED), Record(4, MissionState::ACCEPTED)});
    harness.RunFrames(2);
    ctx.opened.clear();
    auto* guide = vask::zuv::MainEvents::get_INS()->onGuideOperate.Get();
    using vask::zuv::GuideOperateArgs;
    // The guide names the mission by its id as text, so the rows have to parse it before they
    // compare.
    const auto press = [guide](const char* id) {
        auto* params = Kelto::New<GuideOperateArgs::ParamList>();
        params->Add(Kelto::Str(id));
        guide->Trigger(nullptr, GuideOperateArgs::Create(vask::zuv::basal::ZuvOperationType::DO_MISSION, params));
    };
    press("1031000004");
    // A text that is no number must be passed over like a foreign id; a throw here would end the
    // scenario.
    press("x");
    harness.Check(ctx.OpenedKeys().empty() && panel->get_gameObject()->get_activeSelf(), "another mission's id leaves the rows");
    press("1031000001");
    MissionOperationManager* manager = MissionOperationManager::Get();
    // Both keys are needed for the way back: one tells which view's closing to wait for, the other
    // which panel to show then.
    harness.Check(ctx.OpenedKeys() == std::vector<std::string>{"FIGHTER_VIEW"} && !panel->get_gameObject()->get_activeSelf() &&
                      manager->OpenViewKey->ToUTF8() == "FIGHTER_VIEW" &&
                      manager->OpenMissionViewKey->ToUTF8() == ViewKeys::DAILY_MISSION_VIEW,
                  "the go-to opens its view and hides the panel");
    // The registered view has a root of its own, so it is pointed at the panel built here;
    // otherwise the manager would show another object.
    ctx.views->GetView(Kelto::Str(ViewKeys::DAILY_MISSION_VIEW))->viewRoot = panel->get_gameObject();
    // The event is handed straight to the manager with the closed view as its sender, because the
    // manager recognises the view by the sender.
    auto* closing = Kelto::New<vask::zuv::basal::ViewEvents::ArgsEvent::Info>();
    closing->Sender = ctx.views->GetView(Kelto::Str("FIGHTER_VIEW"));
    manager->CloseViewHandler(closing);
    // The flag makes the panel rebuild after its return, and the emptied key ends the wait.
    harness.Check(panel->get_gameObject()->get_activeSelf() && panel->IsChange && manager->OpenViewKey->get_Length() == 0,
                  "closing the opened view brings the panel back, refreshed");

    // A go-to whose parameters do not parse is logged and opens nothing.
    world.Load({Record(6, MissionState::ACCEPTED)});
    harness.RunFrames(2);
    ctx.opened.clear();
    // RunGoTo shows that DoOperation throws on this parameter. No try stands around this call, so
    // the row itself has to catch it.
    Row(panel, 0)->LinkHandler(nullptr);
    harness.Check(ctx.OpenedKeys().empty() && panel->get_gameObject()->get_activeSelf(), "a bad go-to opens nothing");
    return harness.Finish();
}

// The box is built by hand and fed directly at first; the last part goes through the mission
// owner, which opens the box's view itself.
int RunRewardBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    MissionWorld world(ctx);

    // The box shows the row's name between the fixed texts in YELLOW.
    GameObject* root = NewObject("RewardBox", nullptr);
    auto* box = root->AddComponent<MissionRewardController>();
    box->missionName = NewWith<vask::widgets::UILabel>("Name", root);
    box->confirmBtn = NewObject("Confirm", root);
    box->closeBtn = NewObject("Close", root);
    box->awardList = NewWith<vask::widgets::UIWidget>("Awards", root);
    // A y of 30 lets the check tell a kept y from one reset to 0.
    box->awardList->get_transform()->set_localPosition(LudraEngine::Vector3(0, 30, 0));
    auto* list = box->awardList->AddComponent<vask::zuv::main::AwardItemListController>();
    // The template for one award line. The icon's width of 30 gives the line something to measure,
    // and the template goes to the list only when its parts are set.
    GameObject* award = NewWith<vask::widgets::UIWidget>("Award", box->awardList);
    auto* line = award->AddComponent<vask::zuv::main::AwardItemController>();
    line->awardIcon = NewWith<vask::widgets::UISprite>("Icon", award);
    line->awardIcon->GetComponent<vask::widgets::UISprite>()->set_width(30);
    line->awardNum = NewWith<vask::widgets::UILabel>("Num", award);
    list->awardIns = award;
    // The box's Start has to run before the guide's event further down, as it adds the handler for
    // it.
    harness.RunFrames(1);
    // No mission has been loaded yet, which shows that the box needs only the row.
    box->UpdateMission(kMission + 1);
    harness.Check(TextOf(box->missionName) == std::string(L::kMissionRewardBoxPrefix) + "Task 1" + L::kMissionRewardBoxSuffix,
                  TextOf(box->missionName).c_str());
    const LudraEngine::Color drawn = box->missionName->GetComponent<vask::widgets::UILabel>()->get_color();
    const LudraEngine::Color yellow = vask::zuv::basal::domain::ZuvColors::GetColor(vask::zuv::basal::domain::ZuvColor::YELLOW);
    // Alpha is left out, as the colour alone is in question.
    harness.Check(drawn.r == yellow.r && drawn.g == yellow.g && drawn.b == yellow.b, "in YELLOW");

    // The awards centred on the box: the list at x -(its width / 2), its y kept.
    box->UpdateMission(kMission + 7);
    harness.RunFrames(1);
    const LudraEngine::Vector3 at = box->awardList->get_transform()->get_localPosition();
    // The width must be above 0 because an empty list would pass otherwise: half of 0 gives x 0,
    // where the list started.
    harness.Check(list->get_Width() > 0 && at.x == static_cast<float>(-(list->get_Width() / 2)) && at.y == 30,
                  ("the awards centred: x " + std::to_string(at.x) + ", width " + std::to_string(list->get_Width())).c_str());

    // Confirm plays the click, close the closing sound, the guide's
    // CLOSE_MISSION_AWARD_UI confirms; each closes the box's view.
    using vask::zuv::main::ZuvAudioName;
    using vask::zuv::testing::HeardSounds;
    // A recorder in place of the real audio manager; it is static and is taken out again after the
    // checks.
    vask::zuv::Zuv::AudioManager = Kelto::New<HeardSounds>();
    auto* views = ctx.views.Get();
    // The null entry stands for the guide's event, which goes through the event bus and so also
    // proves that the box listens.
    for (auto* press : {box->confirmBtn.Get(), box->closeBtn.Get(), static_cast<GameObject*>(nullptr)})
    {
        // Opened anew for each round, so that every close has an open view to act on.
        views->OpenView(Kelto::Str(ViewKeys::MISSION_REWARD_VIEW), Kelto::Box(kMission + 1));
        if (press != nullptr)
            box->ConfirmHandler(press);
        else
            vask::zuv::MainEvents::get_INS()->onGuideOperate->Trigger(
                nullptr, vask::zuv::GuideOperateArgs::Create(vask::zuv::basal::ZuvOperationType::CLOSE_MISSION_AWARD_UI, nullptr));
    }
    // The third sound is the click again because the guide's close is passed on as the confirm
    // button.
    const std::vector<std::string> sounds = {ZuvAudioName::COMMON_CLICK()->ToUTF8(), ZuvAudioName::COMMON_CLOSEUI()->ToUTF8(),
                                             ZuvAudioName::COMMON_CLICK()->ToUTF8()};
    harness.Check(HeardSounds::Heard() == sounds, "confirm clicks, close closes, the guide confirms");
    harness.Check(ctx.closed == std::vector<std::string>(3, ViewKeys::MISSION_REWARD_VIEW),
                  ("the box's view closes each time: " + std::to_string(ctx.closed.size())).c_str());
    vask::zuv::Zuv::AudioManager = nullptr;

    // The synchronisation: a rewarded DAILY mission opens the box with its id
    // before it leaves; a rewarded GOAL mission opens no box.
    world.Load({Record(4, MissionState::FINISHED), Record(5, MissionState::FINISHED)});
    // Drops the openings made by hand in the loop above.
    ctx.opened.clear();
    for (int32_t id : {4, 5})
    {
        // Only the id and the new state are set, the same change for both missions.
        auto* alteration = Kelto::New<dto::MissionAlterDTO>();
        alteration->set_itemID(kMission + id);
        alteration->set_missionState(static_cast<int32_t>(MissionState::REWARDED));
        world.owner->ApplyAlteration(alteration);
    }
    // The key list is compared first, so the first entry is read only when exactly one exists. Its
    // boxed parameter must be the daily mission's id, although that mission has left the owner by
    // now.
    harness.Check(ctx.OpenedKeys() == std::vector<std::string>{ViewKeys::MISSION_REWARD_VIEW} &&
                      *Kelto::Unbox<int32_t>(ctx.opened[0].param.Get()) == kMission + 4 &&
                      !world.owner->HasMission(kMission + 4) && !world.owner->HasMission(kMission + 5),
                  "the rewarded daily mission's box with its id; both missions leave");
    LudraEngine::Object::Destroy(root);
    return harness.Finish();
}
// The prefab brings its own components, so the mission screens' full class list is declared along
// with the interface root, the camera and the test roots.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareMissionSceneClasses();
}

// The daily panel from the mission bundle: a finished meal, a daily
// mission at 3 of 5 with its go-to and coins as its award, a card.
int RunDailyPanelGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Nothing further can run when this fails, so the scenario ends with what the harness has
    // recorded so far.
    if (!vask::zuv::testing::LaunchOver(harness, "main-bundles.txt", L::kMissionBundle))
        return harness.Finish();
    // A bare domain host without MissionWorld, so there are no Lua reward rules and no test views
    // here.
    vask::zuv::testing::DomainTestHost host;
    host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    host.AddTable("Missions", MissionRows());
    host.AddTable("Coins", R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin"}]})");
    harness.Check(DomainUtil::AddItemModelsByText<MissionModelImpl>(Kelto::Str("Missions")) != nullptr &&
                      DomainUtil::AddItemModelsByText<vask::zuv::basal::domain::ResourceModelImpl>(Kelto::Str("Coins")) != nullptr,
                  "the rows load");
    auto* owner = host.Register(Kelto::New<MissionOwner>());
    auto* list = Kelto::New<dto::MissionListDTO>();
    list->set_missionList(Kelto::New<System::Collections::Generic::List<dto::MissionDTO*>>());
    for (dto::MissionDTO* m : {Record(1, MissionState::ACCEPTED, 3, 5), Record(2, MissionState::FINISHED), Record(3, MissionState::ACCEPTED)})
        list->get_missionList()->Add(m);
    // The missions are held before the prefab is loaded, so no event will ask the new panel to
    // list them.
    owner->LoadGameMissions(list, nullptr);
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kMissionBundle), L::kDailyMissionPrefab);
    if (root == nullptr)
        return harness.Finish();
    // The panel is put under the interface root with its transform reset, so that its place in the
    // image does not depend on where it was loaded.
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
    auto* panel = root->GetComponent<MissionPanelController>();
    panel->set_MissionType(MissionType::DAILY);
    // The flag is set by hand, as the callback from InstallMissionScreens does for an opened view;
    // that callback is not installed here.
    panel->IsChange = true;
    harness.RunFrames(4);
    // The rows are checked before the image, so a wrong list is reported as such and not merely as
    // a picture that differs.
    harness.Check(panel->itemList->get_Count() == 3 && Row(panel, 0)->mission->ItemID == kMission + 2 &&
                      Row(panel, 0)->rewardBtn->get_activeSelf() && Row(panel, 1)->linkBtn->get_activeSelf(),
                  "the finished meal first with its claim button, the daily mission's go-to");
    harness.MatchesGolden("missions-daily-panel");
    return harness.Finish();
}
}  // namespace mission_screens_tests

using namespace mission_screens_tests;

TEST(MissionScreens, TheGoToOperationsOpenTheirScreensAndSelectTabs)
{
    // In this style the test binary is run again for the child process, which suits an engine with
    // static state better than a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in the child and its result becomes the exit code; 0 is the one value that
    // passes.
    EXPECT_EXIT(std::exit(RunGoTo()), ::testing::ExitedWithCode(0), "");
}

TEST(MissionScreens, ThePanelRebuildsOnceAFrameAndItsRowsClaimOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process gives this panel its own request queue and mission events, so the counts
    // start at zero.
    EXPECT_EXIT(std::exit(RunPanel()), ::testing::ExitedWithCode(0), "");
}

TEST(MissionScreens, TheRewardBoxShowsTheRewardedMission)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The replaced audio manager and the static hooks end with this process, even if the scenario
    // stops halfway.
    EXPECT_EXIT(std::exit(RunRewardBox()), ::testing::ExitedWithCode(0), "");
}

TEST(MissionScreens, TheDailyPanelFromItsBundleDrawsAsTheGoldenShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Graphics are started in the child alone, so the other tests do not share them.
    EXPECT_EXIT(std::exit(RunDailyPanelGolden()), ::testing::ExitedWithCode(0), "");
}
