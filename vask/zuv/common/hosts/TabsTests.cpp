// The tab controllers on the registry's groups, with the toolkit's toggles,
// on the player's own frames.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/zuv/common/hosts/ZuvUI.h"

namespace tabstest
{
using namespace vask::zuv;
using common::ZuvTabItemType;
using common::ZuvTabType;
using LudraEngine::GameObject;

// Handed to the harness as options.classes in RunTabs, it touches the component classes the test
// adds or looks up by type.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<main::ZuvTabController>();
}

// A controller of the type over buttons with toggles, one per item; made
// inactive, filled, then activated (its Awake sees the lists).
main::ZuvTabController* NewController(const char* name, ZuvTabType type, std::initializer_list<ZuvTabItemType> items,
                                      ZuvTabItemType start, bool select)
{
    // The order matters: on an active object AddComponent would run Awake at once, with both lists
    // still null. The group would then be registered without items, and AddTab would not replace
    // it later.
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->SetActive(false);
    auto* controller = go->AddComponent<main::ZuvTabController>();
    controller->tabType = type;
    controller->startItemType = start;
    controller->selectItemType = select;
    controller->btnList = Kelto::New<main::ZuvTabController::ObjectList>();
    controller->itemTypeList = Kelto::New<common::ZuvTab::ItemTypeList>();
    int i = 0;
    for (ZuvTabItemType item : items)
    {
        auto* btn = Kelto::New<GameObject>(Kelto::Str(std::string(name) + "Btn" + std::to_string(i++)));
        btn->get_transform()->set_parent(go->get_transform());
        btn->AddComponent<vask::widgets::UIToggle>();
        // Both lists grow together, so index i names a button and its item, as the controller
        // expects.
        controller->btnList->Add(btn);
        controller->itemTypeList->Add(item);
    }
    go->SetActive(true);
    return controller;
}

// Writes one digit per button in list order, 1 for a toggle that is on: "010" means only the
// second of three is on. Each button must carry a UIToggle, because the result of GetComponent is
// used unchecked.
std::string Toggles(main::ZuvTabController* c)
{
    std::string text;
    for (int32_t i = 0; i < c->btnList->get_Count(); ++i)
        text += c->btnList->get_Item(i)->GetComponent<vask::widgets::UIToggle>()->get_value() ? "1" : "0";
    return text;
}

int RunTabs()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    main::ZuvTabManager* tabs = main::ZuvTabManager::Get();
    // Asked before a controller exists, so the manager finds no group for RANK and falls back to
    // NULL_.
    harness.Check(tabs->GetSelectedItemType(ZuvTabType::RANK) == ZuvTabItemType::NULL_, "no group: NULL");

    // Two controllers of one type share the group the first made.
    main::ZuvTabController* first = NewController(
        "First", ZuvTabType::WARE, {ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN, ZuvTabItemType::ENCHANTING},
        ZuvTabItemType::STRENGTHEN, true);
    // Its list is ignored, but its Awake still applies its start item to the shared group. WEAR
    // therefore replaces the STRENGTHEN that First had selected, which the check after the first
    // frame relies on.
    main::ZuvTabController* second = NewController(
        "Second", ZuvTabType::WARE, {ZuvTabItemType::SIGN, ZuvTabItemType::WEAR}, ZuvTabItemType::WEAR, false);
    // One frame is enough here: OnEnable sets COUNT to 0, so the first Update already refreshes
    // the toggles.
    harness.RunFrames(1);
    harness.Check(tabs->tabMap->get_Count() == 1 &&
                      tabs->tabMap->get_Item(static_cast<int32_t>(ZuvTabType::WARE))->itemlist->get_Count() == 3,
                  "one group, the second list ignored");
    // WEAR is item 0 of First and item 1 of Second, hence "100" and "01" from the same selection.
    harness.Check(tabs->GetSelectedItemType(ZuvTabType::WARE) == ZuvTabItemType::WEAR && Toggles(first) == "100" &&
                      Toggles(second) == "01",
                  (Toggles(first) + " / " + Toggles(second)).c_str());

    // A click selects its item; the toggles follow within RATE frames.
    first->ClickBtnHandler(first->btnList->get_Item(2));
    harness.Check(tabs->GetSelectedItemType(ZuvTabType::WARE) == ZuvTabItemType::ENCHANTING, "the click selects");
    // COUNT stands at 1 after the first frame, so these ten frames take it through 10, the next
    // multiple of the default RATE.
    harness.RunFrames(10);
    // ENCHANTING is the third item of First and absent from Second, so all of Second's toggles go
    // off.
    harness.Check(Toggles(first) == "001" && Toggles(second) == "00",
                  (Toggles(first) + " / " + Toggles(second)).c_str());

    // Without selectItemType the buttons are not wired; a disabled toggle is
    // left as it is and its click selects nothing.
    harness.Check(vask::widgets::UIEventListener::Get(second->btnList->get_Item(0))->onClick == nullptr &&
                      vask::widgets::UIEventListener::Get(first->btnList->get_Item(0))->onClick != nullptr,
                  "only the selecting controller wires its buttons");
    // Second's toggle is enabled, so the click gets past that test and stops at the empty typeMap.
    second->ClickBtnHandler(second->btnList->get_Item(1));
    harness.Check(tabs->GetSelectedItemType(ZuvTabType::WARE) == ZuvTabItemType::ENCHANTING, "no map: no selection");
    // Only the toggle is disabled; the button keeps its entry in typeMap, so the refusal comes
    // from the toggle test alone.
    first->btnList->get_Item(0)->GetComponent<vask::widgets::UIToggle>()->set_enabled(false);
    first->ClickBtnHandler(first->btnList->get_Item(0));
    harness.Check(tabs->GetSelectedItemType(ZuvTabType::WARE) == ZuvTabItemType::ENCHANTING,
                  "a disabled toggle's click selects nothing");
    // Selecting through the manager bypasses the disabled toggle. Index 0 is WEAR in the group's
    // list, so Second shows "01", while First shows "000": its button 0 is skipped by the refresh
    // and its button 2 is turned off.
    tabs->SelectTab(ZuvTabType::WARE, 0);
    harness.RunFrames(10);
    harness.Check(Toggles(first) == "000" && Toggles(second) == "01",
                  (Toggles(first) + " / " + Toggles(second)).c_str());
    return harness.Finish();
}
}  // namespace tabstest

TEST(ZuvTabController, ControllersOfATypeShareItsGroupAndTheirTogglesFollowIt)
{
    // In the threadsafe style the child process runs the test binary anew, so the harness and the
    // static tab manager start fresh there. RunTabs' result becomes the exit code, and 0 is the
    // pass.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(tabstest::RunTabs()), ::testing::ExitedWithCode(0), "");
}
