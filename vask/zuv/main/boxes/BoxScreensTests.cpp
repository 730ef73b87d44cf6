// The coin box's rows, the skill-unlock banner and the reused default box on
// the player's own frames: real objects, the view manager and the tweening
// kit on the player's clock.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/common/hosts/MessageBoxController.h"
#include "vask/zuv/common/hosts/ZuvMainUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/boxes/CoinBox.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/boxes/SkillUnlockTipsBox.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"

// Plays three scenes of the boxes, each in a child process that a death test starts and whose exit
// code is the verdict. StartContext brings up the harness, the Zuv context and a view manager. A
// scene then builds its game objects by hand, fills the controllers' fields, raises events or asks
// ConfirmBoxManager for a box, and reads labels, positions and active flags back. Checks go
// through the harness, and Finish gives the exit code. Waits run frames until a clock reading is
// reached, so the timing checks leave room around the moments they test.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace
{
using namespace vask::zuv;
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// The harness gets this function through its options. It names every script class the scenes
// attach, plus the tween driver and the event listener, which no scene attaches by name.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<main::BuyCoinBoxController>();
    Kelto::ClassOf<main::BuyCoinInfoItemController>();
    Kelto::ClassOf<main::SkillUnlockTipsBoxController>();
    Kelto::ClassOf<main::DefaultBoxController>();
}

// The scenes use only the difference between two readings, so it does not matter where the clock
// starts.
float Now()
{
    return LudraEngine::Time::get_realtimeSinceStartup();
}

GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

GameObject* NewLabel(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// An absent text reads as an empty string, so a comparison fails as a check instead of on a null
// pointer.
std::string TextOf(GameObject* label)
{
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

MainEvents* Events()
{
    return MainEvents::get_INS();
}

// The harness comes first because all the rest creates engine objects, and Zuv::Init comes before
// Zuv is handed its root and view manager. The last step gives the new objects one frame before a
// scene builds on them.
ScreenHarness& StartContext()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    Zuv::Init();
    Zuv::SetupLudraRoot(NewObject("Root")->AddComponent<assettest::FiberRoot>());
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), Kelto::New<basal::ViewManager>());
    harness.RunFrames(1);
    return harness;
}

// Raises the event by which the box learns of a finished coin purchase; rate is its multiple. The
// box's handler runs inside Trigger, so a scene may check the rows on the next line without
// running a frame.
void Bought(int32_t rate)
{
    Events()->onResourceBuy->Trigger(nullptr, ResourceBuyArgs::Create(basal::domain::ResourcesType::COIN, rate));
}

// Drives the box through the purchase event and not through its buy button. The button's handler
// would have set costNum and gainNum, so the scene writes them itself.
int RunCoinRows()
{
    ScreenHarness& harness = StartContext();
    GameObject* root = NewObject("CoinBox");
    GameObject* down = NewObject("Down", root);
    // Hidden at first, so that the first check proves the purchase handler shows it.
    down->SetActive(false);
    GameObject* grid = NewObject("Grid", down);
    grid->AddComponent<vask::widgets::UIGrid>();
    GameObject* item = NewObject("Item", grid);
    auto* row = item->AddComponent<main::BuyCoinInfoItemController>();
    row->costLabel = NewLabel("Cost", item);
    row->coinLabel = NewLabel("Coin", item);
    row->rateLabel = NewLabel("Rate", item);
    // The item is only the template of the rows. As it is hidden, a row is visible only if the
    // handler switches its clone on.
    item->SetActive(false);
    GameObject* big = NewLabel("BigRate", root);
    auto* box = root->AddComponent<main::BuyCoinBoxController>();
    box->downContainer = down;
    box->grid = grid;
    box->item = item;
    box->rateLabel = big;
    harness.RunFrames(1);

    // The purchase asked for: 20 diamonds for 1000 coins.
    box->costNum = 20;
    box->gainNum = 1000;
    // 21 is the smallest count that hides a row: with 20 shown, the handler's loop ends at 21 - 20
    // - 1 = 0 and reaches row 0 alone.
    for (int i = 0; i < 21; ++i)
        Bought(1);
    main::BuyCoinBoxController::Rows* rows = box->itemList;
    harness.Check(down->get_activeSelf() && rows->get_Count() == 21, "21 rows, the lower part shown");
    harness.Check(!rows->get_Item(0)->get_activeSelf() && rows->get_Item(1)->get_activeSelf() &&
                      rows->get_Item(20)->get_activeSelf(),
                  "after the 21st only the oldest hides");
    // The index goes down after a row is named, so the first purchase gets 100 and the second 99.
    harness.Check(rows->get_Item(0)->get_name()->ToUTF8() == std::string(L::kCoinBoxRowName) + "100" &&
                      rows->get_Item(1)->get_name()->ToUTF8() == std::string(L::kCoinBoxRowName) + "99",
                  "rows numbered down from 100");
    auto* plain = rows->get_Item(20)->GetComponent<main::BuyCoinInfoItemController>();
    harness.Check(TextOf(plain->costLabel) == "20" && TextOf(plain->coinLabel) == "1000" &&
                      !plain->rateLabel->get_activeSelf(),
                  "a plain purchase's row: no multiple");
    // With a rate of 1 ShowAnime returns before it touches the label, which keeps its first scale
    // of 1.
    harness.Check(big->get_transform()->get_localScale().x == 1.0f, "a plain purchase animates nothing");

    // A critical purchase: its row shows the multiple and the coins it
    // brought; the big label starts at 3, is at 1.5 after 0.1 s and fades
    // from 0.3 s within 0.1 s. The next row is a plain purchase again.
    Bought(3);
    // Read after the tweens were started inside Bought, so a wait measured from here is never
    // shorter than the tweens' own time.
    const float critical = Now();
    // Row 21 is the 22nd purchase. Its coins are 1000 * 3 = 3000.
    auto* tripled = rows->get_Item(21)->GetComponent<main::BuyCoinInfoItemController>();
    harness.Check(TextOf(tripled->coinLabel) == "3000" && tripled->rateLabel->get_activeSelf() &&
                      TextOf(tripled->rateLabel) == std::string(L::kCoinBoxRatePrefix) + "3",
                  (TextOf(tripled->coinLabel) + " " + TextOf(tripled->rateLabel)).c_str());
    // No frame has run since the purchase, so the scale is still exactly the value it was set to.
    harness.Check(big->get_transform()->get_localScale().x == 3.0f && TextOf(big) == TextOf(tripled->rateLabel),
                  "the big multiple starts at 3");
    auto* bigLabel = big->GetComponent<vask::widgets::UILabel>();
    // 0.15 s lies after the scaling ends at 0.1 s and before the fade starts at 0.3 s. Both values
    // are at rest then and can be compared exactly.
    harness.RunUntil([&] { return Now() - critical >= 0.15f; }, "0.15 s", 60);
    harness.Check(big->get_transform()->get_localScale().x == 1.5f && bigLabel->get_alpha() == 1.0f,
                  "at 1.5 and opaque until 0.3 s");
    // The fade runs from 0.3 s to 0.4 s, so 0.05 s later the alpha must have settled at 0.
    harness.RunUntil([&] { return Now() - critical >= 0.45f; }, "0.45 s", 60);
    harness.Check(bigLabel->get_alpha() == 0.0f, "faded out by 0.4 s");
    // The first of these is row 22, right after the tripled one: 1000 coins there, not 3000, shows
    // that gainNum was left alone.
    for (int i = 0; i < 3; ++i)
        Bought(1);
    harness.Check(TextOf(rows->get_Item(22)->GetComponent<main::BuyCoinInfoItemController>()->coinLabel) == "1000",
                  "a multiple counts for its own purchase only");
    // Counting over the whole list also catches a newer row hidden by mistake: 25 rows less 20
    // shown must leave 5 hidden, rows 0 to 4.
    int hidden = 0;
    for (int32_t i = 0; i < rows->get_Count(); ++i)
        hidden += rows->get_Item(i)->get_activeSelf() ? 0 : 1;
    harness.Check(rows->get_Count() == 25 && hidden == 5 && !rows->get_Item(4)->get_activeSelf() &&
                      rows->get_Item(5)->get_activeSelf(),
                  "after the 25th the five oldest hide");

    // Closing destroys the rows and hides the lower part; reopening numbers
    // from 100 again.
    Kelto::Handle<GameObject> first(rows->get_Item(0));
    // Deactivating the root runs OnDisable, which empties the list but keeps the list object, so
    // rows can still be read. The frame that follows lets the destruction take effect before the
    // handle to the former row 0 is tested.
    root->SetActive(false);
    harness.RunFrames(1);
    harness.Check(rows->get_Count() == 0 && !down->get_activeSelf() && !LudraEngine::Object::op_Implicit(first.Get()),
                  "closing destroys every row");
    root->SetActive(true);
    // This purchase is listed only because OnEnable has subscribed the box again.
    Bought(1);
    harness.Check(box->itemList->get_Count() == 1 &&
                      box->itemList->get_Item(0)->get_name()->ToUTF8() == std::string(L::kCoinBoxRowName) + "100",
                  "a reopened box starts again at 100");
    return harness.Finish();
}

int RunSkillBanner()
{
    ScreenHarness& harness = StartContext();
    // Static, so that the lookup below can use it without a capture and it outlives this function.
    static Kelto::Handle<basal::domain::ItemModelOwner> registry(Kelto::New<basal::domain::ItemModelOwner>());
    using Host = basal::domain::DomainHost;
    // Answers for the item models alone; a request for another domain gets null.
    Host::SetDomains(Host::DomainLookup::FromLambda([](System::Object* key) -> System::Object* {
        return key == Zuv::KeyOf<basal::domain::ItemModelOwner>() ? registry.Get() : nullptr;
    }));
    auto* model = Kelto::New<skill::ZuvSkillModel>();
    model->ItemID = 1015000007;
    model->Alias = Kelto::Str("flame_ring");
    model->Name = Kelto::Str("Flame Ring");
    model->Desc = Kelto::Str("Burns every foe");
    registry->AddModel(model);
    // The skill has no name or description of its own here. Its ItemID equals the model's, and the
    // banner's texts are expected to be the model's.
    auto* unlocked = Kelto::New<skill::SimpleSkill>();
    unlocked->ItemID = 1015000007;
    unlocked->Level = 1;
    unlocked->Quality = basal::domain::FighterQuality::BLUE;

    GameObject* root = NewObject(L::kSharedViewRootNames[9]);
    GameObject* banner = NewObject("Banner", root);
    auto* tips = root->AddComponent<main::SkillUnlockTipsBoxController>();
    tips->boxContainer = banner;
    tips->iconBg = NewObject("Frame", banner);
    tips->iconBg->AddComponent<vask::widgets::UISprite>();
    tips->nameLabel = NewLabel("Name", banner);
    tips->infoLabel = NewLabel("Info", banner);
    // Hidden before the view is registered, so an active root later means that the view was
    // opened.
    root->SetActive(false);
    basal::ViewManager* views = Zuv::get_ViewManager();
    System::String* key = Kelto::Str(basal::ViewKeys::UNLOCK_SKILL_TIPS_VIEW);
    views->Register(Kelto::New<basal::View>(key, Kelto::New<basal::GameObjectViewRootLoader>(root), basal::ViewType::TOOLTIP));
    main::ConfirmBoxes::Install();

    // The single slot carries the unlocked skill; the same array serves the second opening too.
    auto* param = main::ConfirmBoxManager::Params::New(1);
    (*param)[0] = unlocked;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::UNLOCK_SKILL_BOX, param);
    // The slide starts in the frame the banner fills itself.
    harness.RunUntil([&] { return root->get_activeSelf() && !tips->changed; }, "the banner fills", 30);
    const float start = Now();
    auto height = [&] { return banner->get_transform()->get_localPosition().y; };
    // The slide covers 230 units, from -450 to -220. By now the banner may have moved through less
    // than 50 of them; the 0.01 allows for float rounding.
    harness.Check(height() > -450.0f - 0.01f && height() < -400.0f, std::to_string(height()).c_str());
    harness.Check(TextOf(tips->nameLabel).find("Flame Ring") != std::string::npos &&
                      TextOf(tips->infoLabel) == "Burns every foe" &&
                      tips->iconBg->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() ==
                          std::string(L::kSkillQualityFramePrefix) + "blue",
                  (TextOf(tips->nameLabel) + " / " + TextOf(tips->infoLabel)).c_str());
    // The slide in takes 0.2 s; the extra 0.05 s lets it come to rest, so the height can be
    // compared exactly.
    harness.RunUntil([&] { return Now() - start >= 0.25f; }, "0.25 s", 60);
    harness.Check(height() == -220.0f, ("shown at -220 after 0.2 s: " + std::to_string(height())).c_str());
    // 0.1 s into the 0.2 s slide back: the banner must be between its two ends and the view still
    // open, as it closes only once the slide is over.
    harness.RunUntil([&] { return Now() - start >= 3.1f; }, "3.1 s", 400);
    harness.Check(views->IsOpened(key) && height() < -220.0f && height() > -450.0f, "sliding back from 3.0 s");
    harness.RunUntil([&] { return !views->IsOpened(key); }, "the view closes", 60);
    const float closed = Now() - start;
    // 3.0 s of showing and 0.2 s of sliding back make 3.2 s. The start was read after the frame
    // that filled the banner, so slightly less is accepted, and the upper margin takes in the
    // length of frames.
    harness.Check(closed > 3.18f && closed < 3.3f, ("closed at " + std::to_string(closed)).c_str());

    // A tap closes it at once.
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::UNLOCK_SKILL_BOX, param);
    harness.RunUntil([&] { return root->get_activeSelf() && !tips->changed; }, "the banner fills again", 30);
    // The root's click (the root carries no collider here).
    Kelto::NotNull(vask::widgets::UIEventListener::Get(root)->onClick.Get())->Invoke(root);
    harness.RunUntil([&] { return !views->IsOpened(key); }, "a tap closes the view", 5);
    return harness.Finish();
}

int RunDefaultBoxRefill()
{
    ScreenHarness& harness = StartContext();
    main::ConfirmBoxes* boxes = main::ConfirmBoxes::Install();
    GameObject* shown = NewObject("Shown");
    auto* box = shown->AddComponent<main::DefaultBoxController>();
    box->infoLabel = NewLabel("Info", shown);
    box->btnLabel = NewLabel("Button", shown);
    boxes->defaultBox = shown;  // the box loaded last, still alive
    int handed = 0;
    using OpenEvent = MainEvents::E<RequestConfirmBoxArgs*>;
    Kelto::Handle<OpenEvent::Handler> onOpen(OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) {
        // Another box adds 100, so a count of 1 and later 2 proves that each request handed over
        // this very object.
        handed += info->Args->GetBox() == shown ? 1 : 100;
    }));
    Events()->onRequestConfirmBoxOpen->Add(onOpen.Get());

    // The second slot stays null and there is no third: the box must drop to no action and the
    // default caption.
    auto* question = main::ConfirmBoxManager::Params::New(2);
    (*question)[0] = Kelto::Str("Sure?");
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, question);
    harness.Check(handed == 1 && TextOf(box->infoLabel) == "Sure?" && TextOf(box->btnLabel) == L::kBoxConfirmCaption &&
                      box->sureHandler == nullptr,
                  "[text, none]: the text with the default caption");

    // A second request refills the same box with its text, action and caption.
    int ran = 0;
    // The slots are the text, the action and the caption, in this order.
    auto* leave = main::ConfirmBoxManager::Params::New(3);
    (*leave)[0] = Kelto::Str("Leave the guild?");
    (*leave)[1] = main::DefaultBoxController::Action::FromLambda([&] { ++ran; });
    (*leave)[2] = Kelto::Str("Leave");
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, leave);
    harness.Check(handed == 2 && TextOf(box->infoLabel) == "Leave the guild?" && TextOf(box->btnLabel) == "Leave",
                  (std::to_string(handed) + " " + TextOf(box->infoLabel) + " / " + TextOf(box->btnLabel)).c_str());
    // Called directly, as the button's click would; the counter shows that the action of the
    // second request ran exactly once.
    box->SureBtnClickHandler();
    harness.Check(ran == 1, "confirming runs the new action");
    // The handler refers to this function's locals, so it must be off the event before they go.
    // The handle kept the same handler object for the removal.
    Events()->onRequestConfirmBoxOpen->Remove(onOpen.Get());
    return harness.Finish();
}
}  // namespace

TEST(CoinBox, PurchasesListTheNewestTwentyRowsACriticalOnePopsUpAndClosingClearsThem)
{
    // In this style the child starts the test program anew instead of going on from a fork, so no
    // thread or engine state is carried into the scene.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scene runs and exits in the child, and the parent sees only the exit code. That is why
    // the scenes report through harness.Check and not through gtest's own assertions.
    EXPECT_EXIT(std::exit(RunCoinRows()), ::testing::ExitedWithCode(0), "");
}

TEST(SkillUnlockBanner, SlidesInStaysAndClosesItsViewAtThreePointTwoSecondsOrAtATap)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSkillBanner()), ::testing::ExitedWithCode(0), "");
}

TEST(DefaultBox, ASecondRequestRefillsTheLiveBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDefaultBoxRefill()), ::testing::ExitedWithCode(0), "");
}
