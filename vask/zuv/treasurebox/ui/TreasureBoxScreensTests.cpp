// The treasure-box screens on the harness's own frames over the fighters'
// world (its goods, soul stones and generals): the box screen's free draws,
// waiting time, digit and ten-draw question; the award screen's reveal of
// one, ten, none and twelve awards on its timing, a newly received fighter
// pausing it (and one already owned shown as soul stones), and the gold
// offer's ten-fold price; an award's frame, name colour and red point, and
// the repeat buttons. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/ScreenTestSteps.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/dto/TreasureBoxDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/TreasureBoxEvents.h"
#include "vask/zuv/treasurebox/ui/TreasureBoxScreens.h"
#include "vask/zuv/treasurebox/ui/ZuvTreasureboxUiLiterals.h"

// BoxWorld attaches this component to an object of its own and hands it to Zuv::SetupLudraRoot.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "BoxScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "BoxScreensNeverLoadedRoot")

namespace box_screens_tests
{
namespace L = LudraLiterals;
namespace fx = vask::zuv::testing::fighterfix;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using testtree::NewObject;
using testtree::NewWith;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::ZuvLudraUtil;
using vask::zuv::basal::domain::Award;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::testing::Click;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::TestClock;
using vask::zuv::testing::TextOf;
using namespace vask::zuv::treasurebox;

// Each scenario passes this function as options.classes before the harness starts. It names the
// component types the fixtures attach, and TweenDriver, which no fixture adds by hand. A fixture
// that attaches a further type needs it listed here too.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    Kelto::ClassOf<TreasureBoxItemController>();
    Kelto::ClassOf<TreasureBoxUIController>();
    Kelto::ClassOf<BoxAwardItemController>();
    Kelto::ClassOf<TreasureBoxAwardUIController>();
}

// The object must carry a UISprite. A sprite whose name is null reads as an empty string, so a
// check compares text and need not deal with null.
std::string SpriteOf(GameObject* go)
{
    System::String* name = go->GetComponent<vask::widgets::UISprite>()->get_spriteName();
    return name != nullptr ? name->ToUTF8() : std::string();
}

// Local position, relative to the parent; that is the space in which kTenCostY, kOpenY and the
// award places are compared.
Vector3 At(GameObject* go)
{
    return go->get_transform()->get_localPosition();
}

// Builds a box record whose cost is a single demand, with the currency as item ID and the price as
// expected value. Record(GOLD, 65000, COIN, 100) gives box type 1, id 1040000001, a cool-down of
// 65000 and a price of 100 coins. The default needTimes of 0 leaves the box without a digit.
dto::TreasureBoxDTO* Record(TreasureBoxType type, int64_t freeSpace, ResourcesType currency, int32_t price, int32_t needTimes = 0)
{
    auto* record = Kelto::New<dto::TreasureBoxDTO>();
    record->set_boxType(static_cast<int32_t>(type));
    record->set_freeSpace(freeSpace);
    record->set_needTimes(needTimes);
    record->set_id(1040000000 + static_cast<int32_t>(type));
    auto* cost = Kelto::New<dto::ActionResultDTO>();
    // The new cost gets its list here because the demand is added further down through
    // get_demandResultList.
    cost->set_demandResultList(Kelto::New<System::Collections::Generic::List<dto::DemandResultDTO*>>());
    auto* demand = Kelto::New<dto::DemandResultDTO>();
    demand->set_itemID(static_cast<int32_t>(currency));
    demand->set_demandType(1);
    demand->set_expectValue(price);
    cost->get_demandResultList()->Add(demand);
    record->set_cost(cost);
    return record;
}

// Adds the treasure boxes to a fighter world. It keeps references to ctx and fighters, so a
// scenario declares it after both; it is then destroyed first, while they still exist.
struct BoxWorld
{
    BoxWorld(FeatureTestContext& ctx, FighterWorld& fighters) : ctx(ctx), fighters(fighters)
    {
        boxes = fighters.host.Register(Kelto::New<TreasureBoxOwner>());
        // The views the screens may open have to be known to the context. The fighter view is
        // needed twice over: its key is looked for in OpenedKeys, and the view itself becomes the
        // Sender of a close event.
        for (const char* key : {ViewKeys::TREASURE_AWARD_VIEW, ViewKeys::TREASURE_BOX_VIEW, ViewKeys::FIGHTER_RECEIVE_VIEW})
            ctx.AddView(key, vask::zuv::basal::ViewType::BOX);
        vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    }
    // Clears the statics the scenario has filled. The opener has to go as well, because the
    // scenarios install lambdas that capture a local handle by reference, and that handle ends
    // with the scenario.
    ~BoxWorld()
    {
        TreasureBoxEvents::INS = nullptr;
        vask::zuv::fighter::FighterReceiveManager::INS = nullptr;
        vask::zuv::main::ConfirmBoxManager::SetOpener(nullptr);
    }
    // Stocks a free-draw resource with number out of max. Whether a draw is free also depends on
    // the record's freeSpace: a stocked gold box with a cool-down still has to be paid for.
    void FreeDraws(ResourcesType type, int32_t number, int32_t max = 5)
    {
        fighters.resources->GetResourceByType(type)->set_Number(number);
        fighters.resources->GetResourceByType(type)->set_MaxNumber(max);
    }
    // Picks the open-box requests out of what was sent, in sending order, so size() counts the
    // draws and back() is the latest. Each entry holds the box type and then 1 for free or 0 for
    // paid: {1, 1} is a free gold draw. At least one draw must have gone out before back() is
    // used.
    std::vector<std::vector<int64_t>> Draws()
    {
        std::vector<std::vector<int64_t>> out;
        for (const FeatureTestContext::Sent& sent : ctx.Requests())
            if (sent.handlerID == vask::zuv::server::TreasureBoxService::OPERATION_ID_OpenBox)
                out.push_back(sent.params);
        return out;
    }
    // Replaces the last draw's result with (item ID, number) pairs; an empty list makes an empty
    // draw. The scenarios call it while the award screen is inactive, since enabling the screen
    // starts the sequence.
    void Awarded(std::initializer_list<std::pair<int32_t, int32_t>> awards)
    {
        boxes->Awards->Clear();
        for (auto [id, num] : awards)
            boxes->Awards->Add(Kelto::New<Award>(id, num));
    }

    FeatureTestContext& ctx;
    FighterWorld& fighters;
    TreasureBoxOwner* boxes = nullptr;
};

GameObject* NewBoxItem(GameObject* parent)
{
    GameObject* root = NewObject("Box", parent);
    auto* item = root->AddComponent<TreasureBoxItemController>();
    item->bg = NewWith<vask::widgets::UISprite>("Bg", root);
    item->boxIcon = NewWith<vask::widgets::UISprite>("Picture", root);
    item->costContainer = NewObject("Cost", root);
    // Icon and label hang under the cost container, so moving the container to kTenCostY moves the
    // whole price.
    item->costIcon = NewWith<vask::widgets::UISprite>("CostIcon", item->costContainer);
    item->costLabel = NewWith<vask::widgets::UILabel>("CostLabel", item->costContainer);
    item->timeLabel = NewWith<vask::widgets::UILabel>("Time", root);
    item->infoIcon = NewWith<vask::widgets::UISprite>("Info", root);
    item->needTimeIcon = NewWith<vask::widgets::UISprite>("Digit", root);
    item->redPoint = NewObject("RedPoint", root);
    return root;
}

// The root stays inactive until the references are set, so the screen is first enabled with its
// labels, grid and item in place.
TreasureBoxUIController* NewBoxScreen()
{
    GameObject* root = NewObject("BoxScreen", nullptr);
    root->SetActive(false);
    auto* screen = root->AddComponent<TreasureBoxUIController>();
    screen->diamondNumLabel = NewWith<vask::widgets::UILabel>("Diamonds", root);
    screen->coinNumLabel = NewWith<vask::widgets::UILabel>("Coins", root);
    screen->boxContainer = NewWith<vask::widgets::UIGrid>("Boxes", root);
    screen->boxItem = NewBoxItem(screen->boxContainer);
    root->SetActive(true);
    return screen;
}

// The index follows the order of the boxes: 0 gold, 1 diamond, 2 ten diamonds. The list is filled
// by the screen's own frames, so some must have run first.
TreasureBoxItemController* Item(TreasureBoxUIController* screen, int32_t i)
{
    return screen->boxItemList->get_Item(i)->GetComponent<TreasureBoxItemController>();
}

// One continuous scenario: later steps rely on the records and draws left by earlier ones, so
// moving a step changes what the following ones see. The returned value becomes the process's exit
// code.
int RunBoxScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    BoxWorld world(ctx, fighters);
    vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
    // One free draw in stock together with the gold record's freeSpace of 0 makes the gold draw
    // free; the later record with 65000 takes that away although the stock is not touched here.
    world.FreeDraws(ResourcesType::GOLD_BOX_FREE_TIMES, 1);
    world.boxes->ChangeBox(Record(TreasureBoxType::GOLD, 0, ResourcesType::COIN, 100));
    world.boxes->ChangeBox(Record(TreasureBoxType::DIAMOND, 5000, ResourcesType::DIAMOND, 20, 0));
    world.boxes->ChangeBox(Record(TreasureBoxType::TEN_DIAMOND, 0, ResourcesType::DIAMOND, 180));
    TreasureBoxUIController* screen = NewBoxScreen();
    harness.RunFrames(2);
    harness.Check(screen->boxItemList->get_Count() == 3 && Item(screen, 2)->boxType == TreasureBoxType::TEN_DIAMOND &&
                      !Item(screen, 2)->timeLabel->get_activeSelf() &&
                      At(Item(screen, 2)->costContainer).y == TreasureBoxItemController::kTenCostY,
                  "three boxes; the ten-draw's price lower and no free text");

    // A free gold draw: the red point, the free count, the touch sends free.
    TreasureBoxItemController* gold = Item(screen, 0);
    // The search for "1" checks that the count appears and leaves the wording around it open.
    harness.Check(gold->redPoint->get_activeSelf() && TextOf(gold->timeLabel).find("1") != std::string::npos &&
                      TextOf(gold->costLabel) == "100",
                  "the gold box's red point, free count and price");
    // The whole list of draws is compared below, not just its last entry, so this also shows that
    // building the screen sent nothing.
    Click(gold->boxIcon);
    harness.Check(world.Draws() == std::vector<std::vector<int64_t>>{{1, 1}} &&
                      world.boxes->OpenBoxType == TreasureBoxType::GOLD,
                  "104101 (1, true)");

    // A cool-down counts down on screen each second and the touch pays.
    world.boxes->ChangeBox(Record(TreasureBoxType::GOLD, 65000, ResourcesType::COIN, 100));
    // The new record reaches the labels on a frame; without this one, the text kept below would
    // still be the free count and the comparison would prove nothing about the countdown.
    harness.RunFrames(1);
    const std::string before = TextOf(gold->timeLabel);
    // The order matters: the clock moves by one second, the host's runner takes its frame, and
    // then the screen draws. Reading the label before the last step could still give the old time.
    TestClock::Now() += 1.0f;
    fighters.host.runner.Frame();
    harness.RunFrames(1);
    harness.Check(!gold->redPoint->get_activeSelf() && TextOf(gold->timeLabel) != before, "the waiting time falls a second");
    Click(gold->boxIcon);
    // The same touch as before, now with 0 as second parameter: the cool-down alone turns the free
    // draw into a paid one.
    harness.Check(world.Draws().back() == std::vector<int64_t>{1, 0}, "with a cool-down the draw is not free");

    // The diamond box's digit: none at 0 (the other sprite), "3" at 3.
    TreasureBoxItemController* diamond = Item(screen, 1);
    // With needTimes at 0 the digit is hidden and the info icon changes to its other sprite, so
    // both are checked.
    harness.Check(!diamond->needTimeIcon->get_activeSelf() && SpriteOf(diamond->infoIcon) == L::kTreasureBoxInfoAltSprite,
                  "no digit at 0");
    world.boxes->ChangeBox(Record(TreasureBoxType::DIAMOND, 5000, ResourcesType::DIAMOND, 20, 3));
    // Triggered by hand with null sender and info, which the screen's handler accepts because it
    // reads neither.
    TreasureBoxEvents::get_INS()->onTreasureBoxOwnerChanged->Trigger(nullptr, nullptr);
    harness.RunFrames(2);
    // The digit is a sprite named after the number, so needTimes 3 is checked as the sprite name
    // "3" and not as label text.
    harness.Check(diamond->needTimeIcon->get_activeSelf() && SpriteOf(diamond->needTimeIcon) == "3", "the digit 3");

    // Ten diamonds: asked first, nothing sent, the kind already chosen.
    Kelto::Handle<Kelto::Delegate<void()>> sure;
    using vask::zuv::main::ConfirmBoxManager;
    // Replaces the confirm box. The second parameter is the delegate to run on consent; it is kept
    // in a handle so that the test can first check that nothing was sent and then consent itself.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](vask::zuv::main::ConfirmBoxType, auto* params) {
        sure = Kelto::Handle<Kelto::Delegate<void()>>(Kelto::Cast<Kelto::Delegate<void()>>((*params)[1].Get()));
    }));
    const size_t draws = world.Draws().size();
    Click(Item(screen, 2)->boxIcon);
    // Three things at once: the question was asked, the number of draws has not grown, and the
    // kind is already stored. The award screen reads that kind later to decide what to offer
    // again.
    harness.Check(sure.Get() != nullptr && world.Draws().size() == draws && world.boxes->OpenBoxType == TreasureBoxType::TEN_DIAMOND,
                  "the ten-draw asks first; OpenBoxType already 3");
    // Consent sends the draw with 0 as second parameter, so ten diamonds are paid for.
    sure->Invoke();
    harness.Check(world.Draws().back() == std::vector<int64_t>{3, 0}, "confirmed: 104101 (3, false)");
    return harness.Finish();
}

// Serves two purposes: as the award screen's item, where it has to stay hidden, and as a lone
// item, which the caller activates itself. That is why it is returned inactive.
GameObject* NewAwardItem(GameObject* parent)
{
    GameObject* root = NewObject("Award", parent);
    auto* item = root->AddComponent<BoxAwardItemController>();
    item->bg = NewWith<vask::widgets::UISprite>("Frame", root);
    item->iconContainer = NewWith<vask::widgets::UISprite>("Place", root);
    item->numLabel = NewWith<vask::widgets::UILabel>("Num", root);
    item->nameLabel = NewWith<vask::widgets::UILabel>("Name", root);
    item->redPoint = NewObject("RedPoint", root);
    root->SetActive(false);
    return root;
}

// Returned inactive, unlike the box screen, because enabling it starts the sequence. The caller
// first chooses the kind and the awards, then activates the root.
TreasureBoxAwardUIController* NewAwardScreen()
{
    GameObject* root = NewObject("AwardScreen", nullptr);
    root->SetActive(false);
    auto* screen = root->AddComponent<TreasureBoxAwardUIController>();
    screen->diamondNumLabel = NewWith<vask::widgets::UILabel>("Diamonds", root);
    screen->coinNumLabel = NewWith<vask::widgets::UILabel>("Coins", root);
    screen->awardItem = NewAwardItem(root);
    screen->boxIcon = NewWith<vask::widgets::UISprite>("Closed", root);
    screen->boxIconAnime = NewObject("ClosedEffect", root);
    screen->openBoxIcon = NewWith<vask::widgets::UISprite>("Open", root);
    screen->openBoxIconAnime = NewObject("OpenEffect", root);
    screen->operationContainer = NewObject("Buttons", root);
    // Both offers lie under the button container. The checks use get_activeSelf, which reports an
    // object's own flag, so they tell which offer was chosen whatever the container's state.
    screen->buyDiamondBox = NewObject("DiamondOffer", screen->operationContainer);
    screen->diamondCostLabel = NewWith<vask::widgets::UILabel>("DiamondCost", screen->buyDiamondBox);
    screen->buyGoldBox = NewObject("GoldOffer", screen->operationContainer);
    screen->goldCostLabel = NewWith<vask::widgets::UILabel>("GoldCost", screen->buyGoldBox);
    screen->tenGoldCostLabel = NewWith<vask::widgets::UILabel>("TenGoldCost", screen->buyGoldBox);
    screen->infoLabel = NewWith<vask::widgets::UILabel>("Info", root);
    // The closed box is the one part of the scene left visible; the opened box, the effects, the
    // buttons and the info text start hidden, so a check that finds them active shows that the
    // sequence turned them on.
    for (GameObject* part : {screen->boxIconAnime.Get(), screen->openBoxIcon.Get(), screen->openBoxIconAnime.Get(),
                             screen->operationContainer.Get(), screen->infoLabel.Get()})
        part->SetActive(false);
    return screen;
}

// Frames for the seconds of the player's own clock.
void Seconds(ScreenHarness& harness, float seconds)
{
    // The end is fixed once and frames run until it is reached, so a wait can overrun by part of a
    // frame. The scenarios therefore place their checks well away from the moments when something
    // lands.
    const float until = LudraEngine::Time::get_time() + seconds;
    harness.RunUntil([until] { return LudraEngine::Time::get_time() >= until; }, "the seconds pass", 100000);
}

// Counts visible awards, not existing objects. An object left hidden by an earlier draw adds
// nothing, and oneAwardItem may not exist yet.
int ShownAwards(TreasureBoxAwardUIController* screen)
{
    int n = screen->oneAwardItem != nullptr && screen->oneAwardItem->get_activeSelf() ? 1 : 0;
    for (int32_t i = 0; i < screen->tenAwardItemList->get_Count(); ++i)
        n += screen->tenAwardItemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return n;
}

// Plays several draws on the same screen, switching it off and on between them, so each draw also
// shows that the one before left nothing behind. Times are counted from the moment the root is
// activated.
int RunAwardScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    BoxWorld world(ctx, fighters);
    // No ten-gold record is stored yet, which is what hides the ten-fold price in the first draw.
    world.boxes->ChangeBox(Record(TreasureBoxType::GOLD, 0, ResourcesType::COIN, 100));
    world.boxes->ChangeBox(Record(TreasureBoxType::DIAMOND, 0, ResourcesType::DIAMOND, 20, 2));
    TreasureBoxAwardUIController* screen = NewAwardScreen();
    GameObject* root = screen->get_gameObject();

    // One award: the box shakes 0.5 s, waits 1 s, opens in 0.1 s; the award
    // flies from -135 to 30 and lands at 1.8 s. The gold offer without a
    // ten-gold box shows no ten-fold price.
    world.boxes->OpenBoxType = TreasureBoxType::GOLD;
    world.Awarded({{fx::kPill30, 2}});
    root->SetActive(true);
    // The box is open at 0.5 + 1.0 + 0.1 = 1.6 s and the flight takes 0.2 s, so at 1.7 s the award
    // is about half way.
    Seconds(harness, 1.7f);
    harness.Check(screen->oneAwardItem != nullptr && At(screen->oneAwardItem).y < 30.0f && !screen->operationContainer->get_activeSelf(),
                  "at 1.7 s the award is on its way");
    // Brings the total to 1.95 s, 0.15 s after the landing at 1.8 s.
    Seconds(harness, 0.25f);
    harness.Check(At(screen->oneAwardItem).y == 30.0f && screen->operationContainer->get_activeSelf() &&
                      screen->infoLabel->get_activeSelf() && At(screen->openBoxIcon).y == TreasureBoxAwardUIController::kOpenY,
                  "landed at y 30 by 1.95 s, the buttons shown");
    harness.Check(screen->buyGoldBox->get_activeSelf() && !screen->buyDiamondBox->get_activeSelf() &&
                      TextOf(screen->goldCostLabel) == "100" && !screen->tenGoldCostLabel->get_activeSelf(),
                  "the gold offer without the ten-fold price");

    // Ten awards, the fourth a newly received general: the reveal stops after
    // the third and opens the fighter screen; its close goes on.
    root->SetActive(false);
    // OpenBoxType is still GOLD from the first draw; this record adds the ten-fold price of 900 to
    // the same offer.
    world.boxes->ChangeBox(Record(TreasureBoxType::TEN_GOLD, 0, ResourcesType::COIN, 900));
    auto* receive = Kelto::New<vask::zuv::fighter::FighterReceiveInfo>();
    // The item ID matches the fourth award below, and Called is not set: that makes the general a
    // newly received one, whose screen interrupts the sequence.
    receive->set_ItemID(fx::kBo);
    vask::zuv::fighter::FighterReceiveManager::Create()->curInfo = receive;
    world.Awarded({{fx::kPill30, 1}, {fx::kPill30, 2}, {fx::kPill30, 3}, {fx::kBo, 1}, {fx::kPill30, 5},
                   {fx::kPill30, 6}, {fx::kPill30, 7}, {fx::kPill30, 8}, {fx::kPill30, 9}, {fx::kPill30, 10}});
    root->SetActive(true);
    // Three flights after the opening end at 1.6 + 3 * 0.2 = 2.2 s. At 2.4 s a fourth award would
    // already have set out, so a count of three shows the pause.
    Seconds(harness, 2.4f);
    harness.Check(ShownAwards(screen) == 3 && ctx.OpenedKeys().back() == ViewKeys::FIGHTER_RECEIVE_VIEW,
                  "three shown, then the fighter screen");
    // One second would be enough for five more flights of 0.2 s, so an unchanged count means the
    // sequence is really waiting.
    Seconds(harness, 1.0f);
    harness.Check(ShownAwards(screen) == 3, "nothing more while it shows");
    auto* closed = Kelto::New<vask::zuv::basal::ViewEvents::ArgsEvent::Info>();
    // The event names the fighter view as its sender, so it reads as the close of the very screen
    // the sequence opened.
    closed->Sender = ctx.views->GetView(Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW));
    vask::zuv::fighter::FighterReceiveManager::Create()->curInfo = nullptr;
    screen->ViewCloseHandler(closed);
    // Awards four to ten are left: 7 * 0.2 = 1.4 s, with 0.2 s to spare.
    Seconds(harness, 1.6f);
    // The count is checked first, because the loop reads ten entries; a wrong count or the first
    // wrong place ends it.
    bool placed = screen->tenAwardItemList->get_Count() == 10;
    for (int32_t i = 0; placed && i < 10; ++i)
    {
        const Vector3 at = At(screen->tenAwardItemList->get_Item(i));
        const Vector3 want = TreasureBoxAwardUIController::TEN_POSITION_LIST->get_Item(i);
        // Exact equality is intended: a finished flight has to end on the listed place itself, not
        // near it. Only x and y are compared.
        placed = at.x == want.x && at.y == want.y;
    }
    harness.Check(placed && screen->operationContainer->get_activeSelf(), "ten in two rows of five, in award order");
    harness.Check(TextOf(screen->tenGoldCostLabel) == "900", "with a ten-gold box the ten-fold price");

    // Without a fighter screen, the tenth lands at 3.6 s.
    root->SetActive(false);
    world.Awarded({{fx::kPill30, 1}, {fx::kPill30, 2}, {fx::kPill30, 3}, {fx::kPill30, 4}, {fx::kPill30, 5},
                   {fx::kPill30, 6}, {fx::kPill30, 7}, {fx::kPill30, 8}, {fx::kPill30, 9}, {fx::kPill30, 10}});
    root->SetActive(true);
    // The tenth award sets out at 1.6 + 9 * 0.2 = 3.4 s and lands at 3.6 s; 3.45 s falls inside
    // that flight and the next check, at 3.75 s, after it.
    Seconds(harness, 3.45f);
    harness.Check(!screen->operationContainer->get_activeSelf(), "the tenth still flying at 3.45 s");
    Seconds(harness, 0.3f);
    harness.Check(screen->operationContainer->get_activeSelf(), "the tenth landed by 3.75 s");

    // A general already owned shows as its soul stones.
    root->SetActive(false);
    receive = Kelto::New<vask::zuv::fighter::FighterReceiveInfo>();
    receive->set_ItemID(fx::kBo);
    // This flag is the difference from the earlier general: the fighter screen still comes first,
    // but the award then appears as soul stones.
    receive->set_Called(true);
    vask::zuv::fighter::FighterReceiveManager::Create()->curInfo = receive;
    world.Awarded({{fx::kBo, 1}});
    root->SetActive(true);
    // An ordinary award would be visible by now, having set out at 1.6 s. The object exists but is
    // inactive, so the award is held back until the screen closes.
    Seconds(harness, 1.8f);
    harness.Check(screen->oneAwardItem != nullptr && !screen->oneAwardItem->get_activeSelf(), "the general waits for its screen");
    screen->ViewCloseHandler(closed);
    // Twice the flight time of 0.2 s, counted from the close and not from the activation.
    Seconds(harness, 0.4f);
    auto* shown = screen->oneAwardItem->GetComponent<BoxAwardItemController>();
    // The draw held the general's ID, while the item reports the soul stones' ID: the exchange
    // happens in the item's award, not just in its picture.
    harness.Check(shown->get_Award()->get_ItemID() == fx::kSoulB, "the owned general's soul stones");
    // Cleared so that the received general has no part in the following draws.
    vask::zuv::fighter::FighterReceiveManager::Create()->curInfo = nullptr;

    // No award: the buttons after the box has opened, nothing flies.
    root->SetActive(false);
    world.Awarded({});
    root->SetActive(true);
    // Past the opening at 1.6 s. With nothing to fly, the buttons must not wait for a landing; the
    // count of 0 also shows that the items of earlier draws are hidden.
    Seconds(harness, 1.75f);
    harness.Check(screen->operationContainer->get_activeSelf() && ShownAwards(screen) == 0, "an empty draw: the buttons alone");

    // Twelve awards: the first ten fly to their places.
    root->SetActive(false);
    world.Awarded({{fx::kPill30, 1}, {fx::kPill30, 2}, {fx::kPill30, 3}, {fx::kPill30, 4}, {fx::kPill30, 5}, {fx::kPill30, 6},
                   {fx::kPill30, 7}, {fx::kPill30, 8}, {fx::kPill30, 9}, {fx::kPill30, 10}, {fx::kPill30, 11}, {fx::kPill30, 12}});
    root->SetActive(true);
    // Ten flights end at 3.6 s. Were the last two awards flown as well, the list would hold twelve
    // objects, which the count of 10 rules out.
    Seconds(harness, 4.0f);
    harness.Check(ShownAwards(screen) == 10 && screen->tenAwardItemList->get_Count() == 10 &&
                      screen->operationContainer->get_activeSelf(),
                  "twelve awards: ten shown");

    // Disabled half way: nothing of the sequence runs on.
    root->SetActive(false);
    root->SetActive(true);
    // At 0.8 s the shake is over (0.5 s) and the wait before the opening still has until 1.5 s to
    // run, so the screen is switched off in the middle of a pending step.
    Seconds(harness, 0.8f);
    root->SetActive(false);
    harness.Check(screen->shakeID == 0 && screen->openStartID == 0 && screen->tween == nullptr, "the sequence stopped");
    // Together with the 0.8 s before, this passes the 3.6 s a full sequence needs. The buttons had
    // been visible after the previous draw, so finding them hidden also shows that they were put
    // away in between.
    Seconds(harness, 3.0f);
    harness.Check(!screen->operationContainer->get_activeSelf(), "and shows nothing later");
    return harness.Finish();
}

// Compares red, green and blue exactly and leaves out alpha, so a faded label still counts as the
// same colour.
bool SameColor(GameObject* label, ZuvColor color)
{
    const LudraEngine::Color a = label->GetComponent<vask::widgets::UILabel>()->get_color();
    const LudraEngine::Color b = vask::zuv::basal::domain::ZuvColors::GetColor(color);
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Tests a lone award item first, then the repeat buttons on an award screen. The requests are what
// matter in the second half, so it does not wait for the reveal.
int RunAwardItemsAndRepeats()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld fighters;
    BoxWorld world(ctx, fighters);

    // The helm is for Bo and Ada, in that order: the first of them owned
    // decides its red point.
    auto* helm = vask::zuv::basal::domain::DomainUtil::GetModel<vask::zuv::package::GoodsModel>(fx::kHelmGoods);
    // Wearers are listed by alias, not by ID, and the order of the list counts.
    auto* wearers = Kelto::New<vask::zuv::package::GoodsModel::Texts>();
    wearers->Add(Kelto::Str("gen_b"));
    wearers->Add(Kelto::Str("gen_a"));
    helm->set_FighterAliasList(wearers);
    GameObject* root = NewAwardItem(nullptr);
    // The item was built inactive; it has to be active for the harness's frames to redraw it.
    root->SetActive(true);
    auto* item = root->GetComponent<BoxAwardItemController>();
    // Gives the same item a new award of 4 pieces without fighter info, then runs the frame on
    // which the change is drawn.
    const auto show = [&](int32_t id) {
        item->UpdateByData(Kelto::New<Award>(id, 4), nullptr);
        harness.RunFrames(1);
    };
    show(fx::kHelmGoods);
    const std::string white = L::kTreasureAwardFramePrefix + std::string("white");
    // Nobody in the alias list is owned yet, so being equipment is not enough for the red point.
    harness.Check(!item->redPoint->get_activeSelf() && SpriteOf(item->bg) == white &&
                      SameColor(item->nameLabel, vask::zuv::basal::domain::Qualitys::GetZuvColor(
                                                     vask::zuv::basal::domain::Quality::WHITE)) &&
                      TextOf(item->numLabel) == "4",
                  "equipment nobody owned wears: no red point, its quality's frame and colour, the count");
    // Bo stands first in the list but is not owned, so he is passed over and Ada decides.
    fighters.Own(FighterWorld::Message(fx::kAda, vask::zuv::basal::domain::FighterType::GENERAL, 60));
    show(fx::kHelmGoods);
    harness.Check(item->redPoint->get_activeSelf(), "Ada owned and her helm slot empty: the red point");
    // The red point was on for the helm; going on to a pill shows that a redraw also turns it off.
    show(fx::kPill30);
    harness.Check(!item->redPoint->get_activeSelf(), "the reused item for goods that are no equipment: none");
    // A resource is awarded under its ResourcesType value as item ID. It takes the default frame
    // and colour value 0, not those of a goods quality.
    show(static_cast<int32_t>(ResourcesType::COIN));
    harness.Check(SpriteOf(item->bg) == L::kTreasureAwardFramePrefix + std::string(L::kTreasureAwardDefaultFrame) &&
                      SameColor(item->nameLabel, static_cast<ZuvColor>(0)) && !item->redPoint->get_activeSelf(),
                  "a resource: the default frame, colour 0");

    // Draw again: the kind drawn, never free; ten diamonds asked first; ten
    // gold keeps the gold offer.
    world.boxes->ChangeBox(Record(TreasureBoxType::TEN_DIAMOND, 0, ResourcesType::DIAMOND, 250));
    TreasureBoxAwardUIController* screen = NewAwardScreen();
    screen->get_gameObject()->SetActive(true);
    // Lets the newly activated screen run a frame before its handlers are called directly.
    harness.RunFrames(1);
    Kelto::Handle<Kelto::Delegate<void()>> sure;
    using vask::zuv::main::ConfirmBoxManager;
    ConfirmBoxManager::SetOpener(
        ConfirmBoxManager::Opener::FromLambda([&](vask::zuv::main::ConfirmBoxType, auto* params) {
            sure = Kelto::Handle<Kelto::Delegate<void()>>(Kelto::Cast<Kelto::Delegate<void()>>((*params)[1].Get()));
        }));
    world.boxes->OpenBoxType = TreasureBoxType::DIAMOND;
    // The handler is called without an object: the kind comes from OpenBoxType, set just above.
    screen->BuyBtnClickHandler(nullptr);
    harness.Check(world.Draws().back() == std::vector<int64_t>{2, 0}, "again: 104101 (2, false)");
    // Taken before the ten-diamond click, so the next check can tell a question from a request
    // that went out at once.
    const size_t draws = world.Draws().size();
    world.boxes->OpenBoxType = TreasureBoxType::TEN_DIAMOND;
    screen->BuyBtnClickHandler(nullptr);
    harness.Check(sure.Get() != nullptr && world.Draws().size() == draws, "ten diamonds ask first");
    sure->Invoke();
    harness.Check(world.Draws().back() == std::vector<int64_t>{3, 0}, "confirmed: (3, false)");
    world.boxes->OpenBoxType = TreasureBoxType::GOLD;
    screen->BuyTenGoldClickHandler(nullptr);
    // Type 4 is sent while OpenBoxType still says GOLD. Storing the ten-gold kind there instead
    // would change what the screen offers next.
    harness.Check(
        world.Draws().back() == std::vector<int64_t>{4, 0} && world.boxes->OpenBoxType == TreasureBoxType::GOLD,
        "ten gold: (4, false), the kind kept");
    return harness.Finish();
}
}  // namespace box_screens_tests

using namespace box_screens_tests;

// The scenario runs in a child process that ends with its result as exit code, so the statics it
// fills cannot reach another test. The empty pattern accepts whatever the child prints to stderr;
// the exit code alone decides.
TEST(TreasureBoxScreens, TheBoxScreenDrawsFreeWhenDueCountsDownAndAsksBeforeTenDiamonds)
{
    // In this style the child starts the test program afresh instead of continuing from a fork of
    // the running one, so no threads or state of the parent are carried along.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBoxScreen()), ::testing::ExitedWithCode(0), "");
}

// The draws share one process because they are meant to follow one another on the same screen; a
// failed check in an early draw can therefore upset the later ones.
TEST(TreasureBoxScreens, TheAwardScreenRevealsOneTenNoneAndTwelveAwardsAndPausesForANewFighter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunAwardScreen()), ::testing::ExitedWithCode(0), "");
}

// Needs its own process like the others, since it changes the helm's shared model and installs a
// confirm-box opener.
TEST(TreasureBoxScreens, AnAwardsFrameColourAndRedPointAndTheRepeatButtons)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunAwardItemsAndRepeats()), ::testing::ExitedWithCode(0), "");
}
