// The city's interface: the main menu unfolds its row and column from the
// template's place and folds them back, an entry folded while the menu
// opened again stays, and the guide's menu operation unfolds it; the
// activity icons follow the timed activities; a locked entry shows no red
// dot and tips its level;
// the sections a panel's mode leaves shown; the menu table; and the main
// road's last frame, the city, against its golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Tests/ScreenHarness/GoldenFrames.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/manor/header/RoleInfoUIController.h"
#include "vask/zuv/manor/ui/ManorMenuTypes.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/modules/manor/ZuvManorLiterals.h"
#include "vask/zuv/player/module/PlayerHeadController.h"

namespace
{
using namespace vask::zuv::manor;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::FuncSysOwner;
using vask::zuv::basal::domain::ZuvFuncSys;
using vask::zuv::contentTip::ContentTipType;

// Handed to the harness as a plain function pointer, so it captures nothing. RunTappedMenu calls
// it too and adds the classes its prefab carries; a component class used by every scene here
// belongs in this list.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<TweenKit::TweenDriver>();
    Kelto::ClassOf<ManorMenuController>();
    Kelto::ClassOf<MenuUIController>();
    Kelto::ClassOf<ActivityUIController>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
}

// For scenes built by hand from NewObject. The caller must return the harness's Finish() as its
// exit code. RunTappedMenu does not come through here, since its bundle has to be built between
// Prepare and Launch.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    return ScreenHarness::Start(options);
}

// The parent is set before the caller moves the object, so a local position given afterwards
// counts from the parent.
GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

using Domains = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;
// Global because the lookup lambda in InstallUnlocks captures nothing and reads the dictionary
// from here. A domain added after the lookup is installed is therefore found at the next question,
// which RunActivities uses for its fund owner.
Kelto::Handle<Domains> gDomains;

// A domain of the lookup InstallUnlocks installed, under its type.
template <class T>
T* AddDomain(T* domain)
{
    // The key is the type T deduced from the pointer's static type, so pass a pointer of the type
    // the code under test asks for; a base pointer would file the domain under the base.
    gDomains.Get()->set_Item(System::TypeOfClass(Kelto::ClassOf<T>()), domain);
    return domain;
}

// The function-unlock owner as the only domain, with the player at level 30.
FuncSysOwner* InstallUnlocks()
{
    // Each call starts an empty dictionary, so domains added earlier are no longer found. Call
    // InstallUnlocks before any AddDomain.
    gDomains = Kelto::Handle<Domains>(Kelto::New<Domains>());
    DomainHost::SetDomains(DomainHost::DomainLookup::FromLambda([](System::Object* key) -> System::Object* {
        System::Object* found = nullptr;
        // An unregistered type yields null, not a failure: until RunActivities adds its fund
        // owner, the fund's icon simply stays hidden.
        return key != nullptr && gDomains.Get()->TryGetValue(key, found) ? found : nullptr;
    }));
    DomainHost::SetPlayerLevel(DomainHost::PlayerLevel::FromLambda([] { return 30; }));
    return AddDomain(Kelto::New<FuncSysOwner>());
}

// Writes each entry's local position in list order, with a mark on inactive ones, so one string
// comparison covers count, order, place and visibility: an entry folded at 10,20 reads "10,20
// hidden; ". The casts cut toward zero, so a tween that stops at -124.9 reads -124 and fails
// against -125.
std::string Positions(MenuUIController::Entries* entries)
{
    std::string text;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        GameObject* entry = entries->get_Item(i);
        const Vector3 at = entry->get_transform()->get_localPosition();
        text += std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) +
                (entry->get_activeSelf() ? "" : " hidden") + "; ";
    }
    return text;
}

// One scene carried through successive states, so the order of the steps matters: each
// OpenMenuAction turns round the state the step before it left. The result is the exit code that
// the test's child process ends with.
int RunMenu()
{
    ScreenHarness& harness = Launch();
    vask::zuv::Zuv::Init();  // whose events carry the battle stage's
    GameObject* menu = NewObject("Menu");
    GameObject* templ = NewObject("Entry", menu);
    // The template stands off the origin on purpose: the expected places then show that entries
    // are measured from it (10 - 135 = -125) and not from the menu object.
    templ->get_transform()->set_localPosition(Vector3(10, 20, 0));
    templ->AddComponent<ManorMenuController>();
    templ->SetActive(false);
    auto* controller = menu->AddComponent<MenuUIController>();
    // The layout's fields are filled before the first frames run, because the lists checked below
    // are built from the template during those frames. The menu button stays unset here; the test
    // calls OpenMenuAction itself.
    controller->copyBtn = templ;
    controller->openIcon = NewObject("Open", menu);
    controller->unOpenIcon = NewObject("Closed", menu);
    harness.RunFrames(2);

    harness.Check(controller->HBtnList->get_Count() == 4 && controller->VBtnList->get_Count() == 2, "four and two entries");
    std::string kinds;
    for (MenuUIController::Entries* list : {controller->HBtnList.Get(), controller->VBtnList.Get()})
        for (int32_t i = 0; i < list->get_Count(); ++i)
            kinds += std::to_string(static_cast<int>(list->get_Item(i)->GetComponent<ManorMenuController>()->type)) + " ";
    // The row comes first, then the column, each from the entry nearest the button outward: kind 4
    // ends at -125 and kind 1 at -530.
    harness.Check(kinds == "4 3 2 1 7 6 ", kinds.c_str());

    controller->OpenMenuAction();
    // Tweens are advanced by hand, without running frames. A step of 0.25 s is longer than
    // TWEEN_SECONDS (0.2), so every tween of the move has ended when the positions are read.
    TweenKit::Tweens::Step(0.25f);
    const std::string row = Positions(controller->HBtnList);
    const std::string column = Positions(controller->VBtnList);
    // Entry i of the row rests at 10 - 135 * (i + 1) with y unchanged; entry i of the column at 20
    // + 135 * (i + 1) with x unchanged, which gives 155 and 290.
    harness.Check(row == "-125,20; -260,20; -395,20; -530,20; ", row.c_str());
    harness.Check(column == "10,155; 10,290; ", column.c_str());
    harness.Check(controller->openIcon->get_activeSelf() && !controller->unOpenIcon->get_activeSelf(), "the open icon");

    // Folding brings them back and hides each; unfolding before the end
    // keeps them shown and sends them out from where they rest.
    controller->OpenMenuAction();
    // Half of the 0.2 s fold, so the entries are under way and still shown when the next call
    // turns them back.
    TweenKit::Tweens::Step(0.1f);
    controller->OpenMenuAction();
    TweenKit::Tweens::Step(0.25f);
    const std::string again = Positions(controller->HBtnList);
    // The text has no "hidden" in it, so this also proves that the interrupted fold did not switch
    // an entry off after the menu had opened again.
    harness.Check(again == "-125,20; -260,20; -395,20; -530,20; ", again.c_str());
    controller->OpenMenuAction();
    TweenKit::Tweens::Step(0.25f);
    const std::string folded = Positions(controller->HBtnList) + Positions(controller->VBtnList);
    // All six entries, row and column, must lie on the template's place and be inactive once a
    // fold has run to its end.
    harness.Check(folded == "10,20 hidden; 10,20 hidden; 10,20 hidden; 10,20 hidden; 10,20 hidden; 10,20 hidden; ",
                  folded.c_str());

    // The guide's menu operation taps the menu button; another operation
    // leaves the menu folded.
    auto guide = [](vask::zuv::basal::ZuvOperationType type) {
        // Raises the event itself, with neither a sender nor a target, so the menu's answer
        // depends on the operation type alone.
        vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onGuideOperate->Trigger(
            nullptr, vask::zuv::GuideOperateArgs::Create(type, nullptr));
    };
    // The menu is folded at this point. The unrelated operation goes first, since after OPEN_MENU
    // a wrong reaction to it would be a fold and this check would no longer catch it.
    guide(vask::zuv::basal::ZuvOperationType::OPEN_VIEW);
    harness.Check(!controller->openIcon->get_activeSelf(), "another operation leaves the menu folded");
    guide(vask::zuv::basal::ZuvOperationType::OPEN_MENU);
    TweenKit::Tweens::Step(0.25f);
    // `again` holds the unfolded row from above, so the guide must bring the entries to the same
    // places as a direct call does.
    harness.Check(controller->openIcon->get_activeSelf() && Positions(controller->HBtnList) == again,
                  "the guide's menu operation unfolds the menu");

    // A battle's end folds the menu over the campaign's screen only.
    using vask::zuv::basal::ViewManager;
    auto* views = Kelto::New<ViewManager>();
    // Registered under the key made from its type, which is how the view manager is looked up. The
    // steps above ran without one; the battle's end needs it to learn whether the campaign's
    // screen is open.
    vask::zuv::Zuv::AddElement(vask::zuv::Zuv::KeyOf<ViewManager>(), views);
    auto stageClosed = [] {
        // Neither sender nor arguments go with the event, so what follows can differ between the
        // two calls only through the campaign view's state. The step after it lets a fold finish
        // before the check.
        vask::zuv::battlestage::BattleStageEvents::get_Instance()->onStageClosed->Trigger(nullptr, nullptr);
        TweenKit::Tweens::Step(0.25f);
    };
    auto* campaign = Kelto::New<vask::zuv::basal::View>(
        Kelto::Str(vask::zuv::basal::ViewKeys::CAMPAIGN_VIEW),
        Kelto::New<vask::zuv::basal::GameObjectViewRootLoader>(NewObject("Campaign")), vask::zuv::basal::ViewType::BOX);
    views->Register(campaign);
    // The campaign view is registered but not opened yet. Being known to the view manager must not
    // be enough to fold the menu.
    stageClosed();
    harness.Check(controller->openIcon->get_activeSelf(), "a battle's end elsewhere leaves the menu unfolded");
    campaign->state = vask::zuv::basal::ViewState::OPENED;  // as the campaign's screen stands once shown
    stageClosed();
    harness.Check(!controller->openIcon->get_activeSelf() &&
                      Positions(controller->HBtnList) == "10,20 hidden; 10,20 hidden; 10,20 hidden; 10,20 hidden; ",
                  ("a battle's end over the campaign's screen folds the menu: " + Positions(controller->HBtnList)).c_str());
    return harness.Finish();
}

// The activity icons: the guild feast and war show only while open, the fund
// while an award of the growth fund is still to be gained; an activity
// opening shows its icon on the next frame and its closing hides it.
int RunActivities()
{
    ScreenHarness& harness = Launch();
    // Comes before the activity owner is added, because AddDomain writes into the dictionary this
    // call creates.
    InstallUnlocks();
    auto* activities = AddDomain(Kelto::New<ManorActivityOwner>());
    GameObject* root = NewObject("Activities");
    // The root stays inactive while the template and both grids are put in place, so the
    // controller does not start with half its fields empty. Activating it is the last step before
    // the first frame.
    root->SetActive(false);
    auto* icons = root->AddComponent<ActivityUIController>();
    icons->copyBtn = NewObject("Entry", root);
    icons->copyBtn->AddComponent<ManorMenuController>();
    icons->copyBtn->SetActive(false);
    icons->HGrid = NewObject("Row", root)->AddComponent<vask::widgets::UIGrid>();
    icons->VGrid = NewObject("Column", root)->AddComponent<vask::widgets::UIGrid>();
    root->SetActive(true);
    harness.RunFrames(1);
    // Lists five kinds by number, with a dash after a hidden one. Each icon is read from btnMap,
    // hidden or not, so a closed activity must keep its entry in the map.
    auto shown = [&] {
        std::string text;
        for (ManorMenuType type : {ManorMenuType::ACTIVITY, ManorMenuType::RANK, ManorMenuType::UNION_FEAST,
                                   ManorMenuType::FUND, ManorMenuType::UNION_WAR})
            text += std::to_string(static_cast<int>(type)) + (icons->btnMap->get_Item(type)->get_activeSelf() ? " " : "- ");
        return text;
    };
    // Kinds 5 and 8 show with no activity open. The fund (11) is hidden because no fund owner is
    // registered yet.
    harness.Check(shown() == "5 8 9- 11- 12- ", shown().c_str());
    activities->SetOpen(ManorMenuType::UNION_FEAST, true);
    activities->SetOpen(ManorMenuType::UNION_WAR, true);
    // SetOpen only marks the icons as changed; they are looked at again in the controller's
    // Update. Without this frame the old state would still be read.
    harness.RunFrames(1);
    harness.Check(shown() == "5 8 9 11- 12 ", shown().c_str());
    activities->SetOpen(ManorMenuType::UNION_FEAST, false);
    harness.RunFrames(1);
    harness.Check(shown() == "5 8 9- 11- 12 ", shown().c_str());

    using vask::zuv::activity::Fund;
    auto* funds = AddDomain(Kelto::New<vask::zuv::activity::FundOwner>());
    funds->Fund = Kelto::New<Fund>();
    funds->Fund->AwardList = Kelto::New<Fund::Awards>();
    auto* award = Kelto::New<vask::zuv::activity::FundAward>();
    funds->Fund->AwardList->Add(award);
    // The war is already open, so this changes nothing about it. It is raised to have the icons
    // looked at again, since giving the fund owner an award does not announce itself to them.
    activities->SetOpen(ManorMenuType::UNION_WAR, true);
    harness.RunFrames(1);
    harness.Check(shown() == "5 8 9- 11 12 ", ("an award to gain: " + shown()).c_str());
    // The list's single award is now gained, so nothing is left to gain and the fund's icon must
    // go, while the war's stays.
    award->Gained = true;
    activities->SetOpen(ManorMenuType::UNION_WAR, true);
    harness.RunFrames(1);
    harness.Check(shown() == "5 8 9- 11- 12 ", ("every award gained: " + shown()).c_str());
    DomainHost::SetDomains(nullptr);
    DomainHost::SetPlayerLevel(nullptr);
    return harness.Finish();
}

// Runs the same entry first locked, then unlocked, and collects what its clicks raise in one
// string, so that the order and number of the events are checked together.
int RunLockedEntry()
{
    ScreenHarness& harness = Launch();
    FuncSysOwner* unlocks = InstallUnlocks();
    GameObject* go = NewObject("Entry");
    auto* entry = go->AddComponent<ManorMenuController>();
    entry->redPoint = NewObject("Dot", go);
    // The kind must be set before the questions below: it decides which unlock the entry asks for,
    // here ZuvFuncSys::WARE.
    entry->UpdateData(ManorMenuType::WARE);
    harness.Check(entry->GetOwner() == unlocks, "the entry asks the registered function-unlock owner");
    std::string heard;
    ManorEvents::get_INS()->onManorMenuClick->Add(ManorEvents::E<ManorMenuArgs*>::Handler::FromLambda(
        [&heard](auto* info) { heard += "menu " + std::to_string(info->Args->get_Info()->GetID()) + "; "; }));
    // Notes just that a tip box was asked for; the text of the tip is not looked at.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda([&heard](auto*) { heard += "tip; "; }));

    entry->ShowRedPoint(true);
    harness.Check(!entry->redPoint->get_activeSelf(), "a locked entry shows no red dot");
    entry->OnClick();
    // The unlock is written straight into the owner the entry asks, and no frame is run. The
    // following calls must see it at once, so the entry may not hold on to an earlier answer.
    unlocks->UpdateFuncSysMap(ZuvFuncSys::WARE, true);
    entry->ShowRedPoint(true);
    harness.Check(entry->redPoint->get_activeSelf(), "an unlocked one does");
    entry->OnClick();
    // One tip from the locked click, then one menu event from the unlocked one. A click that
    // raised both would add a further part to the string. The 1 is the ID the event carries for
    // WARE.
    harness.Check(heard == "tip; menu 1; ", heard.c_str());
    DomainHost::SetDomains(nullptr);
    DomainHost::SetPlayerLevel(nullptr);
    return harness.Finish();
}

// The scene runs in a child process and its exit code is the verdict. Event handlers, domains and
// tweens it leaves behind therefore never reach the tests that run after it in the parent.
TEST(MenuUIController, UnfoldsItsRowLeftAndColumnUpFromTheTemplateAndFoldsThemBack)
{
    EXPECT_EXIT(std::exit(RunMenu()), ::testing::ExitedWithCode(0), "");
}

TEST(ActivityUIController, TheGuildsEntriesShowWhileOpenAndFollowTheActivitiesOnTheNextFrame)
{
    EXPECT_EXIT(std::exit(RunActivities()), ::testing::ExitedWithCode(0), "");
}

TEST(ManorMenuController, ALockedEntryShowsNoRedDotAndTipsItsLevel)
{
    EXPECT_EXIT(std::exit(RunLockedEntry()), ::testing::ExitedWithCode(0), "");
}

TEST(ManorUIController, APanelShowsTheSectionsOfItsModeAndABattleNone)
{
    struct Case
    {
        bool battle, panel;
        int32_t mode, shown;
    };
    // 31 is all five flags, 1 + 2 + 4 + 8 + 16, and is expected without a panel although the mode
    // is 0. With a panel the mode passes through: 3 leaves the player and the resources. A battle
    // wins over both, even over mode 31.
    for (const Case& c : {Case{false, false, 0, 31}, Case{false, true, 0, 0}, Case{false, true, 8, 8},
                          Case{false, true, 3, 3}, Case{true, false, 0, 0}, Case{true, true, 31, 0}})
        EXPECT_EQ(ManorUIController::ShownSections(c.battle, c.panel, c.mode), c.shown)
            << c.battle << " " << c.panel << " " << c.mode;
}

TEST(ManorMenuTypes, EachEntryHasItsUnlockRedDotAndRow)
{
    struct Case
    {
        ManorMenuType type;
        int32_t funcSys;
        ContentTipType tip;
        bool horizontal;
    };
    // The guild's feast and war share one unlock, 1014. Kinds without a red dot of their own
    // answer DEFAULT.
    for (const Case& c : {Case{ManorMenuType::WARE, 1011, ContentTipType::WARE, false},
                          Case{ManorMenuType::BACKPACK, 1002, ContentTipType::DEFAULT, false},
                          Case{ManorMenuType::ACTIVITY, 1017, ContentTipType::ACTIVITY, false},
                          Case{ManorMenuType::UNION_FEAST, 1014, ContentTipType::DEFAULT, true},
                          Case{ManorMenuType::FUND, 1090, ContentTipType::FUND, false},
                          Case{ManorMenuType::UNION_WAR, 1014, ContentTipType::DEFAULT, true}})
    {
        EXPECT_EQ(ManorMenuTypes::GetFuncSysType(c.type), c.funcSys) << static_cast<int>(c.type);
        EXPECT_EQ(ManorMenuTypes::GetContentTipType(c.type), c.tip) << static_cast<int>(c.type);
        EXPECT_EQ(ManorMenuTypes::IsHorizontal(c.type), c.horizontal) << static_cast<int>(c.type);
    }
    // The tables as scripts see them: a row a kind in the menu's order, the
    // lookups answering from it, and a predicate a kind.
    std::vector<int32_t> kinds;
    // Walking the table also records its order for the comparison below. V1 is the icon name, V2
    // the unlock and V4 the row flag, each held against the lookup that answers for it.
    ManorMenuTypes::get_DATA()->ForEach([&](ManorMenuType type, ManorMenuTypes::Entry* row) {
        kinds.push_back(static_cast<int32_t>(type));
        EXPECT_EQ(Kelto::NotNull(row->V1.Get())->ToUTF8(), ManorMenuTypes::GetIconName(type)->ToUTF8());
        EXPECT_EQ(static_cast<int32_t>(static_cast<vask::zuv::basal::domain::ZuvFuncSys>(row->V2)),
                  ManorMenuTypes::GetFuncSysType(type));
        EXPECT_EQ(row->V4, ManorMenuTypes::IsHorizontal(type));
    });
    // There is no kind 10, so the eleven kinds run up to 12; code that counts through them must
    // not assume an unbroken range.
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}));
    EXPECT_EQ(ManorMenuTypes::get_showFuncMap()->get_Count(), 11);
    ManorMenuTypes::ShowCheck* fund = nullptr;
    // An ASSERT, because the predicate is called through the pointer on the next line and a
    // missing row would leave it null.
    ASSERT_TRUE(ManorMenuTypes::get_showFuncMap()->TryGetValue(ManorMenuType::FUND, fund));
    // The scenes install their domains in child processes, so this process has no fund owner and
    // the predicate must cope with that.
    EXPECT_FALSE(fund->Invoke()) << "no fund owner: nothing to gain";
    ManorMenuTypes::ShowCheck* ware = nullptr;
    ASSERT_TRUE(ManorMenuTypes::get_showFuncMap()->TryGetValue(ManorMenuType::WARE, ware));
    EXPECT_TRUE(ware->Invoke());
}
// The city's interface as the content builder ships it (manorui of
// city-bundles.txt) on a 3:2 screen, laid out as the game lays it out there
// (a root 1280 units wide, the 16:10 places) with an input camera: a tap
// on the menu button unfolds the row and the column over 0.2 s, and a tap
// on the unlocked rank icon raises the city's menu event. The header and
// the counters stand aside: their domains are not here.
int RunTappedMenu()
{
    // The bundle's description is needed before the player starts, which is why this scene goes
    // through Prepare, Build and Launch one by one.
    const std::string content = vask::zuv::testing::ContentBuilderBundle("city-bundles.txt", LudraLiterals::kManorBundleUI);
    ScreenHarnessOptions options;
    options.classes = [] {
        DeclareClasses();
        Kelto::ClassOf<vask::widgets::UIRoot>();
        Kelto::ClassOf<vask::widgets::UICamera>();
        Kelto::ClassOf<vask::widgets::UIPanel>();
        Kelto::ClassOf<vask::widgets::UISprite>();
        Kelto::ClassOf<vask::widgets::UIAtlas>();
        Kelto::ClassOf<vask::widgets::UIButton>();
        Kelto::ClassOf<vask::widgets::UILabel>();
        Kelto::ClassOf<vask::widgets::UITexture>();
        Kelto::ClassOf<ManorUIController>();
        Kelto::ClassOf<RoleInfoUIController>();
        Kelto::ClassOf<ResourceItemController>();
        Kelto::ClassOf<vask::zuv::player::PlayerHeadController>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Check(!content.empty(), "the content builder describes the city's interface");
    harness.Build(content.c_str());
    if (!harness.Launch())
        return harness.Finish();
    FuncSysOwner* unlocks = InstallUnlocks();
    // Unlocked before the interface exists. A locked rank icon would answer the tap at the end
    // with the unlock tip and raise no menu event.
    unlocks->UpdateFuncSysMap(ZuvFuncSys::RANK, true);
    AddDomain(Kelto::New<ManorActivityOwner>());

    GameObject* rootObject = NewObject("Root");
    auto* root = rootObject->AddComponent<vask::widgets::UIRoot>();
    root->scalingStyle = vask::widgets::UIRoot::Scaling::Constrained;
    root->manualHeight = vask::zuv::basal::ZuvScreenUtil::CountUIHeight(480, 320);
    // Set before the prefab is instantiated, because ManorUIController moves its sections to the
    // 16:10 places when it is enabled.
    vask::zuv::Zuv::ScreenRatioType = vask::zuv::basal::ZuvScreenRatioType::R1610;
    GameObject* eye = NewObject("Camera", rootObject);
    auto* cam = eye->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(1);
    // The camera stands at the root's own position, in the plane of the interface. The near plane
    // has to lie behind it for that plane to be within view.
    cam->set_nearClipPlane(-10);
    cam->set_farClipPlane(10);
    eye->AddComponent<vask::widgets::UICamera>();
    GameObject* ui = harness.Instantiate(LudraLiterals::kManorBundleUI, "Assets/Manor/ManorUI.prefab");
    if (ui == nullptr)
        return harness.Finish();
    ui->get_transform()->set_parent(rootObject->get_transform());
    ui->get_transform()->set_localScale(Vector3(1, 1, 1));
    auto* sections = ui->GetComponent<ManorUIController>();
    // Without a panel the controller would show all five sections, and its Update would switch the
    // two below on again.
    sections->set_enabled(false);
    sections->roleInfoUI->SetActive(false);
    sections->resourceInfoUI->SetActive(false);
    harness.RunFrames(2);

    // Points of an object's centre, through the input camera.
    auto pointOf = [cam](GameObject* go) {
        const Vector3 at = cam->WorldToScreenPoint(go->get_transform()->get_position());
        // Screen points count y from the bottom and taps count it from the top: on a screen 320
        // high, a point at y 20 is tapped at 300.
        return LudraEngine::Vector2(at.x, static_cast<float>(LudraEngine::Screen::get_height()) - at.y);
    };
    auto* menu = sections->menuUI->GetComponent<MenuUIController>();
    const LudraEngine::Vector2 button = pointOf(menu->menuBtn);
    harness.Tap(button.x, button.y);
    // Read after Tap returns, so time that passes inside it is missing from `took`. The check
    // below allows for this and asks for 0.15 s instead of the full 0.2.
    const float tapped = LudraEngine::Time::get_unscaledTime();
    // The shipped template stands at 0,0, so the places are plain multiples of 135, unlike those
    // in RunMenu.
    const std::string row = "-135,0; -270,0; -405,0; -540,0; ";
    const std::string column = "0,135; 0,270; ";
    harness.RunUntil([&] { return Positions(menu->HBtnList) == row && Positions(menu->VBtnList) == column; },
                     "the menu unfolds", 60);
    const float took = LudraEngine::Time::get_unscaledTime() - tapped;
    harness.Check(menu->openIcon->get_activeSelf() && took >= MenuUIController::TWEEN_SECONDS - 0.05f,
                  ("a tap on the menu button unfolds it: " + Positions(menu->HBtnList) + Positions(menu->VBtnList) +
                   " after " + std::to_string(took))
                      .c_str());

    // The rank icon, unlocked, raises the city's menu event.
    std::string heard;
    ManorEvents::get_INS()->onManorMenuClick->Add(ManorEvents::E<ManorMenuArgs*>::Handler::FromLambda(
        [&heard](auto* info) { heard += "menu " + std::to_string(info->Args->get_Info()->GetID()) + "; "; }));
    auto* icons = sections->activityUI->GetComponent<ActivityUIController>();
    GameObject* rank = icons->btnMap->get_Item(ManorMenuType::RANK);
    const LudraEngine::Vector2 at = pointOf(rank);
    harness.Tap(at.x, at.y);
    harness.Check(heard == "menu 8; ", ("a tap on the rank icon: " + heard).c_str());
    // The handler writes to the local `heard` by reference, so it must be gone before this
    // function returns.
    ManorEvents::get_INS()->onManorMenuClick->RemoveAll();
    DomainHost::SetDomains(nullptr);
    DomainHost::SetPlayerLevel(nullptr);
    return harness.Finish();
}

TEST(MenuUIController, TheShippedInterfaceUnfoldsOnATapAndItsRankIconRaisesTheMenuEvent)
{
    EXPECT_EXIT(std::exit(RunTappedMenu()), ::testing::ExitedWithCode(0), "");
}

// The last frame the headless player drew in the main city (the ctest
// HeadlessPlayerLogsInAgainstTheFakeServers names the PNG, the golden folder
// and the driver that drew it; without them this is skipped).
TEST(MainCityFrame, TheMainRoadsLastFrameMatchesItsGolden)
{
    const RoadFrameCheck road = CheckRoadFrame("LUDRA_MAIN_CITY_FRAME", "main-city");
    // GTEST_SKIP leaves the test at once, so a run without the frame is reported as skipped and
    // the match is not evaluated.
    if (road.skipped)
        GTEST_SKIP() << road.check.message;
    EXPECT_TRUE(road.check.matched) << road.check.message;
}
}  // namespace
