// The player's screens on the player's own frames, over the fighters' test
// world: the select-head panel's three sections, its locked portraits and
// its layout; the VIP screen's browsed level, its rights lines and its
// information text, and the VIP level-up box; the settings' button pairs. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/iOS/LocalNotification.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerEventHandler.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/PlayerSelectHeadPanelController.h"
#include "vask/zuv/player/module/PlayerSysSetScreen.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/VIPScreen.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace playerscreen
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The engine's notifications at 15:00 of a day.
class AtThree : public vask::zuv::basal::EngineLocalNotifications
{
    KELTO_SCRIPT_CLASS(vask::zuv::basal::EngineLocalNotifications)
public:
    // The clock is fixed in local time. RunSettings computes its expected reminder time from a
    // local date too, so the two agree in whatever time zone the test runs.
    System::DateTime Now() override
    {
        return System::DateTime::Create(2026, 12, 18, 15, 0, 0, 0, System::DateTimeKind::Local);
    }
};

// The level-up box's stand-in: what its data message brought.
class BoxRecorder : public LudraEngine::KeltoBehaviour
{
    // RunUpgradeBox puts this component on the box in place of the real controller, then reads
    // back the argument that LoadUpgradeBoxCallback delivered.
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Keeps the last argument without looking at it; the scenario casts it to the type it expects.
    KELTO_METHOD_DECL(void, UpdateByData, (System::Object * data)) { received = data; }
    KELTO_MEMBER(System::Object*, received);
};
}  // namespace playerscreen

// The names registered here differ from the C++ class names and carry the Tests prefix, which sets
// them apart from the game's own script classes.
KELTO_DEFINE_NAMED(playerscreen::BoxRecorder, "Tests", "PlayerBoxRecorder")
KELTO_DEFINE_NAMED(playerscreen::AtThree, "Tests", "PlayerNotificationsAtThree")

namespace
{
using LudraEngine::GameObject;
using vask::widgets::UISprite;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::player::PlayerHeadController;
using vask::zuv::player::PlayerSelectHeadPanelController;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kAda;
using vask::zuv::testing::fighterfix::kBo;

// Each scenario passes this function to the harness as options.classes. The returned class objects
// are dropped; the calls themselves are what counts. Every component type that the scenarios add
// is listed, while plain objects made with Kelto::New, such as the owners and the event handler,
// are not. A scenario that adds a new component type should extend the list.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<PlayerHeadController>();
    Kelto::ClassOf<PlayerSelectHeadPanelController>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::zuv::player::VIPUIController>();
    Kelto::ClassOf<vask::zuv::player::VIPInfoController>();
    Kelto::ClassOf<vask::zuv::player::VIPLevelItemController>();
    Kelto::ClassOf<vask::zuv::player::VIPRightInfoController>();
    Kelto::ClassOf<vask::zuv::player::VIPLevelUpgradeBoxController>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<playerscreen::BoxRecorder>();
    Kelto::ClassOf<vask::zuv::player::PlayerSysSetPanelController>();
    Kelto::ClassOf<vask::zuv::player::PlayerSysSetItemController>();
}

// Without a parent the object stays at the root, as the panels and pages do.
GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// A height of 0 leaves the sprite at the height it was created with. The three sections of the
// select-head panel pass real heights, because the panel's layout adds them to the height of the
// portrait rows.
GameObject* NewSprite(const char* name, GameObject* parent, int32_t height = 0)
{
    GameObject* go = NewObject(name, parent);
    auto* sprite = go->AddComponent<UISprite>();
    if (height > 0)
        sprite->set_height(height);
    return go;
}

// A portrait template: a frame, a lock mark and an icon; hidden.
GameObject* NewTemplate(GameObject* parent)
{
    // The three child objects are wired to the fields that Items reads back later, so a portrait
    // copied from this template can be checked for its lock mark and its tint.
    GameObject* go = NewObject("Head", parent);
    auto* portrait = go->AddComponent<PlayerHeadController>();
    portrait->bg = NewSprite("Frame", go);
    portrait->lockImg = NewObject("Lock", go);
    portrait->icon = NewSprite("Icon", go);
    go->SetActive(false);
    return go;
}

// Each shown item: its portrait id, "locked" when its mark shows, "tap" when
// a touch reaches the panel.
std::string Items(PlayerSelectHeadPanelController::ObjectList* list)
{
    // A locked portrait reads "1081000011 locked black;" and an open one "1081000011 tap;", so one
    // string comparison covers the order, the lock, the tint and the touch hook together.
    std::string out;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        GameObject* item = list->get_Item(i);
        // A list may keep surplus items hidden for later use; they are not part of what the player
        // sees.
        if (!item->get_activeSelf())
            continue;
        auto* portrait = item->GetComponent<PlayerHeadController>();
        auto* listener = item->GetComponent<vask::widgets::UIEventListener>();
        // The tint sits on the icon's sprite, not on the frame, and a red channel of 0 is enough
        // to count as black here.
        const LudraEngine::Color tint = portrait->icon->GetComponent<UISprite>()->get_color();
        // A listener alone does not earn "tap": the panel fetches a listener for locked portraits
        // as well and sets its onClick to null, so the delegate has to be tested too.
        out += std::to_string(portrait->get_ItemID()) + (portrait->lockImg->get_activeSelf() ? " locked" : "") +
               (tint.r == 0 ? " black" : "") + (listener != nullptr && listener->onClick != nullptr ? " tap" : "") + ";";
    }
    return out;
}

// Drives the panel through two openings with the same owner, first with both generals locked, then
// with Ada's quality raised. The returned code becomes the exit code of the process that runs the
// scenario.
int RunSelectHead()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    // The portrait rows come from the game's head table, so the ids expected below are ids of that
    // table.
    world.Load<vask::zuv::player::HeadModel>(LudraLiterals::kHeadTableName);
    auto* self = world.host.Register(Kelto::New<vask::zuv::player::Player>());
    // The panel asks for the built-in portraits by this gender; the two ids expected in the first
    // section are the male ones.
    self->set_Gender(vask::zuv::basal::domain::Gender::MALE);
    auto* heads = world.host.Register(Kelto::New<vask::zuv::player::RoleHeadOwner>());
    // No quality is passed, so Ada starts at the default of Message, which lies below the first
    // quality that opens her portrait.
    vask::zuv::fighter::FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20));
    // Bo is gold and still expected to stay locked, which shows that a high quality does not open
    // a portrait whose row lists no opening quality.
    world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 20, 100, FighterQuality::GOLD));

    GameObject* root = NewObject("Panel");
    auto* panel = root->AddComponent<PlayerSelectHeadPanelController>();
    panel->closeBtn = NewSprite("Close", root);
    GameObject* sections[3];
    GameObject* grids[3];
    GameObject* backs[3];
    const char* names[] = {"Sys", "Hero", "Totem"};
    // Three different heights, so a section measured in place of another would change the sums
    // checked below.
    const int32_t heights[] = {60, 50, 40};
    for (int i = 0; i < 3; ++i)
    {
        sections[i] = NewSprite(names[i], root, heights[i]);
        grids[i] = NewObject("Grid", sections[i]);
        grids[i]->AddComponent<vask::widgets::UIGrid>();
        backs[i] = NewSprite("Bg", sections[i]);
    }
    // The first section starts at 10 rather than 0. The others must therefore be stacked from
    // where it stands, not from the origin.
    sections[0]->get_transform()->set_localPosition(LudraEngine::Vector3(0, 10, 0));
    panel->sysHeadContainer = sections[0];
    panel->heroHeadContainer = sections[1];
    panel->totemHeadContainer = sections[2];
    panel->sysHeadGrid = grids[0];
    panel->heroHeadGrid = grids[1];
    panel->totemHeadGrid = grids[2];
    panel->sysHeadBg = backs[0];
    panel->heroHeadBg = backs[1];
    panel->totemHeadBg = backs[2];
    // Each template is a child of the grid that its copies will fill.
    panel->sysHead = NewTemplate(grids[0]);
    panel->heroHead = NewTemplate(grids[1]);
    panel->totemHead = NewTemplate(grids[2]);
    // Setting the owner also raises the panel's changed flag. It comes after the wiring because
    // the panel's Start caches the components of these grids, sections and backgrounds.
    panel->set_RoleHeadOwner(heads);
    harness.RunFrames(2);

    // Built-in portraits are open; Ada is owned below her first open
    // quality, Bo's row lists none: both black, locked, deaf to touches.
    harness.Check(Items(panel->sysHeadList) == "1081000001 tap;1081000002 tap;", Items(panel->sysHeadList).c_str());
    // Both marks are expected together: the lock image shows and the icon is black. The missing
    // "tap" means that no click handler is attached.
    harness.Check(Items(panel->heroHeadList) == "1081000011 locked black;1081000012 locked black;",
                  Items(panel->heroHeadList).c_str());
    harness.Check(Items(panel->totemHeadList).empty(), "no totem portrait");

    // rows(2) = 128, rows(0) = 0: sections stacked under the first.
    auto y = [](GameObject* go) { return go->get_transform()->get_localPosition().y; };
    auto h = [](GameObject* go) { return go->GetComponent<UISprite>()->get_height(); };
    // In numbers: the first background is 60 + 128 = 188 high. The second section lies at 10 - 188
    // - 100 = -278 with a background of 50 + 128 + 100 = 278. The third lies at -278 - 178 - 200 =
    // -656, and its background is 40 + 0 + 50 = 90 because it has no portraits.
    harness.Check(h(backs[0]) == 60 + 128 && y(sections[1]) == 10 - 188 - 100 && h(backs[1]) == 50 + 128 + 100 &&
                      y(sections[2]) == -278 - 178 - 200 && h(backs[2]) == 40 + 0 + 50,
                  "the sections' places and backgrounds");

    // At exactly her first open quality Ada's portrait opens on the next
    // opening.
    ada->UpdateByData(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 100, FighterQuality::GREEN));
    // The same owner is set again on purpose. Update returns early while the flag is down, so
    // without this call the changed quality would not reach the portraits.
    panel->set_RoleHeadOwner(heads);
    harness.RunFrames(1);
    // Ada's reused item has to lose its lock and black tint and gain the touch hook, while Bo's
    // beside it stays as it was.
    harness.Check(Items(panel->heroHeadList) == "1081000011 tap;1081000012 locked black;",
                  Items(panel->heroHeadList).c_str());
    return harness.Finish();
}

GameObject* NewLabel(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// The object must carry a label; the text is read from the label itself, as set by the controller
// under test.
std::string TextOf(GameObject* go) { return go->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8(); }

// The name is reported even for a hidden sprite, because a controller may hide a digit without
// clearing its name. A sprite that has no name yet gives an empty string after the optional
// "hidden ".
std::string Sprite(GameObject* go)
{
    System::String* name = go->GetComponent<UISprite>()->get_spriteName();
    return (go->get_activeSelf() ? "" : "hidden ") + (name != nullptr ? name->ToUTF8() : std::string());
}

// Twelve levels, level 1 with five rights, level 12 with three: VIP 0
// browses level 1, VIP 12 level 12 with two digits; a button's touch
// browses its level. The screen's text names the next level below 15.
int RunVIP()
{
    using vask::zuv::player::VIPInfoController;
    using vask::zuv::player::VIPLevelItemController;
    using vask::zuv::player::VIPOwner;
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    // The owner's level is left untouched for now, which is the VIP 0 case of the first check.
    auto* vip = world.host.Register(Kelto::New<VIPOwner>());
    for (int32_t level = 1; level <= 12; ++level)
    {
        auto* row = Kelto::New<vask::zuv::player::VIPLevelModel>();
        row->Level = level;
        row->Desc = Kelto::Str("desc " + std::to_string(level));
        row->RightDescList = Kelto::New<vask::zuv::player::VIPLevelModel::Texts>();
        // Level 12 has fewer rights than the rest, so going to it from another level shows whether
        // surplus lines are hidden.
        for (int32_t j = 0; j < (level == 12 ? 3 : 5); ++j)
            row->RightDescList->Add(Kelto::Str("right " + std::to_string(j)));
        vip->AddVipLevelModel(row);
    }

    GameObject* root = NewObject("Page");
    // The page stays inactive until its fields are wired, so it cannot start working on half-set
    // references. The VIP screen, the level-up box and the settings below are built the same way.
    root->SetActive(false);
    auto* page = root->AddComponent<VIPInfoController>();
    page->levelIcon = NewSprite("L", root);
    page->levelIcon1 = NewSprite("L1", root);
    page->vipInfoLabel = NewLabel("Desc", root);
    page->vipInfoGrid = NewObject("Rights", root);
    page->vipInfoGrid->AddComponent<vask::widgets::UIGrid>();
    // The right line and the level button are templates too: one object each is made here, and the
    // page's lists hold as many as the rows need.
    page->vipInfoItem = NewObject("Right", page->vipInfoGrid);
    page->vipInfoItem->AddComponent<vask::zuv::player::VIPRightInfoController>()->infoLabel =
        NewLabel("Text", page->vipInfoItem);
    page->vipGrid = NewObject("Levels", root);
    page->vipGrid->AddComponent<vask::widgets::UIGrid>();
    page->vipItem = NewObject("Level", page->vipGrid);
    auto* button = page->vipItem->AddComponent<VIPLevelItemController>();
    button->numIcon = NewSprite("N", page->vipItem);
    button->numIcon1 = NewSprite("N1", page->vipItem);
    button->selectIcon = NewObject("Mark", page->vipItem);

    // Packs the page into one string: both digit sprites, the x position of the first, the
    // description, a + or - for each right line kept in the list, and the numbers of the marked
    // buttons. It captures by reference and so reads the page anew at each call.
    auto browsed = [&]() {
        std::string out = Sprite(page->levelIcon) + "|" + Sprite(page->levelIcon1) + " at " +
                          std::to_string(static_cast<int>(page->levelIcon->get_transform()->get_localPosition().x)) +
                          " " + TextOf(page->vipInfoLabel) + ";";
        for (int32_t j = 0; j < page->vipRightItemList->get_Count(); ++j)
            out += page->vipRightItemList->get_Item(j)->get_activeSelf() ? "+" : "-";
        out += " marks";
        for (int32_t i = 0; i < page->vipItemList->get_Count(); ++i)
            if (page->vipItemList->get_Item(i)->GetComponent<VIPLevelItemController>()->selectIcon->get_activeSelf())
                out += " " + std::to_string(i + 1);
        return out;
    };
    const std::string p = LudraLiterals::kVIPPageDigitPrefix;
    root->SetActive(true);
    harness.RunFrames(2);
    harness.Check(page->vipItemList->get_Count() == 12, "a button a level");
    // VIP 0 has no row of its own, so level 1 is browsed. One digit shows at x -40; the second
    // sprite is hidden and has never been given a name.
    harness.Check(browsed() == p + "1|hidden  at -40 desc 1;+++++ marks 1", browsed().c_str());

    // The level is written straight to the owner, so the page is switched off and on again to take
    // it up.
    vip->Level = 12;
    root->SetActive(false);
    root->SetActive(true);
    harness.RunFrames(2);
    // With two digits the first moves left to x -50. The five line objects from level 1 are still
    // in the list, and the two that level 12 does not need are hidden.
    harness.Check(browsed() == p + "1|" + p + "2 at -50 desc 12;+++-- marks 12", browsed().c_str());

    // Item 4 is the button of level 5. Its handler is called directly, without a simulated touch.
    page->vipItemList->get_Item(4)->GetComponent<VIPLevelItemController>()->OnClick();
    harness.RunFrames(2);
    // The second digit is hidden again but keeps the name it had for level 12, hence "hidden"
    // followed by the 2. All five lines are back, and the mark has moved from 12 to 5.
    harness.Check(browsed() == p + "5|hidden " + p + "2 at -40 desc 5;+++++ marks 5", browsed().c_str());

    // The screen: VIP 14 needs the rest of its experience for 15; 15 is the top.
    GameObject* screenRoot = NewObject("Screen");
    screenRoot->SetActive(false);
    auto* screen = screenRoot->AddComponent<vask::zuv::player::VIPUIController>();
    screen->levelIcon = NewSprite("D", screenRoot);
    screen->levelIcon1 = NewSprite("D1", screenRoot);
    screen->expLabel = NewLabel("Exp", screenRoot);
    screen->infoLabel = NewLabel("Info", screenRoot);
    // 30 of 100 leaves 70 points, the number looked for in the information text.
    vip->Level = 14;
    vip->Exp = 30;
    vip->MaxExp = 100;
    screenRoot->SetActive(true);
    harness.RunFrames(1);
    const std::string info = TextOf(screen->infoLabel);
    // Unlike the page, the screen names its digit sprites without a prefix.
    harness.Check(Sprite(screen->levelIcon) == "1" && Sprite(screen->levelIcon1) == "4", "the digits alone");
    harness.Check(TextOf(screen->expLabel) == std::string("30") + LudraLiterals::kBoxCountSeparator + "100",
                  TextOf(screen->expLabel).c_str());
    // The text is searched for its two variable parts rather than compared whole, so its other
    // wording may change without breaking the scenario.
    harness.Check(info.find("70") != std::string::npos &&
                      info.find(std::string(LudraLiterals::kVIPNextLevelText) + "15") != std::string::npos,
                  info.c_str());
    vip->Level = 15;
    // The screen stays active this time: the owner's change event has to refresh it, in contrast
    // to the page above, which was reopened.
    vask::zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onVIPOwnerChanged->Trigger(vip, nullptr);
    harness.RunFrames(1);
    harness.Check(TextOf(screen->infoLabel).find(LudraLiterals::kVIPTopLevelText) != std::string::npos,
                  TextOf(screen->infoLabel).c_str());

    // The level-up box: the browsed level's number and a line a right; it
    // closes as pop-up box 1, as which the handler asks for a loaded one.
    using vask::zuv::player::VIPLevelUpgradeBoxController;
    GameObject* boxRoot = NewObject("VIPBox");
    boxRoot->SetActive(false);
    auto* box = boxRoot->AddComponent<VIPLevelUpgradeBoxController>();
    box->levelIcon = NewSprite("Level", boxRoot);
    box->table = NewObject("Rights", boxRoot);
    box->table->AddComponent<vask::widgets::UITable>();
    box->rightItem = NewObject("Right", box->table);
    box->rightItem->AddComponent<vask::zuv::player::VIPRightInfoController>()->infoLabel = NewLabel("Text", box->rightItem);
    // The owner's level is 15 by now, and the rows end at 12. The box must follow the selected
    // level instead, and the selection is made before the box is activated so that it is there at
    // opening.
    vip->set_SelectedVIPLevel(12);
    boxRoot->SetActive(true);
    harness.RunFrames(1);
    std::string lines;
    // Hidden items are not skipped here, so the list itself must hold exactly the three rights of
    // level 12.
    for (int32_t i = 0; i < box->vipRightItemList->get_Count(); ++i)
        lines += TextOf(box->vipRightItemList->get_Item(i)->GetComponent<vask::zuv::player::VIPRightInfoController>()->infoLabel) + ";";
    // The whole number is one sprite name, prefix and "12", where the page uses one sprite per
    // digit.
    harness.Check(Sprite(box->levelIcon) == std::string(LudraLiterals::kVIPButtonDigitPrefix) + "12" &&
                      lines == "right 0;right 1;right 2;",
                  lines.c_str());
    // Requests to open are recorded as the positive id and requests to close as the negative one,
    // so a single comparison checks both and their order.
    std::vector<int32_t> boxes;
    auto* main = vask::zuv::MainEventsEx::GetMainEvents(nullptr);
    main->onRequestPopBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>::Handler::FromLambda(
        [&boxes](auto* info) { boxes.push_back(info->Args->get_ID()); }));
    main->onRequestPopBoxClose->Add(vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>::Handler::FromLambda(
        [&boxes](auto* info) { boxes.push_back(-info->Args->get_ID()); }));
    Kelto::New<vask::zuv::player::PlayerEventHandler>()->LoadBoxCallback(boxRoot);
    box->CloseBtnClickHandler(nullptr);
    harness.Check(boxes == std::vector<int32_t>({1, -1}), "asked for and closed as pop-up box 1");
    // The handlers write to the local vector by reference, so they are taken off the events before
    // it goes out of scope.
    main->onRequestPopBoxOpen->RemoveAll();
    main->onRequestPopBoxClose->RemoveAll();
    return harness.Finish();
}

// The loaded level-up box takes the two levels by its data message and is
// asked for as pop-up box 100.
int RunUpgradeBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    Kelto::Handle<GameObject> box(NewObject("Box"));
    std::vector<std::string> asked;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>::Handler::FromLambda(
            [&asked, &box](vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>::Info* info) {
                // The suffix is added when the request carries this very object, so "100 box"
                // checks the id and the box at once.
                asked.push_back(std::to_string(info->Args->get_ID()) + (info->Args->get_Box() == box.Get() ? " box" : ""));
            }));
    // The recorder has to be on the box before the callback runs, since the callback is what
    // delivers the levels.
    auto* recorder = box->AddComponent<playerscreen::BoxRecorder>();
    Kelto::Ref<vask::zuv::player::PlayerEventHandler> handler = Kelto::New<vask::zuv::player::PlayerEventHandler>();
    // Two different levels, so that a swap of old and new would be noticed.
    handler->LoadUpgradeBoxCallback(box.Get(), vask::zuv::player::PlayerUpgradedArgs::Create(30, 31));
    // A missing message or one of another type ends as null here, which the next check reports
    // before the levels are read.
    auto* levels = Kelto::Cast<vask::zuv::player::PlayerUpgradedArgs>(recorder->received.Get());
    harness.Check(levels != nullptr && levels->get_OldLevel() == 30 && levels->get_NewLevel() == 31,
                  "the box holds the old and the new level");
    // Comparing with a list of one entry also fails on a second request for the same box.
    harness.Check(asked == std::vector<std::string>{"100 box"}, "pop-up box 100, once");
    return harness.Finish();
}

// A new account's switches: music and sound on, reminders on, so at 15:00
// the device's schedule holds the 18:30 reminder of the day (12:00 has
// passed), daily, with badge 1; a tap on the shown button flips its pair and
// stores the choice, and the reminders switched off leave nothing scheduled
// and the badge cleared.
int RunSettings()
{
    using vask::zuv::player::PlayerSysSetType;
    using vask::zuv::player::ZuvPlayerSysSetTypes;
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    // The store begins with nothing in it, so every switch falls back to its default, as for an
    // account that has never opened the settings.
    Kelto::Handle<vask::zuv::testing::MemoryLocalStore> store(Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    vask::zuv::Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("acc1"), store.Get());
    // The fixed clock and the schedule must both be in place before the stored states are applied,
    // because that step is what plans the reminders.
    vask::zuv::basal::ZuvLudraUtil::SetNotifications(Kelto::New<playerscreen::AtThree>());
    vask::zuv::Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(Kelto::Str(""));
    // One time lies before the fixed 15:00 and one after it, so the schedule covers both the
    // passed and the coming case.
    vask::zuv::Zuv::valueProperties->SetText(
        Kelto::Str(LudraLiterals::kEnergyReminderScheduleKey),
        Kelto::Str(R"({"Items": [{"Time": "12:00", "Msg": "noon"}, {"Time": "18:30", "Msg": "evening"}]})"));
    ZuvPlayerSysSetTypes::ApplyStoredStates();
    // The device counts seconds from its reference date in UTC. The local 18:30 is therefore
    // turned to UTC, the reference ticks are subtracted, and the rest is divided by 1e7, as a tick
    // is 100 nanoseconds.
    const double evening = static_cast<double>(System::DateTime::Create(2026, 12, 18, 18, 30, 0, 0, System::DateTimeKind::Local)
                                                   .ToUniversalTime()
                                                   .get_Ticks() -
                                               LudraEngine::iOS::LocalNotification::m_NSReferenceDateTicks) /
                           1e7;
    const std::vector<ScreenHarness::DeviceNotification> scheduled = harness.ScheduledNotifications();
    harness.Check(scheduled.size() == 1, "one reminder left today");
    // The entry is read only if it exists; after a failed count the scenario goes on without
    // touching an empty list.
    if (scheduled.size() == 1)
        harness.Check(scheduled[0].alert == "evening" && scheduled[0].fireDate == evening &&
                          scheduled[0].repeatInterval == 16 && scheduled[0].repeatCalendar == "chinese" &&
                          scheduled[0].badge == 1 && !scheduled[0].sound.empty(),
                      "18:30 today, daily, badge 1, the default sound");

    GameObject* root = NewObject("Settings");
    root->SetActive(false);
    auto* panel = root->AddComponent<vask::zuv::player::PlayerSysSetPanelController>();
    panel->closeBtn = NewObject("Close", root);
    panel->musicOpenBtn = NewObject("MusicOn", root);
    panel->musicCloseBtn = NewObject("MusicOff", root);
    panel->uiEffectAudioOpenBtn = NewObject("SoundOn", root);
    panel->uiEffectAudioCloseBtn = NewObject("SoundOff", root);
    GameObject* rowObject = NewObject("Reminders", root);
    auto* row = rowObject->AddComponent<vask::zuv::player::PlayerSysSetItemController>();
    // This value ties the generic row to the reminder setting. It is set while the root is
    // inactive, so the row knows its setting once it starts.
    row->sysSetType = PlayerSysSetType::PUSH_ENERGY;
    row->openBtn = NewObject("On", rowObject);
    row->closeBtn = NewObject("Off", rowObject);
    root->SetActive(true);
    harness.RunFrames(1);
    // Gives "open" or "close" for a proper pair, "openclose" if both buttons show and nothing if
    // neither does, so the comparisons below also prove that exactly one is visible.
    auto shown = [](GameObject* open, GameObject* close) {
        return std::string(open->get_activeSelf() ? "open" : "") + (close->get_activeSelf() ? "close" : "");
    };
    // Reads the store under the setting's own key, as the text "True" or "False".
    auto stored = [](PlayerSysSetType type) {
        return vask::zuv::Zuv::LocalData->GetString(ZuvPlayerSysSetTypes::GetLocalDataKey(type), Kelto::Str(""))->ToUTF8();
    };
    harness.Check(shown(panel->musicOpenBtn, panel->musicCloseBtn) == "open" &&
                      shown(panel->uiEffectAudioOpenBtn, panel->uiEffectAudioCloseBtn) == "open" &&
                      shown(row->openBtn, row->closeBtn) == "open",
                  "a new account: sound on, reminders on");

    // Without a badge set beforehand, the check for 0 at the end could pass though nobody had
    // cleared it.
    harness.SetBadgeNumber(1);  // as a delivered reminder leaves it
    // The listener's delegate is invoked directly with the button as its argument, so no screen
    // position or camera is involved.
    vask::widgets::UIEventListener::Get(panel->musicOpenBtn)->onClick->Invoke(panel->musicOpenBtn);
    vask::widgets::UIEventListener::Get(row->openBtn)->onClick->Invoke(row->openBtn);
    // The two settings are stored in opposite senses: "True" under MUTE_MUSIC means the music is
    // off, while the reminders switched off are "False" under PUSH_ENERGY.
    harness.Check(shown(panel->musicOpenBtn, panel->musicCloseBtn) == "close" && stored(PlayerSysSetType::MUTE_MUSIC) == "True",
                  "the music muted and stored");
    // Music and sound have separate pairs in the same panel, so a tap on one must not flip the
    // other.
    harness.Check(shown(panel->uiEffectAudioOpenBtn, panel->uiEffectAudioCloseBtn) == "open", "the sound untouched");
    harness.Check(shown(row->openBtn, row->closeBtn) == "close" && stored(PlayerSysSetType::PUSH_ENERGY) == "False",
                  "the reminders off and stored");
    harness.Check(harness.ScheduledNotifications().empty() && harness.BadgeNumber() == 0,
                  "nothing scheduled, the badge cleared");
    // LocalData is static; it is reset before the harness finishes so that it does not go on
    // referring to this scenario's store.
    vask::zuv::Zuv::LocalData = nullptr;
    return harness.Finish();
}
}  // namespace

// The scenario runs in a child process, and the threadsafe style starts the test program afresh
// for it. Static state such as Zuv::LocalData and the event hooks therefore cannot leak from one
// test into another. The test passes when the harness's result, handed to std::exit, is 0.
TEST(PlayerSysSetPanelController, ANewAccountShowsSoundAndRemindersOnAndATapFlipsThePair)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSettings()), ::testing::ExitedWithCode(0), "");
}

// Runs in a child process of its own, so its handler on the shared main events ends with that
// process.
TEST(PlayerEventHandler, TheLevelUpBoxTakesTheOldAndNewLevelAndOpensAsPopUp100)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunUpgradeBox()), ::testing::ExitedWithCode(0), "");
}

// Covers more than its name says: the same run goes on to the VIP screen's text and the level-up
// box, which rely on the rows and the owner built for the page.
TEST(VIPInfoController, VIPZeroBrowsesLevelOneAndTwelveBrowsesTwelveWithTwoDigits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunVIP()), ::testing::ExitedWithCode(0), "");
}

// The layout and the later opening of Ada's portrait are checked in this same run.
TEST(PlayerSelectHeadPanelController, AGeneralBelowItsFirstOpenQualityIsBlackLockedAndIgnoresTouches)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSelectHead()), ::testing::ExitedWithCode(0), "");
}
