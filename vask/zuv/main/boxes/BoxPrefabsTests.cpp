// The box bundle the running game loads (the content builder's
// tools/assetwriter/main-bundles.txt): its default confirm box, purchase box,
// coin box and skill-unlock banner come through the asset storage with their
// controllers wired, and their buttons reach the handlers they name; and the
// level-up box of the fighter module's bundle (fighter-bundles.txt), which a
// rise of the lord's level opens through the player module, and its star-up
// box, which a fighter's new star opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/common/hosts/MessageBoxController.h"
#include "vask/zuv/common/hosts/ZuvMainUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/main/boxes/CoinBox.h"
#include "vask/zuv/main/boxes/ConfirmBoxes.h"
#include "vask/zuv/main/boxes/PlayerUpgradeBox.h"
#include "vask/zuv/main/boxes/SkillUnlockTipsBox.h"
#include "vask/zuv/main/boxes/UpgradeStarBox.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"
#include "vask/zuv/player/module/PlayerEventHandler.h"

namespace boxprefabs
{
using namespace vask::zuv;
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// Shared by the three scenarios, which hand it to the harness before the launch.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    main::DeclareBoxClasses();
}

std::string TextOf(GameObject* label)
{
    // A label without text reads as empty, so a check on it fails by comparison and the run goes
    // on to its other checks.
    System::String* text = basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The first object of the name below the root, depth first.
GameObject* Child(GameObject* root, const char* name)
{
    // A child is compared before its own children are searched, so of two objects with the same
    // name the one met first on the way down wins. The root itself is not compared, and null means
    // that nothing below it has the name.
    LudraEngine::Transform* at = root->get_transform();
    for (int32_t i = 0; i < at->get_childCount(); ++i)
    {
        GameObject* child = at->GetChild(i)->get_gameObject();
        if (child->get_name()->ToUTF8() == name)
            return child;
        if (GameObject* below = Child(child, name))
            return below;
    }
    return nullptr;
}

// What a tap on the button does: its message goes to the box.
void Press(GameObject* button)
{
    // Both links are checked: the button, which Child may not have found, and the message
    // component on it.
    Kelto::NotNull(Kelto::NotNull(button)->GetComponent<vask::widgets::UIButtonMessage>())->OnClick();
}

GameObject* Load(ScreenHarness& harness, const char* prefab)
{
    // Looks in the main box bundle alone. The star-up box lives in the fighter bundle, and its
    // scenario calls LoadPrefab directly for that reason.
    return assettest::LoadPrefab(harness, Zuv::get_AS(), main::MainAssetBundleName::BOX_UI(), prefab);
}

using vask::zuv::testing::LaunchOver;

// The lord's rise from 30 to 31 outside a battle: the player module loads
// the level-up box, hands it both levels and asks for it as pop-up box 100,
// where it shows them; its sure button closes pop-up box 100.
int RunLevelUpBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!LaunchOver(harness, "fighter-bundles.txt", L::kFighterBundle))
        return harness.Finish();
    using vask::zuv::testing::FighterWorld;
    FighterWorld world;
    Kelto::Ref<player::PlayerEventHandler> handler = Kelto::New<player::PlayerEventHandler>();
    // The handler is set up before the lord's level changes, so that it is there to react to the
    // rise.
    handler->AfterAdded();
    // Opens are noted as the id and closes as the negative id, in one list, so a single comparison
    // covers the ids, their order and their number.
    std::vector<int32_t> asked;
    Kelto::Handle<GameObject> shown;
    using OpenEvent = MainEvents::E<RequestPopBoxOpenArgs*>;
    using CloseEvent = MainEvents::E<RequestPopBoxCloseArgs*>;
    // The handlers are kept in handles because the same objects are needed again to remove them.
    // They write to locals of this function, so they must be off the events before it returns.
    Kelto::Handle<OpenEvent::Handler> onOpen(OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) {
        asked.push_back(info->Args->get_ID());
        shown = Kelto::Handle<GameObject>(info->Args->get_Box());
    }));
    Kelto::Handle<CloseEvent::Handler> onClose(
        CloseEvent::Handler::FromLambda([&](CloseEvent::Info* info) { asked.push_back(-info->Args->get_ID()); }));
    MainEvents::get_INS()->onRequestPopBoxOpen->Add(onOpen.Get());
    MainEvents::get_INS()->onRequestPopBoxClose->Add(onClose.Get());

    using vask::zuv::basal::domain::FighterType;
    using vask::zuv::testing::fighterfix::kLord;
    // The lord is first owned at level 30 and then updated to 31. The rise between the two
    // messages is what sets the box off; nothing here opens it directly.
    fighter::FighterImpl* lord = world.Own(FighterWorld::Message(kLord, FighterType::LORD, 30));
    lord->UpdateByData(FighterWorld::Message(kLord, FighterType::LORD, 31));
    // The box comes out of its bundle over some frames, so the test waits for the request instead
    // of expecting it at once.
    harness.RunUntil([&] { return shown.Get() != nullptr; }, "the level-up box is asked for", 600);
    // One more frame passes before the labels are read, to give the box time to show its levels.
    harness.RunFrames(1);
    if (GameObject* box = shown.Get())
    {
        auto* filled = box->GetComponent<main::PlayerUpgradeBoxController>();
        // The fields and the labels are checked apart: the first shows that the levels were handed
        // over, the second that they were written out.
        harness.Check(filled != nullptr && filled->oldLevel == 30 && filled->newLevel == 31, "the box holds both levels");
        harness.Check(TextOf(Child(box, "OldLevel")) == std::string(L::kLevelUpLevelPrefix) + "30" &&
                          TextOf(Child(box, "NewLevel")) == std::string(L::kLevelUpLevelPrefix) + "31",
                      "and shows them");
        Press(Child(box, "SureBtn"));
    }
    // Stands outside the branch above so that a box that never came fails here as well. A second
    // open or close would add a third entry and fail too.
    harness.Check(asked == std::vector<int32_t>({100, -100}), "pop-up box 100 asked for, then closed by its sure button");
    MainEvents::get_INS()->onRequestPopBoxOpen->Remove(onOpen.Get());
    MainEvents::get_INS()->onRequestPopBoxClose->Remove(onClose.Get());
    return harness.Finish();
}

// A general's new star, as the fighter module hands it over: the star-up
// box from the fighter module's bundle shows the general before and after
// on its two fighter items, the power line and a line for each growth the
// new general has; its sure button closes pop-up box 50.
int RunStarUpBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!LaunchOver(harness, "fighter-bundles.txt", L::kFighterBundle))
        return harness.Finish();
    using vask::zuv::testing::FighterWorld;
    using vask::zuv::basal::domain::FighterType;
    using vask::zuv::testing::fighterfix::kAda;
    FighterWorld world;
    // Holds the ids of the pop-up boxes asked to close, so that the check at the end sees both
    // which box it was and that it was asked once.
    std::vector<int32_t> closed;
    using CloseEvent = MainEvents::E<RequestPopBoxCloseArgs*>;
    Kelto::Handle<CloseEvent::Handler> onClose(
        CloseEvent::Handler::FromLambda([&](CloseEvent::Info* info) { closed.push_back(info->Args->get_ID()); }));
    MainEvents::get_INS()->onRequestPopBoxClose->Add(onClose.Get());

    // The general starts at a power of 1200 and is raised to 1260 below; the type and the level
    // stay the same.
    fighter::FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 1200));
    auto* pair = Kelto::New<main::UpgradeStarBoxController::Fighters>();
    // The copy has to be taken before the update. UpdateFighter changes the general the world
    // already owns, so without the clone both entries would be one object and the box would show
    // 1260 twice.
    pair->Add(ada->Clone());
    world.roster->UpdateFighter(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 1260));
    // The order is part of what the box expects: item 0 is the general before the star, item 1 the
    // one after it.
    pair->Add(ada);
    // The box is loaded straight from its bundle and given its data by hand, so this scenario
    // covers the box itself and not the request that opens it.
    if (GameObject* box = assettest::LoadPrefab(harness, Zuv::get_AS(), Kelto::Str(L::kFighterBundle),
                                                L::kFighterUpgradeStarBoxPrefab))
    {
        auto* filled = box->GetComponent<main::UpgradeStarBoxController>();
        harness.Check(filled != nullptr && filled->oldFighterItem != nullptr && filled->newFighterItem != nullptr &&
                          filled->abilityGrid != nullptr && filled->abilityItem != nullptr,
                      "the star-up box's parts");
        // The data goes in by message, and with this option a message that nobody receives raises
        // no error. The checks on the two fighter items are what show that it arrived.
        box->SendMessage(Kelto::Str(L::kBoxDataMessage), pair, LudraEngine::SendMessageOptions::DontRequireReceiver);
        harness.RunFrames(2);
        if (filled != nullptr && filled->abilityItemList != nullptr)
        {
            // Compares objects, not values: the old item must hold the clone and the new item the
            // general that the world owns.
            harness.Check(filled->oldFighterItem->get_Fighter() == pair->get_Item(0) &&
                              filled->newFighterItem->get_Fighter() == ada,
                          "its items show the general before and after");
            auto* power = filled->abilityItem->GetComponent<fighter::UpgradeStarAbilityItemController>();
            // Looks for the numbers inside the label texts, so wording around them does not
            // matter.
            harness.Check(power != nullptr && TextOf(power->oldLabel).find("1200") != std::string::npos &&
                              TextOf(power->newLabel).find("1260") != std::string::npos,
                          "the power line shows both powers");
            // The new general has four growths to show. The parent of the first line is checked
            // because a line outside the grid would not be laid out with the others.
            harness.Check(filled->abilityItemList->get_Count() == 4 &&
                              filled->abilityItemList->get_Item(0)->get_transform()->get_parent() ==
                                  filled->abilityGrid->get_transform(),
                          "a line a growth, in the grid");
        }
        Press(Child(box, "SureBtn"));
    }
    // The list must hold the one id exactly, so a missing box, a wrong id or a second close
    // request all fail here.
    harness.Check(closed == std::vector<int32_t>{main::UpgradeStarBoxController::kBoxID},
                  "its sure button closes pop-up box 50");
    MainEvents::get_INS()->onRequestPopBoxClose->Remove(onClose.Get());
    return harness.Finish();
}

// Goes through four boxes in one launch. The close counters run on from box to box, so each
// expected count includes the presses before it, and a box that fails to load also upsets the
// counts after it.
int RunBoxes()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!LaunchOver(harness, "main-bundles.txt", L::kMainBundleNames[3]))
        return harness.Finish();
    auto* views = Kelto::New<basal::ViewManager>();
    // The view manager is put into the context under its key before the boxes are installed. The
    // skill-unlock banner at the end opens as one of its views.
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), views);
    main::ConfirmBoxes::Install();

    MainEvents* events = MainEvents::get_INS();
    Kelto::Handle<GameObject> handed;
    int confirmCloses = 0;
    int popCloses = 0;
    using OpenEvent = MainEvents::E<RequestConfirmBoxArgs*>;
    using CloseEvent = MainEvents::E<vask::core::EventArgs*>;
    using PopCloseEvent = MainEvents::E<RequestPopBoxCloseArgs*>;
    // Stands in for the host that would show the box: it keeps the object handed over and does
    // nothing else with it.
    Kelto::Handle<OpenEvent::Handler> onOpen(OpenEvent::Handler::FromLambda(
        [&](OpenEvent::Info* info) { handed = Kelto::Handle<GameObject>(info->Args->GetBox()); }));
    Kelto::Handle<CloseEvent::Handler> onClose(CloseEvent::Handler::FromLambda([&](CloseEvent::Info*) { ++confirmCloses; }));
    // Counts 1 for the coin box and 100 for any other id. The expected total of 1 therefore means
    // one close with the right id: a wrong id gives 100, and a right one together with a wrong one
    // gives 101.
    Kelto::Handle<PopCloseEvent::Handler> onPopClose(PopCloseEvent::Handler::FromLambda(
        [&](PopCloseEvent::Info* info) { popCloses += info->Args->get_ID() == main::ConfirmBoxes::kCoinBoxID ? 1 : 100; }));
    events->onRequestConfirmBoxOpen->Add(onOpen.Get());
    events->onRequestConfirmBoxClose->Add(onClose.Get());
    events->onRequestPopBoxClose->Add(onPopClose.Get());

    // The default confirm box: the manager loads it, fills it and hands it
    // to the host; its confirm button runs the action and closes it, its
    // close button closes it.
    int ran = 0;
    // The parameters go by position: the text first, then the action for the confirm button.
    auto* question = main::ConfirmBoxManager::Params::New(2);
    (*question)[0] = Kelto::Str("Leave the guild?");
    (*question)[1] = main::DefaultBoxController::Action::FromLambda([&] { ++ran; });
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, question);
    // The manager loads the prefab before it hands the box over, so the box is not there when
    // OpenConfirmBox returns.
    harness.RunUntil([&] { return handed.Get() != nullptr; }, "the default box is handed over", 600);
    GameObject* box = handed.Get();
    if (box != nullptr)
    {
        auto* filled = box->GetComponent<main::DefaultBoxController>();
        harness.Check(filled != nullptr && TextOf(filled->infoLabel) == "Leave the guild?" &&
                          TextOf(filled->btnLabel) == L::kBoxConfirmCaption,
                      "the default box shows the text and the confirm caption");
        // The close handler here only counts, so the box stays up after its confirm button and its
        // close button can be pressed as well.
        Press(Child(box, "SureBtn"));
        harness.Check(ran == 1 && confirmCloses == 1, "its confirm button runs the action and closes it");
        Press(Child(box, "CloseBtn"));
        // The action count staying at 1 is the point here: closing must not run the action. The
        // close count goes from 1 to 2.
        harness.Check(ran == 1 && confirmCloses == 2, "its close button only closes it");
    }

    // The purchase box's text and caption labels, and its cancel button.
    if (GameObject* offer = Load(harness, L::kBoxBuyResPrefab))
    {
        auto* controller = offer->GetComponent<main::BuyResBoxController>();
        harness.Check(controller != nullptr, "the purchase box carries its controller");
        if (controller != nullptr)
        {
            // With both numbers equal nothing is left to buy, which is the case that shows the
            // notice and the VIP caption.
            controller->UpdateData(5, 5);
            harness.Check(TextOf(controller->sureBtnLabel) == L::kBoxVipCaption && !TextOf(controller->infoLabel).empty(),
                          "the used-up notice and the VIP caption");
        }
        Press(Child(offer, "CancelBtn"));
        // Two closes came from the default box and this is the third.
        harness.Check(confirmCloses == 3, "its cancel button closes it");
    }

    // The coin box: a purchase adds a row under its grid from the row
    // template; the close button closes pop-up box 1.
    if (GameObject* coins = Load(harness, L::kBoxBuyCoinPrefab))
    {
        auto* controller = coins->GetComponent<main::BuyCoinBoxController>();
        // Gives the controller a frame to start, because the hidden row container is part of the
        // state it starts in.
        harness.RunFrames(1);
        harness.Check(controller != nullptr && !controller->downContainer->get_activeSelf(),
                      "the coin box starts without rows");
        if (controller != nullptr)
        {
            // The purchase is announced through the event itself, so no real purchase is needed.
            // The row is checked with no frame in between, which means the box must add it while
            // the event is being handled.
            events->onResourceBuy->Trigger(nullptr, ResourceBuyArgs::Create(basal::domain::ResourcesType::COIN, 2));
            main::BuyCoinBoxController::Rows* rows = controller->itemList;
            // Covers the whole path of one purchase: the container becomes visible, one row stands
            // under the grid with the number 100 in its name, and the rate label shows the
            // multiple 2 that was sent.
            harness.Check(controller->downContainer->get_activeSelf() && rows->get_Count() == 1 &&
                              rows->get_Item(0)->get_transform()->get_parent() == controller->grid->get_transform() &&
                              rows->get_Item(0)->get_name()->ToUTF8() == std::string(L::kCoinBoxRowName) + "100" &&
                              TextOf(controller->rateLabel) == std::string(L::kCoinBoxRatePrefix) + "2",
                          "a purchase's row under the grid and its multiple");
        }
        Press(Child(coins, "CloseBtn"));
        harness.Check(popCloses == 1, "its close button closes pop-up box 1");
    }

    // The skill-unlock banner opens as its view from the bundle, slides in
    // from -450 and closes the view at a tap anywhere on it.
    static Kelto::Handle<basal::domain::ItemModelOwner> registry(Kelto::New<basal::domain::ItemModelOwner>());
    using Host = basal::domain::DomainHost;
    // The lookup knows the item model registry and answers null for any other domain. The registry
    // is static, so the lambda can use it without a capture.
    Host::SetDomains(Host::DomainLookup::FromLambda([](System::Object* key) -> System::Object* {
        return key == Zuv::KeyOf<basal::domain::ItemModelOwner>() ? registry.Get() : nullptr;
    }));
    auto* model = Kelto::New<skill::ZuvSkillModel>();
    model->ItemID = 1015000007;
    model->Alias = Kelto::Str("flame_ring");
    model->Name = Kelto::Str("Flame Ring");
    model->Desc = Kelto::Str("Burns every foe");
    // The model must be registered before the banner opens. The skill below carries just an id,
    // and its name and description are found through the model with the same id, 1015000007.
    registry->AddModel(model);
    auto* unlocked = Kelto::New<skill::SimpleSkill>();
    unlocked->ItemID = 1015000007;
    unlocked->Level = 1;
    unlocked->Quality = basal::domain::FighterQuality::BLUE;
    System::String* key = Kelto::Str(basal::ViewKeys::UNLOCK_SKILL_TIPS_VIEW);
    // The view is registered under its key before the banner is asked for, because opening this
    // kind of box goes through the view manager. The loader names the bundle and the prefab that
    // become its root.
    views->Register(Kelto::New<basal::View>(
        key, Kelto::New<basal::PrefabViewRootLoader>(main::MainAssetBundleName::BOX_UI(), Kelto::Str(L::kSharedViewRootNames[9])),
        basal::ViewType::TOOLTIP));
    auto* param = main::ConfirmBoxManager::Params::New(1);
    (*param)[0] = unlocked;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::UNLOCK_SKILL_BOX, param);
    main::SkillUnlockTipsBoxController* banner = nullptr;
    // The view, its root and the controller appear one after another, so each is tested for null
    // on every try. An open view is not enough: changed must also be false, which shows that the
    // skill has been taken in and the labels can be read.
    harness.RunUntil(
        [&] {
            basal::View* view = views->GetView(key);
            GameObject* root = view != nullptr ? view->get_ViewRoot() : nullptr;
            banner = root != nullptr ? root->GetComponent<main::SkillUnlockTipsBoxController>() : nullptr;
            return banner != nullptr && views->IsOpened(key) && !banner->changed;
        },
        "the banner fills", 600);
    if (banner != nullptr)
    {
        // Read right after the wait ends, before more frames move the banner on.
        const float y = banner->boxContainer->get_transform()->get_localPosition().y;
        // The slide runs from -450 to -220, a way of 230. The banner must still be in the first 50
        // of it: -450 passes and -400 fails. A banner that started in place, at -220, would fail
        // as well.
        harness.Check(banner->startY == -450.0f && banner->endY == -220.0f && y >= -450.0f && y < -400.0f,
                      ("the banner starts below: " + std::to_string(y)).c_str());
        // The name label is searched for the skill's name, since it may hold more than that, while
        // the description has to match in full.
        harness.Check(TextOf(banner->nameLabel).find("Flame Ring") != std::string::npos &&
                          TextOf(banner->infoLabel) == "Burns every foe",
                      "the banner names the skill");
        GameObject* root = banner->get_gameObject();
        // Taps the root object itself and not a button, because a tap anywhere on the banner
        // should close it.
        Kelto::NotNull(vask::widgets::UIEventListener::Get(root)->onClick.Get())->Invoke(root);
        // The limit is 5 here against 600 for the loads: closing reads nothing from a bundle and
        // should follow the tap closely.
        harness.RunUntil([&] { return !views->IsOpened(key); }, "a tap closes the view", 5);
    }
    // The lookup and the handlers are taken out before Finish, so nothing that runs while the
    // harness shuts down calls into this scenario's objects.
    Host::SetDomains(nullptr);
    events->onRequestConfirmBoxOpen->Remove(onOpen.Get());
    events->onRequestConfirmBoxClose->Remove(onClose.Get());
    events->onRequestPopBoxClose->Remove(onPopClose.Get());
    return harness.Finish();
}
}  // namespace boxprefabs

TEST(BoxPrefabs, TheContentBuildersBoxesLoadWiredAndTheirButtonsReachTheirHandlers)
{
    // The scenario runs in a child process of its own, started afresh in this style, so the
    // context, the events and the static registry cannot carry over to another test. Its status
    // becomes the exit code, where 0 means that the checks held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(boxprefabs::RunBoxes()), ::testing::ExitedWithCode(0), "");
}

TEST(BoxPrefabs, TheFighterBundlesStarUpBoxShowsAGeneralBeforeAndAfterItsStar)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(boxprefabs::RunStarUpBox()), ::testing::ExitedWithCode(0), "");
}

TEST(BoxPrefabs, ALordsLevelUpOpensTheContentBuildersLevelUpBoxWithBothLevelsAsPopUp100)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(boxprefabs::RunLevelUpBox()), ::testing::ExitedWithCode(0), "");
}
