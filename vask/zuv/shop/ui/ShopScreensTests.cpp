// The shop screens on the harness's own frames over a small world (two
// props and an ore in the inventory, three shop goods, the shop keeper's
// lines, coins, diamonds and two exchange currencies): the shop screen's
// rows, prices, sold-out offers, lines and count-down, the buy dialog's
// purchase, the auto-sell panel's sale, and the exchange panel's tabs,
// currency and feature button. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "Tests/vask/zuv/ScreenTestSteps.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/GoodsSaleOrderDTO.h"
#include "vask/dto/GoodsSaleOrderListDTO.h"
#include "vask/dto/ShopGoodsDTO.h"
#include "vask/dto/ShopInfoDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/shop/ShopEventHandler.h"
#include "vask/zuv/shop/ShopEvents.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ShopSOHandler.h"
#include "vask/zuv/shop/ui/ExchangeController.h"
#include "vask/zuv/shop/ui/ShopSceneClasses.h"
#include "vask/zuv/shop/ui/ShopScreens.h"
#include "vask/zuv/shop/ui/ZuvShopUiLiterals.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"

// These runtime class definitions sit at global scope, ahead of the test namespace, under names
// that carry this file's prefix. FiberRoot hosts the fibers of the screens in the scenarios, and
// IconPictures stands in as the icon manager of the golden run.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "ShopScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "ShopScreensIconPictures")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "ShopScreensNeverLoadedRoot")

namespace shop_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using testtree::NewObject;
using testtree::NewWith;
using vask::zuv::testing::Click;
using vask::zuv::testing::TextOf;
using vask::zuv::basal::ZuvLudraUtil;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::testing::FeatureTestContext;
using namespace vask::zuv::shop;

// These must stay equal to the ItemID values in kGoodsRows, because the inventory list and the
// sale orders are compared against them.
constexpr int32_t kPill = 1037000101;
constexpr int32_t kTonic = 1037000102;
constexpr int32_t kOre = 1037000103;
// An offer's id is separate from the shop goods it offers. A purchase of the pill pack sends 501,
// not 1043000001 or the pill's own 1037000101, and the distinct ranges make a mix-up visible.
constexpr int64_t kPillOffer = 501;
constexpr int64_t kTonicOffer = 502;
constexpr int64_t kOreOffer = 503;

// The values carry the auto-sell checks. The ore can be sold but is no PROP, so it must be left
// out, and the pill's overlap of 99 is below the 120 held, which shows that the list carries the
// whole count in one entry.
constexpr const char* kGoodsRows = R"({"ModelList":[
{"ItemID":1037000101,"Alias":"pill","Name":"Pill","GoodsType":"PROP","Quality":"GREEN","CanSold":"true","SellPrice":50,"OverlapNumber":99},
{"ItemID":1037000102,"Alias":"tonic","Name":"Tonic","GoodsType":"PROP","Quality":"BLUE","CanSold":"true","SellPrice":7,"OverlapNumber":99},
{"ItemID":1037000103,"Alias":"ore","Name":"Ore","GoodsType":"EQUIP_CHIP","Quality":"WHITE","CanSold":"true","SellPrice":3}
]})";
// GoodsNum is what one purchase delivers, not how many purchases remain. The pill pack delivers 5
// while its offer is sent with 3 left, so a label reading 5 can only come from here.
constexpr const char* kShopGoodsRows = R"({"ModelList":[
{"ItemID":1043000001,"Alias":"sg_pill","Name":"Pill pack","GoodsAlias":"pill","GoodsNum":5},
{"ItemID":1043000002,"Alias":"sg_tonic","Name":"Tonic","GoodsAlias":"tonic","GoodsNum":1},
{"ItemID":1043000003,"Alias":"sg_ore","Name":"Ore heap","GoodsAlias":"ore","GoodsNum":20}
]})";
// The union shop pays its refresh in pills, which is why the confirmation text is searched for
// "Pill". The rules script in ShopWorld defines functions for the same four shop types, so a row
// of a new type needs its functions there too.
constexpr const char* kShopRows = R"({"ModelList":[
{"ItemID":1042000001,"Alias":"shop_n","ShopType":"NORMAL","Desc":"N","RefreshCostAlias":"diamond"},
{"ItemID":1042000002,"Alias":"shop_b","ShopType":"BLACK","Desc":"B"},
{"ItemID":1042000005,"Alias":"shop_c","ShopType":"COLOSSEO","Desc":"C"},
{"ItemID":1042000006,"Alias":"shop_u","ShopType":"UNION","Desc":"U","RefreshCostAlias":"pill"}
]})";
// Every situation has a single text, so the label can be compared exactly however a line is picked
// from the list.
constexpr const char* kLines = R"({"ModelList":[
{"ItemID":1,"SayType":"ENTER_SHOP","ShopType":"NORMAL","DescList":["Welcome"]},
{"ItemID":2,"SayType":"CLICK_SOLD_GOODS","ShopType":"NORMAL","DescList":["All gone"]},
{"ItemID":3,"SayType":"CLICK_NPC","ShopType":"NORMAL","DescList":["Hm?"]},
{"ItemID":4,"SayType":"BUY_GOODS","ShopType":"NORMAL","DescList":["Thanks"]}
]})";

// Handed to the harness as options.classes, so the component types are known before a scenario
// builds objects from them. A helper below that starts adding another component type needs it
// listed here.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::package::PackageIconController>();
    Kelto::ClassOf<ShopPanelController>();
    Kelto::ClassOf<ShopGoodsItemController>();
    Kelto::ClassOf<ShopGoodsPanelController>();
    Kelto::ClassOf<ShopBuyGoodsController>();
    Kelto::ClassOf<ShopAutoSellPanelController>();
    Kelto::ClassOf<ExchangeController>();
}

// Returns the object, not the label component, because the screens' fields hold GameObjects and
// look up their components themselves.
GameObject* NewLabel(const char* name, GameObject* parent)
{
    return NewWith<vask::widgets::UILabel>(name, parent);
}

// The object must carry a UILabel of its own, since the component is used without a null check.
LudraEngine::Color ColorOf(GameObject* label)
{
    return label->GetComponent<vask::widgets::UILabel>()->get_color();
}

// Exact float comparison is sound here because a label coloured from the same table holds the very
// same values. Alpha counts too, so a faded label does not match.
bool Is(GameObject* label, ZuvColor color)
{
    const LudraEngine::Color a = ColorOf(label), b = vask::zuv::basal::domain::ZuvColors::GetColor(color);
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An icon with only the parts these scenarios need. The number label is the one the auto-sell
// check reads the stack's count from.
GameObject* NewIcon(const char* name, GameObject* parent)
{
    GameObject* root = NewObject(name, parent);
    auto* icon = root->AddComponent<vask::zuv::package::PackageIconController>();
    icon->bg = NewWith<vask::widgets::UISprite>("Frame", root);
    icon->numLabel = NewLabel("Num", root);
    return root;
}

// An offer widget's template, hidden as the prefab keeps it.
GameObject* NewOfferTemplate(GameObject* parent)
{
    GameObject* root = NewObject("Offer", parent);
    auto* item = root->AddComponent<ShopGoodsItemController>();
    item->numLabel = NewLabel("Num", root);
    item->nameLabel = NewLabel("Name", root);
    item->costLabel = NewLabel("Cost", root);
    item->iconItem = NewIcon("Icon", root);
    item->coin = NewObject("Coin", root);
    item->diamond = NewObject("Diamond", root);
    // This one needs a sprite, as the widget keeps a UISprite for it in resIconUIS to show
    // differing currencies, while the coin and diamond objects are only switched on and off.
    item->resIcon = NewWith<vask::widgets::UISprite>("Res", root);
    item->soldOut = NewObject("SoldOut", root);
    // An active template would be drawn as an offer of its own beside the widgets in itemList.
    root->SetActive(false);
    return root;
}

// The domain behind every scenario: goods, inventory, currencies and shop tables, with helpers
// that feed replies in and read requests out. It holds a reference to the host and changes
// process-wide state, so the host or context must be declared before it and outlive it.
struct ShopWorld
{
    // Delegates the whole set-up and only then notes the context. With the other constructor ctx
    // stays null, and Sent and Params must not be called.
    explicit ShopWorld(FeatureTestContext& ctx) : ShopWorld(ctx.host) { this->ctx = &ctx; }
    explicit ShopWorld(vask::zuv::testing::DomainTestHost& host) : host(host)
    {
        host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
        host.AddTable("Goods", kGoodsRows);
        EXPECT_NE(DomainUtil::AddItemModelsByText<vask::zuv::package::GoodsModel>(Kelto::Str("Goods")), nullptr);
        // Empty until Hold is called, which is what the entry check without props relies on.
        inventory = host.Register(Kelto::New<vask::zuv::package::GoodsOwner>());
        resources = host.Register(Kelto::New<vask::zuv::basal::domain::ResourceOwner>());
        features = host.Register(Kelto::New<vask::zuv::basal::domain::FuncSysOwner>());
        // The rows are supplied before LoadDomains runs below, so they are in place when the
        // shop's domains are built.
        host.AddTable(L::kShopTableName, kShopRows);
        host.AddTable(L::kShopGoodsTableName, kShopGoodsRows);
        host.AddTable(L::kShopNPCSayTableName, kLines);
        const std::string cls = L::kShopRulesClass;
        // Builds a small Lua class in place of real rules. Its constructor returns an empty table
        // that looks missing keys up in the class, so the functions added below can be called as
        // methods on the instance.
        std::string rules = cls + " = {}\nfunction " + cls + "." + L::kLuaConstructor +
                            "(cls) return setmetatable({}, {__index = cls}) end\n";
        // Adds two functions for each shop type, their names made of a prefix and the type, such
        // as the cost prefix followed by UNION. Whatever the argument, the refresh time is 21 and
        // the cost 20, so no check depends on the clock or on how often a shop was refreshed.
        for (const char* type : {"NORMAL", "BLACK", "COLOSSEO", "UNION"})
            rules += std::string("function ") + cls + ":" + L::kShopRefreshTimePrefix + type + "(h) return 21 end\n" + "function " +
                     cls + ":" + L::kShopRefreshCostPrefix + type + "(n) return 20 end\n";
        // The cached rules object is dropped before the classes are unloaded and the new source
        // added, so the model cannot go on using an instance of a class that is gone.
        ShopModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
        vask::core::LuaClass::AddSrc(Kelto::Str(cls), Kelto::Str(rules));
        // LoadDomains hands each domain it creates to this callback. The two shop owners are
        // registered with the test host instead of the game's own place, and the shop owner is
        // also kept for the scenarios.
        ShopConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* domain) {
            // The member is named through this because the lambda captures only this, while a bare
            // host would mean the constructor's parameter of the same name.
            if (auto* o = dynamic_cast<ShopOwner*>(domain))
                shops = this->host.Register(o);
            if (auto* o = dynamic_cast<ShopModelOwner*>(domain))
                this->host.Register(o);
            return true;
        }));
    }
    // Undoes what the set-up and the screens left in statics: event singletons, the opened-screen
    // delegates, the rules object with its Lua classes and the goods hook. Anything later in the
    // process would otherwise reach listeners and domains of a finished scenario.
    ~ShopWorld()
    {
        ShopEvents::INS = nullptr;
        vask::zuv::MainEvents::INS = nullptr;
        ShopEventHandler::shopOpened = nullptr;
        ShopEventHandler::exchangeOpened = nullptr;
        ShopModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
        vask::zuv::basal::domain::DomainHost::SetGoods(nullptr);
    }
    // Puts the number in as the alteration's current count and sends it through updateGoods, the
    // inventory's own way of taking a change, rather than writing to its storage.
    void Hold(int32_t id, int32_t number)
    {
        auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
        alteration->set_itemID(id);
        alteration->set_current(number);
        inventory->updateGoods(alteration);
    }
    // Here item is a shop goods id from kShopGoodsRows, and number is how many purchases remain,
    // with 0 meaning sold out. A price of 0 gives an offer without any demand.
    static dto::ShopGoodsDTO* Offer(int64_t id, int32_t item, int32_t number, ResourcesType currency, int32_t price)
    {
        auto* offer = Kelto::New<dto::ShopGoodsDTO>();
        offer->set_id(id);
        offer->set_itemID(item);
        offer->set_number(number);
        auto* action = Kelto::New<dto::ActionResultDTO>();
        // The list is created even when no price follows, so an offer without a price is an empty
        // list rather than a null one.
        action->set_demandResultList(Kelto::New<System::Collections::Generic::List<dto::DemandResultDTO*>>());
        if (price > 0)
        {
            auto* demand = Kelto::New<dto::DemandResultDTO>();
            // A currency is demanded like an item, with its enum value serving as the item id.
            demand->set_itemID(static_cast<int32_t>(currency));
            demand->set_expectValue(price);
            demand->set_demandType(1);
            action->get_demandResultList()->Add(demand);
        }
        offer->set_buyAction(action);
        return offer;
    }
    // The shop's reply through the module's handler, which raises the event.
    void Reply(ShopType type, std::initializer_list<dto::ShopGoodsDTO*> offers, int64_t closeSpace = -1)
    {
        auto* info = Kelto::New<dto::ShopInfoDTO>();
        info->set_shopType(static_cast<int32_t>(type));
        // The default of -1 and the value 0 both give no count-down; a positive value such as
        // 65000 shows it.
        info->set_closeSpace(closeSpace);
        info->set_goodsList(Kelto::New<System::Collections::Generic::List<dto::ShopGoodsDTO*>>());
        for (dto::ShopGoodsDTO* offer : offers)
            info->get_goodsList()->Add(offer);
        auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
        // The result the shop's handlers take as success; the refused purchase below uses 305
        // instead.
        response->result = 100;
        response->body = info;
        // Going through the module's handler stores the goods and raises the event in the same way
        // as a reply from the server. The screens only mark themselves changed on it, so each
        // scenario runs frames before it looks at the rows.
        Kelto::New<ShopSOHandler>()->ShopInfoHandler(response);
    }
    // Gives the requests themselves, for parameters that are objects, such as the list of sale
    // orders. Params below is enough where a request carries plain numbers.
    std::vector<Kelto::Handle<ZuvRequest>> Sent(int32_t handlerID)
    {
        std::vector<Kelto::Handle<ZuvRequest>> out;
        // The field's declared type does not offer indexed access, so the cast names the queue's
        // concrete type. It has to match what the server creates, because static_cast checks
        // nothing at run time.
        auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, ZuvRequest*>*>(ctx->server.server->sendQueue);
        for (int32_t i = 0; i < queue->get_Count(); ++i)
            if (queue->GetByIndex(i)->get_HandlerID() == handlerID)
                out.emplace_back(queue->GetByIndex(i));
        return out;
    }
    // The numbers each request of the handler was sent with.
    std::vector<std::vector<int64_t>> Params(int32_t handlerID)
    {
        // One inner list a request, in the order sent. Comparing the whole result checks the
        // number of requests as well as their contents, and an empty result proves that none went
        // out.
        std::vector<std::vector<int64_t>> out;
        for (const FeatureTestContext::Sent& sent : ctx->Requests())
            if (sent.handlerID == handlerID)
                out.push_back(sent.params);
        return out;
    }

    vask::zuv::testing::DomainTestHost& host;
    // Null in the golden run, which needs only a host and sends nothing it wants to inspect.
    FeatureTestContext* ctx = nullptr;
    vask::zuv::package::GoodsOwner* inventory = nullptr;
    vask::zuv::basal::domain::ResourceOwner* resources = nullptr;
    vask::zuv::basal::domain::FuncSysOwner* features = nullptr;
    ShopOwner* shops = nullptr;
};

// The object stays inactive while the component is added and its fields are filled. Awake and
// OnEnable then run at the final SetActive(true), when the parts they use exist; on an active
// object they would run at AddComponent and meet null fields.
ShopPanelController* NewShopScreen()
{
    GameObject* root = NewObject("ShopPanel", nullptr);
    root->SetActive(false);
    auto* screen = root->AddComponent<ShopPanelController>();
    screen->title = NewWith<vask::widgets::UISprite>("Title", root);
    screen->backBtn = NewObject("Back", root);
    screen->refreshLabel = NewLabel("Refresh", root);
    screen->refreshBtn = NewObject("RefreshBtn", root);
    screen->npc = NewWith<vask::widgets::UISprite>("Npc", root);
    screen->dialogue = NewObject("Bubble", root);
    // The line's label sits inside the bubble, so hiding the bubble hides the line while the label
    // keeps its text. A check that a line is gone must look at the bubble, not the text.
    screen->desc = NewLabel("Line", screen->dialogue);
    screen->dialogue->SetActive(false);
    screen->scrollView = NewObject("Scroll", root);
    screen->scrollView->AddComponent<vask::widgets::UIPanel>();
    screen->scrollView->AddComponent<vask::widgets::UIScrollView>();
    // The grid is a child of the scroll view, so moving that object, as the black market check
    // does, moves the offers with it.
    screen->grid = NewWith<vask::widgets::UIGrid>("Grid", screen->scrollView);
    // Placed under the root rather than the grid, so the template does not take a cell among the
    // offers.
    screen->goodsItem = NewOfferTemplate(root);
    screen->countDonwContainer = NewObject("CountDown", root);
    screen->countDownLabel = NewLabel("CountDownLabel", screen->countDonwContainer);
    root->SetActive(true);
    return screen;
}

// Offers keep the order of the reply, so index 0 is the first one sent. There is no bounds check:
// the reply must have been built by running frames first.
ShopGoodsItemController* Widget(ShopPanelController* screen, int32_t i)
{
    return screen->itemList->get_Item(i)->GetComponent<ShopGoodsItemController>();
}

// How many of a widget's shown labels read the text, colour markup aside.
int LabelsReading(GameObject* widget, const std::string& text)
{
    // Used to prove that a count is drawn once and not by two labels. The false passed below
    // leaves labels on inactive objects out.
    int n = 0;
    Kelto::Array<vask::widgets::UILabel*>* labels = widget->get_transform()->GetComponentsInChildren<vask::widgets::UILabel>(false);
    for (int32_t i = 0; i < labels->m_Length; ++i)
    {
        System::String* shown = (*labels)[i]->get_text();
        std::string plain;
        const std::string raw = shown != nullptr ? shown->ToUTF8() : std::string();
        for (size_t at = 0; at < raw.size(); ++at)
        {
            // A bracketed tag is skipped by jumping to its closing bracket, after which the loop
            // steps past it: "[ff0000]5[-]" becomes "5". An opening bracket with no closing one is
            // ordinary text and is kept.
            const size_t close = raw[at] == '[' ? raw.find(']', at) : std::string::npos;
            if (close != std::string::npos)
                at = close;
            else
                plain += raw[at];
        }
        // Whole texts are compared, so "15" does not count for "5".
        n += plain == text ? 1 : 0;
    }
    return n;
}

int Shown(ShopPanelController* screen)
{
    // A screen that has not built its list yet counts as showing nothing.
    int n = 0;
    for (int32_t i = 0; screen->itemList != nullptr && i < screen->itemList->get_Count(); ++i)
        n += screen->itemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return n;
}

// Stands in for the loaded prefab and is handed to LoadBuyBoxCallback directly. It is activated
// only once all parts are set, for the same reason as the shop screen.
ShopBuyGoodsController* NewBuyBox()
{
    GameObject* root = NewObject("BuyBox", nullptr);
    root->SetActive(false);
    auto* box = root->AddComponent<ShopBuyGoodsController>();
    // Pairs a pointer to each member with the name of its label. Only the first element spells out
    // std::pair; it fixes the element type, and the braces after it convert to that type.
    for (auto [field, name] : {std::pair{&ShopBuyGoodsController::costLabel, "Cost"}, {&ShopBuyGoodsController::nameLabel, "Name"},
                               {&ShopBuyGoodsController::ownNumLabel, "Own"}, {&ShopBuyGoodsController::descLabel, "Desc"},
                               {&ShopBuyGoodsController::buyLabel, "Buy"}})
        box->*field = NewLabel(name, root);
    box->closeBtn = NewObject("Close", root);
    box->surebtn = NewObject("Sure", root);
    box->iconItem = NewIcon("Icon", root);
    box->costIcon = NewWith<vask::widgets::UISprite>("CostIcon", root);
    root->SetActive(true);
    return box;
}

ShopAutoSellPanelController* NewAutoSell()
{
    // The name matters: the confirm box check recognises the panel by "AutoSell".
    GameObject* root = NewObject("AutoSell", nullptr);
    root->SetActive(false);
    auto* panel = root->AddComponent<ShopAutoSellPanelController>();
    panel->descLabel = NewLabel("Desc", root);
    panel->sellLabel = NewLabel("Total", root);
    panel->closeBtn = NewObject("Close", root);
    panel->sureBtn = NewObject("Sure", root);
    panel->goodsGrid = NewWith<vask::widgets::UIGrid>("Grid", root);
    // This template lies inside the grid itself, so it has to be hidden to stay out of the layout.
    // It is not part of itemList, which holds 2 entries for 2 stacks.
    panel->iconItem = NewIcon("Icon", panel->goodsGrid);
    panel->iconItem->SetActive(false);
    root->SetActive(true);
    return panel;
}

// Runs the whole life of the shop screen in one sequence, where later steps rest on earlier ones:
// the offer clicked is the one the dialog buys, and the shop type carries over between replies.
// The return value becomes the exit code of the process.
int RunShopScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    ShopWorld world(ctx);
    // The two-second timer of a line is a fiber and needs this root to run on, so it is set before
    // a screen can speak.
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    // The amounts put one price on each side: 500 diamonds are beyond the 100 held, and 10 coins
    // are within the 500.
    world.resources->ChangeResource(ResourcesType::DIAMOND, 100);
    world.resources->ChangeResource(ResourcesType::COIN, 500);
    ShopPanelController* screen = NewShopScreen();
    // One frame lets the screen start before its shop is set.
    harness.RunFrames(1);

    // Entering the normal shop with no props held: the welcome line, no
    // auto-sell panel (nothing was loaded, the panel list is empty).
    screen->set_ShopType(ShopType::NORMAL);
    // No frame has run since the type was set, so this also shows that the entry line appears at
    // once and does not wait for the shop's reply.
    harness.Check(screen->dialogue->get_activeSelf() && TextOf(screen->desc) == "Welcome" &&
                      screen->PropGoodsList->get_Count() == 0,
                  "the entry line and no auto-sell without props");

    // The reply builds it: four a row; a price the player cannot pay in
    // red; the sold-out offer's mark.
    world.Reply(ShopType::NORMAL,
                {ShopWorld::Offer(kPillOffer, 1043000001, 3, ResourcesType::DIAMOND, 500),
                 ShopWorld::Offer(kTonicOffer, 1043000002, 0, ResourcesType::COIN, 10),
                 ShopWorld::Offer(kOreOffer, 1043000003, 2, ResourcesType::COIN, 0)},
                -1);
    // Screen and widgets each redraw in their own Update: the screen lays out the offers, and each
    // widget then draws its own. Two frames leave room for both, whatever order they are updated
    // in.
    harness.RunFrames(2);
    ShopGoodsItemController* pill = Widget(screen, 0);
    ShopGoodsItemController* tonic = Widget(screen, 1);
    ShopGoodsItemController* ore = Widget(screen, 2);
    harness.Check(Shown(screen) == 3 && screen->uiGrid->maxPerLine == 4, "three offers, four a row");
    harness.Check(TextOf(pill->costLabel) == "500" && Is(pill->costLabel, ZuvColor::RED) && pill->diamond->get_activeSelf() &&
                      !pill->coin->get_activeSelf() && !pill->soldOut->get_activeSelf(),
                  "500 diamonds with 100 held: red, the diamond mark");
    // The colour says only whether the price can be paid. It stays white on an offer that is sold
    // out.
    harness.Check(TextOf(tonic->costLabel) == "10" && Is(tonic->costLabel, ZuvColor::WHITE) && tonic->coin->get_activeSelf() &&
                      tonic->soldOut->get_activeSelf(),
                  "10 coins payable in white; the sold-out mark");
    harness.Check(TextOf(ore->costLabel).empty() && !ore->coin->get_activeSelf() && !ore->diamond->get_activeSelf() &&
                      !ore->resIcon->get_activeSelf(),
                  "an offer without a price: no marks, no icon, empty cost");
    // The 5 is the pack's GoodsNum. The 3 purchases left on the offer do not appear in this label.
    harness.Check(TextOf(pill->numLabel) == "5" && TextOf(pill->nameLabel) == "Pill pack", "count per purchase and name");
    harness.Check(!screen->countDonwContainer->get_activeSelf(), "no count-down at close time -1");

    // The sold-out offer answers with the keeper's line and no dialog.
    Click(tonic->get_gameObject());
    // ShopGoods is still null because no available offer has been clicked yet, so the check
    // catches a sold-out click that would take one.
    harness.Check(TextOf(screen->desc) == "All gone" && screen->ShopGoods == nullptr, "the sold-out line, no offer taken");

    // A line stays 2 s; a second one restarts the timer.
    harness.RunFrames(45);
    // 45 frames are 1.5 s here, 30 to a second. This click falls inside the first line's 2 s, so a
    // timer left over from it would have 15 frames to go.
    Click(screen->npc);
    harness.Check(TextOf(screen->desc) == "Hm?", "the keeper's own line");
    harness.RunFrames(45);
    // 90 frames after the first line and 45 after the second. Had the first timer survived, the
    // bubble would have closed 30 frames ago.
    harness.Check(screen->dialogue->get_activeSelf(), "still there 1.5 s after the second line, 3 s after the first");
    // Brings the second line to 75 frames, 2.5 s, which leaves half a second beyond its time so
    // the check does not hang on the exact frame.
    harness.RunFrames(30);
    harness.Check(!screen->dialogue->get_activeSelf(), "gone 2 s after the second line");

    // The offer the player cannot pay is still offered, and its purchase sent.
    Click(pill->get_gameObject());
    harness.Check(screen->ShopGoods != nullptr && screen->ShopGoods->IndexID == kPillOffer, "the owner's copy of the offer");
    ShopBuyGoodsController* box = NewBuyBox();
    std::vector<int32_t> popped;
    using PopOpen = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
    // Must be subscribed before LoadBuyBoxCallback, because the request to open is raised from
    // there and would be missed. The listener refers to the local list, so it is removed before
    // this function ends.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(
        PopOpen::Handler::FromLambda([&](PopOpen::Info* info) { popped.push_back(info->Args->get_ID()); }));
    // Plays the part of the finished load: the screen gives the box the offer kept from the click
    // above.
    screen->LoadBuyBoxCallback(box->get_gameObject());
    harness.RunFrames(2);
    // The same 500 diamonds are red on the offer's widget but white in the dialog, which does not
    // colour by what the player holds.
    harness.Check(popped == std::vector<int32_t>{1} && TextOf(box->costLabel) == "500" && Is(box->costLabel, ZuvColor::WHITE),
                  "the dialog as pop-up box 1, its price in white");
    // Searched rather than compared because the numbers stand within a longer text. Five are
    // bought, and none are held since this world never called Hold.
    harness.Check(TextOf(box->buyLabel).find("5") != std::string::npos && TextOf(box->ownNumLabel).find("0") != std::string::npos,
                  "the count bought and held");
    box->ClickSureBtnhandler(nullptr);
    // The request goes out although only 100 of the 500 diamonds are there; the screen leaves it
    // to the reply to accept or refuse. The comparison also proves that one click sent one
    // request.
    harness.Check(world.Params(vask::zuv::server::ShopService::OPERATION_ID_BuyGoods) ==
                      std::vector<std::vector<int64_t>>{{1, kPillOffer}},
                  "104203 (1, the offer's id)");
    int boughtEvents = 0;
    using Plain = ShopEvents::E<vask::core::EventArgs*>;
    ShopEvents::get_INS()->onBuyGoods->Add(Plain::Handler::FromLambda([&](Plain::Info*) { ++boughtEvents; }));
    auto* failed = Kelto::New<vask::zuv::basal::ZuvResponse>();
    failed->result = 305;
    // The refusal comes first, while the counter is still 0, so an event raised by it cannot be
    // confused with that of the purchase after it.
    box->BuyGoodsCallback(failed);
    harness.Check(boughtEvents == 0, "a refused purchase keeps the dialog");
    auto* good = Kelto::New<vask::zuv::basal::ZuvResponse>();
    good->result = 100;
    box->BuyGoodsCallback(good);
    // Two listeners are proved at once: the counter added here, and the shop screen, which answers
    // the same event with its BUY_GOODS line.
    harness.Check(boughtEvents == 1 && TextOf(screen->desc) == "Thanks", "a purchase: the event and the thanks line");

    // A closing shop counts down in red; none at close time 0.
    world.Reply(ShopType::NORMAL, {ShopWorld::Offer(kPillOffer, 1043000001, 3, ResourcesType::DIAMOND, 5)}, 65000);
    harness.RunFrames(2);
    // The search with rfind from position 0 is a starts-with test. Only the prefix is compared,
    // because the remaining time after it depends on the moment the label is drawn.
    harness.Check(screen->countDonwContainer->get_activeSelf() && Is(screen->countDownLabel, ZuvColor::RED) &&
                      TextOf(screen->countDownLabel).rfind(L::kShopCountDownPrefix, 0) == 0,
                  "the count-down shown in red");
    // An empty reply is a valid one, and it must take away the offer shown by the reply before it.
    world.Reply(ShopType::NORMAL, {}, 0);
    harness.RunFrames(2);
    harness.Check(!screen->countDonwContainer->get_activeSelf() && Shown(screen) == 0, "close time 0: no count-down");

    // The black market lays six a row and keeps the scroll where it is.
    screen->type = ShopType::BLACK;
    // The type was written straight to the field above, so no entry line is spoken and the reply
    // alone drives the rebuild.
    world.Reply(ShopType::BLACK, {ShopWorld::Offer(kPillOffer, 1043000001, 1, ResourcesType::COIN, 5)});
    harness.RunFrames(2);
    // Moves the list as a player's scrolling would. The identical reply that follows then forces a
    // rebuild, which must not put the position back to 0.
    screen->scrollView->get_transform()->set_localPosition(LudraEngine::Vector3(0, 80, 0));
    world.Reply(ShopType::BLACK, {ShopWorld::Offer(kPillOffer, 1043000001, 1, ResourcesType::COIN, 5)});
    harness.RunFrames(2);
    // An exact comparison is right for the 80: the value is stored unchanged if nothing touches
    // the scroll, and any reset or correction should fail the check.
    harness.Check(screen->uiGrid->maxPerLine == 6 && screen->scrollView->get_transform()->get_localPosition().y == 80.0f,
                  "six a row, the scroll kept");

    // Disabled within a line's 2 s: its timer stops with the screen.
    Click(screen->npc);
    screen->get_gameObject()->SetActive(false);
    harness.Check(screen->coroutineID == 0, "the line's fiber stopped");
    // 70 frames go past the 2 s of a line, so a timer that was still alive would get its chance to
    // act on the disabled screen before the run ends.
    harness.RunFrames(70);
    // The listener holds a reference to the local popped list and must not outlive it.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->RemoveAll();
    return harness.Finish();
}

// Follows the props from the inventory through the screen's list and the panel to the sale
// request, with the counts unchanged at each stage.
int RunAutoSell()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    ShopWorld world(ctx);
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    // 120 is above the pill's overlap of 99, so a list that split or capped stacks would show
    // something other than one entry of 120.
    world.Hold(kPill, 120);
    world.Hold(kTonic, 3);
    world.Hold(kOre, 9);
    ShopPanelController* screen = NewShopScreen();
    harness.RunFrames(1);
    // Every non-empty prop with its whole count, not the ore.
    harness.Check(screen->IsHasPropGoods(), "props held");
    std::vector<std::pair<int32_t, int32_t>> listed;
    for (int32_t i = 0; i < screen->PropGoodsList->get_Count(); ++i)
        listed.emplace_back(screen->PropGoodsList->get_Item(i)->ItemID, screen->PropGoodsList->get_Item(i)->Number);
    // The order is compared as well, since the icons and the sale orders below are read by index
    // in the same order.
    harness.Check(listed == std::vector<std::pair<int32_t, int32_t>>{{kPill, 120}, {kTonic, 3}}, "the props with their counts");

    ShopAutoSellPanelController* panel = NewAutoSell();
    std::vector<std::string> confirmOpened;
    using Confirm = vask::zuv::MainEvents::E<vask::zuv::RequestConfirmBoxArgs*>;
    // Notes the name of each box asked for, which tells the panel apart from another box. Added
    // before the callback below raises the request.
    vask::zuv::MainEvents::get_INS()->onRequestConfirmBoxOpen->Add(
        Confirm::Handler::FromLambda([&](Confirm::Info* info) { confirmOpened.push_back(info->Args->GetBox()->get_name()->ToUTF8()); }));
    // Depends on the IsHasPropGoods call above, which filled the list that the panel now receives.
    screen->LoadAutoSellCallback(panel->get_gameObject());
    harness.RunFrames(2);
    harness.Check(confirmOpened == std::vector<std::string>{"AutoSell"}, "shown as the confirm box");
    // 120 pills at 50 and 3 tonics at 7 make 6000 + 21 = 6021. The 9 ores at 3 would add 27 if
    // they slipped in.
    harness.Check(TextOf(panel->sellLabel) == std::to_string(120 * 50 + 3 * 7) && Is(panel->sellLabel, ZuvColor::YELLOW),
                  "the total sell price in yellow");
    harness.Check(panel->itemList->get_Count() == 2 &&
                      TextOf(panel->itemList->get_Item(0)->GetComponent<vask::zuv::package::PackageIconController>()->numLabel) == "120",
                  "an icon a stack with its full count");
    panel->OnClickSureBtnHandler(nullptr);
    auto sales = world.Sent(vask::zuv::server::PackagesService::OPERATION_ID_BulkSaleGoods);
    // With no request or more than one, orders becomes null, and the check below fails on its
    // first condition instead of reading a missing element.
    auto* orders = sales.size() == 1 ? Kelto::ObjectCast<dto::GoodsSaleOrderListDTO>(sales[0]->get_ParamList()->get_Item(0)) : nullptr;
    // Two orders for three kinds of goods held confirm again that the ore stays out of the sale.
    // An order names the goods by item id.
    harness.Check(orders != nullptr && orders->get_saleOrderList()->get_Count() == 2 &&
                      orders->get_saleOrderList()->get_Item(0)->get_goodsID() == int64_t{kPill} &&
                      orders->get_saleOrderList()->get_Item(0)->get_saleNumber() == 120 &&
                      orders->get_saleOrderList()->get_Item(1)->get_goodsID() == int64_t{kTonic},
                  "103903 with each prop's id and whole count");
    // Removed while the list of names it refers to still exists.
    vask::zuv::MainEvents::get_INS()->onRequestConfirmBoxOpen->RemoveAll();
    return harness.Finish();
}

// Hands the grid's object back through the reference, so the scenario can look at the embedded
// goods panel as well as the controller around it.
ExchangeController* NewExchange(GameObject*& grid)
{
    GameObject* root = NewObject("Exchange", nullptr);
    root->SetActive(false);
    auto* panel = root->AddComponent<ExchangeController>();
    for (auto [field, name] : {std::pair{&ExchangeController::totalRes, "Total"}, {&ExchangeController::refreshTime, "RefreshTime"},
                               {&ExchangeController::coinLabel, "Coin"}, {&ExchangeController::diamondLabel, "Diamond"}})
        panel->*field = NewLabel(name, root);
    panel->resIcon = NewWith<vask::widgets::UISprite>("ResIcon", root);
    // All five share one name, which is harmless because the panel reaches them through its fields
    // and not by name.
    for (auto field : {&ExchangeController::refreshBtn, &ExchangeController::closeBtn, &ExchangeController::openSysBtn,
                       &ExchangeController::buyCoin, &ExchangeController::buyDiamond})
        panel->*field = NewObject("Button", root);
    // The prefab's four tabs, the colosseum's on.
    for (int i = 0; i < 4; ++i)
    {
        GameObject* tab = NewObject("Tab", root);
        auto* toggle = tab->AddComponent<vask::widgets::UIToggle>();
        // The shared group makes the toggles exclude one another, so switching the guild tab on
        // turns the colosseum's off. The number only has to be the same for all four.
        toggle->group = 9;
        toggle->startsActive = i == 0;
        NewLabel("Label", tab);
        // The list is filled while the root is still inactive, so the controller must create it on
        // construction and not in Start. The order is fixed too: index 0 is the colosseum and
        // index 3 the guild.
        panel->btnList->Add(tab);
    }
    grid = NewObject("Goods", root);
    grid->AddComponent<vask::widgets::UIGrid>();
    auto* goods = grid->AddComponent<ShopGoodsPanelController>();
    goods->item = NewOfferTemplate(grid);
    panel->goodsPanel = grid;
    root->SetActive(true);
    return panel;
}

// Checks that the selected tab decides everything the panel shows or sends: the currency label,
// the goods, the shop to refresh and the feature to open.
int RunExchange()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    ShopWorld world(ctx);
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    // Three different amounts, so the number in a label tells which currency it was read from.
    world.resources->ChangeResource(ResourcesType::COLOSSEO_INTEGRAL, 30);
    world.resources->ChangeResource(ResourcesType::UNION_CONTRIBUTION, 40);
    world.resources->ChangeResource(ResourcesType::COIN, 700);
    GameObject* gridObject = nullptr;
    ExchangeController* panel = NewExchange(gridObject);
    auto* grid = gridObject->GetComponent<ShopGoodsPanelController>();
    harness.RunFrames(1);
    harness.Check(TextOf(panel->coinLabel) == "700" && Is(panel->coinLabel, ZuvColor::YELLOW), "the coins in yellow");

    // Opened without a parameter: the prefab's toggled tab (the colosseum) is asked for.
    ShopEventHandler::exchangeOpened->Invoke(panel->get_gameObject(), nullptr);
    // 5 is the number of the colosseum shop. One entry in the result also means that opening asks
    // once.
    harness.Check(world.Params(vask::zuv::server::ShopService::OPERATION_ID_GetShopInfo) == std::vector<std::vector<int64_t>>{{5}},
                  "104201 for the toggled tab");

    // Opened for the guild shop: the first rebuild switches its tab on and
    // clears the request; afterwards the toggles decide.
    panel->SetShopType(ShopType::UNION);
    world.Reply(ShopType::COLOSSEO, {ShopWorld::Offer(kPillOffer, 1043000001, 1, ResourcesType::COLOSSEO_INTEGRAL, 5)});
    harness.RunFrames(2);
    auto* unionToggle = panel->btnList->get_Item(3)->GetComponent<vask::widgets::UIToggle>();
    // A changeType of 0 stands for no pending request. If it stayed set, each later rebuild would
    // pull the player back to the guild tab.
    harness.Check(unionToggle->get_value() && static_cast<int32_t>(panel->changeType) == 0 && panel->get_ShopType() == ShopType::UNION,
                  "the guild tab on, the request cleared");
    // The reply was the colosseum's, yet the label reads the guild's 40 and not the colosseum's
    // 30: a reply triggers the rebuild, and the selected tab picks the content.
    harness.Check(TextOf(panel->totalRes) == "40" && grid->shopType == ShopType::UNION, "the guild's currency and goods");
    auto* onLabel = panel->btnList->get_Item(3)->GetComponentInChildren<vask::widgets::UILabel>()->get_gameObject();
    auto* offLabel = panel->btnList->get_Item(0)->GetComponentInChildren<vask::widgets::UILabel>()->get_gameObject();
    harness.Check(Is(onLabel, ZuvColor::WHITE) && Is(offLabel, ZuvColor::PALE_WHITE), "the tab on white, the others pale");

    // A reply of another shop rebuilds the selected tab's; the arena's
    // currency changing leaves the label on the guild's.
    world.Reply(ShopType::UNION, {ShopWorld::Offer(kTonicOffer, 1043000002, 0, ResourcesType::UNION_CONTRIBUTION, 5)});
    world.Reply(ShopType::COLOSSEO, {});
    harness.RunFrames(2);
    // The colosseum's empty reply came last. Finding offer 502 still active shows that the goods
    // are stored by shop and that another shop's reply does not clear the grid.
    harness.Check(grid->itemList != nullptr && grid->itemList->get_Item(0)->get_activeSelf() &&
                      grid->itemList->get_Item(0)->GetComponent<ShopGoodsItemController>()->get_ShopGoods()->IndexID == kTonicOffer,
                  "the grid shows the guild's stored goods");
    // No frame runs between the change and the check, so this looks at what the panel's listener
    // does with the label at once.
    world.resources->ChangeResource(ResourcesType::COLOSSEO_INTEGRAL, 5);
    harness.Check(TextOf(panel->totalRes) == "40", "the label stays on the selected tab's currency");

    // Refresh asks first; the confirmation sends 104202 for the selected shop.
    std::vector<std::pair<vask::zuv::main::ConfirmBoxType, std::string>> asked;
    Kelto::Handle<Kelto::Delegate<void()>> sure;
    using vask::zuv::main::ConfirmBoxManager;
    // Takes the place of the real box and keeps what it was asked to show. The parameters arrive
    // as plain objects: the text first, then the delegate to call on confirmation.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](vask::zuv::main::ConfirmBoxType type, auto* params) {
        asked.emplace_back(type, Kelto::Cast<System::String>((*params)[0].Get())->ToUTF8());
        // Kept in a handle because the delegate is called only after the opener has returned.
        sure = Kelto::Handle<Kelto::Delegate<void()>>(Kelto::Cast<Kelto::Delegate<void()>>((*params)[1].Get()));
    }));
    panel->ClickRefreshBtnHandler(nullptr);
    // The empty request list matters as much as the question: nothing may be spent before the
    // player agrees. "Pill" comes from the union shop's RefreshCostAlias.
    harness.Check(asked.size() == 1 && asked[0].first == vask::zuv::main::ConfirmBoxType::DEFAULT_BOX &&
                      asked[0].second.find("Pill") != std::string::npos &&
                      world.Params(vask::zuv::server::ShopService::OPERATION_ID_RefreshShop).empty(),
                  "the refresh asks in the default box, naming the currency");
    sure->Invoke();
    harness.Check(world.Params(vask::zuv::server::ShopService::OPERATION_ID_RefreshShop) == std::vector<std::vector<int64_t>>{{6}},
                  "104202 for the guild shop once confirmed");
    // The opener refers to asked and sure in this function, so it is taken out before they go.
    ConfirmBoxManager::SetOpener(nullptr);

    // A sold-out exchange offer raises the event and opens nothing.
    int soldOut = 0;
    using Plain = ShopEvents::E<vask::core::EventArgs*>;
    ShopEvents::get_INS()->onSoldOutGoods->Add(Plain::Handler::FromLambda([&](Plain::Info*) { ++soldOut; }));
    // Item 0 is the tonic, which the guild's reply offered with 0 left.
    Click(grid->itemList->get_Item(0));
    harness.Check(soldOut == 1 && grid->ShopGoods == nullptr, "onSoldOutGoods, no dialog");

    // A feature not yet open: the level tip for 1.5 s, nothing opened.
    auto* row = Kelto::New<vask::zuv::basal::domain::FuncSysModel>();
    row->set_OpenLevel(33);
    // Set for the guild's feature because that tab is still selected; a row for another shop's
    // feature would not be looked at.
    world.features->SetFuncSysModelMap(ShopTypes::GetShopTypeSys(ShopType::UNION), row);
    std::vector<std::pair<std::string, float>> tips;
    using Tip = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
        Tip::Handler::FromLambda([&](Tip::Info* info) { tips.emplace_back(info->Args->get_Tip()->ToUTF8(), info->Args->get_Time()); }));
    // The count before the click is the baseline for two checks: the closed feature must leave it
    // unchanged, and the VIP screen further down must raise it by exactly one.
    const size_t opened = ctx.opened.size();
    panel->OnClickOpenSysHandler(nullptr);
    // Looks for the level number rather than the full sentence, so a change of wording does not
    // break the check. 1.5 is exact in binary, so comparing the time with == is sound.
    harness.Check(tips.size() == 1 && tips[0].first.find("33") != std::string::npos && tips[0].second == 1.5f &&
                      ctx.opened.size() == opened,
                  "the level tip with the opening level, for 1.5 s");
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->RemoveAll();

    // Getting diamonds is the VIP screen on its charge page.
    ctx.AddView(vask::zuv::basal::ViewKeys::VIP_VIEW);
    // The page is chosen on the VIP owner and the view opened separately, so the owner has to be
    // registered before the click and both sides are checked after it.
    auto* vip = ctx.host.Register(Kelto::New<vask::zuv::player::VIPOwner>());
    panel->OnClickBuyDiamondHandler(nullptr);
    harness.Check(vip->get_VIPViewType() == vask::zuv::player::VIPViewType::CHARGE && ctx.opened.size() == opened + 1 &&
                      ctx.opened.back().key == vask::zuv::basal::ViewKeys::VIP_VIEW,
                  "the VIP screen opens on its charge page");
    return harness.Finish();
}
// The bundle run takes its screen classes from DeclareShopSceneClasses, the list the prefabs are
// loaded with, and adds what the interface root and the asset loading need. A component in the
// shop's prefabs belongs in that shared list, not here.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclareShopSceneClasses();
}

// The normal shop from the bundle the running game loads (shop-bundles.txt)
// on the interface root as the game lays it out, drawn on Mesa a few frames
// after its reply: the keeper's entry line, an offer too dear for the
// diamonds held (its price red), a sold-out one, one without a price, and
// the closing count-down.
int RunShopGolden()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    // Prepare leaves the start to LaunchOver, which brings the game up over the listed bundles. If
    // that fails there is nothing to draw, so the run ends early with the harness's result.
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "shop-bundles.txt", L::kShopPanelBundle))
        return harness.Finish();
    vask::zuv::testing::DomainTestHost host;
    // Built on a plain host without a feature context, so the world can supply data and replies
    // here, but not the requests that were sent.
    ShopWorld world(host);
    world.resources->ChangeResource(ResourcesType::DIAMOND, 100);
    world.resources->ChangeResource(ResourcesType::COIN, 500);
    // Set before the prefab is loaded, so the first icon drawn already uses the test pictures and
    // the image does not depend on the game's icon bundles.
    vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kShopPanelBundle), L::kShopPanelBundle);
    // Ends here because every step after this one reaches into the loaded object.
    if (root == nullptr)
        return harness.Finish();
    ZuvLudraUtil::AddChildAndReset(root, ui.root);
    auto* screen = root->GetComponent<ShopPanelController>();
    // In the other runs the fields are filled by hand; here they come from the prefab, so this
    // guards the wiring itself.
    harness.Check(screen != nullptr && screen->goodsItem != nullptr && screen->grid != nullptr, "the screen's parts are set");
    harness.RunFrames(1);
    screen->set_ShopType(ShopType::NORMAL);
    world.Reply(ShopType::NORMAL,
                {ShopWorld::Offer(kPillOffer, 1043000001, 3, ResourcesType::DIAMOND, 500),
                 ShopWorld::Offer(kTonicOffer, 1043000002, 0, ResourcesType::COIN, 10),
                 ShopWorld::Offer(kOreOffer, 1043000003, 2, ResourcesType::COIN, 40)},
                3600000);
    // Four frames are enough for the rows to be built and drawn, yet far short of the 2 s after
    // which the entry line would vanish from the picture.
    harness.RunFrames(4);
    harness.Check(Shown(screen) == 3 && screen->countDonwContainer->get_activeSelf() && screen->dialogue->get_activeSelf(),
                  "three offers, the count-down and the entry line");
    // The pill pack delivers 5 a purchase: its icon says so, and nothing else on the offer.
    harness.Check(LabelsReading(screen->itemList->get_Item(0), "5") == 1, "the offer's count is drawn once");
    // The picture depends on all that leads up to it: the rows and texts at the top of this file,
    // the amounts held, the offers and the number of frames. Changing one of these changes the
    // image and calls for a new golden.
    harness.MatchesGolden("shop-normal");
    // Takes the test pictures out of the static again before the run returns.
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}
}  // namespace shop_screens_tests

using namespace shop_screens_tests;

// The scenario runs in a child process that ends with its return value, so the test passes only if
// every harness check did. The threadsafe style starts the program afresh for the child instead of
// continuing from a bare fork, which would carry over only the calling thread. GoogleTest restores
// its flags after each test, so each one sets the style again.
TEST(ShopScreens, TheShopScreenLaysOutPricesSoldOutOffersLinesAndPurchases)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern matches whatever the child writes to stderr; only the exit code decides.
    EXPECT_EXIT(std::exit(RunShopScreen()), ::testing::ExitedWithCode(0), "");
}

// A separate process matters here because the run starts a harness and fills static singletons
// that a second scenario could not begin with.
TEST(ShopScreens, TheAutoSellPanelListsEveryPropStackAndSellsThemWhole)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunAutoSell()), ::testing::ExitedWithCode(0), "");
}

TEST(ShopScreens, TheExchangePanelFollowsItsTabsCurrencyAndFeatureButton)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunExchange()), ::testing::ExitedWithCode(0), "");
}

// Covers what the hand-built screens cannot: the prefab's own wiring, layout and sprites, compared
// as an image.
TEST(ShopScreens, TheNormalShopFromItsBundleDrawsAsTheGoldenShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunShopGolden()), ::testing::ExitedWithCode(0), "");
}
