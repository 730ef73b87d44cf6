// The city's header and counters on the player's own frames, over the
// fighters' test world: the level digits and their place, the VIP badge, the
// name as text, the power digits; the energy counter's maximum; a portrait
// open and locked; and the header over the fake game server, showing a
// login's game data and a rename through the change-name box. Each scenario
// in a player of its own.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/dto/GameDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/main/entry/GameDataProcessor.h"
#include "vask/zuv/manor/header/RoleInfoUIController.h"
#include "vask/zuv/manor/header/ZuvManorHeaderLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerConfig.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/role/PlayerChangedNamePanelController.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"
#include "vask/zuv/util/LocalData.h"

// Checks the city's header, the resource counters and the player portrait on hand-built objects by
// reading their sprites and labels. Each Run function starts a harness through Launch, makes a
// FighterWorld, changes the player's data, runs a frame where drawing has to catch up, and returns
// harness.Finish() as the child process's exit code. The first three scenarios write the data
// directly, while RunEndToEnd gets it from a fake server session whose host borrows the world's
// registry and owners. NameOf, LevelShown and PowerShows turn sprites into short strings that
// serve both the checks and their messages.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "HeaderNeverLoadedRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "HeaderEndToEndIdentity")
KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "HeaderMemoryStore")
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "HeaderIconPictures")

namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::widgets::UISprite;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kLord;

// Covers every behaviour that the builders and scenarios below add, and UIEventListener, which
// none of them adds itself. A scenario that adds another behaviour type needs it listed here.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<vask::zuv::player::PlayerHeadController>();
    Kelto::ClassOf<vask::zuv::manor::RoleInfoUIController>();
    Kelto::ClassOf<vask::zuv::manor::ResourceItemController>();
    Kelto::ClassOf<vask::zuv::role::PlayerChangedNamePanelController>();
}

ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    return ScreenHarness::Start(options);
}

GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

UISprite* NewSprite(const char* name, GameObject* parent)
{
    return NewObject(name, parent)->AddComponent<UISprite>();
}

// The controller's fields take game objects, so the two sprites are handed over through
// get_gameObject(). The lock has no sprite because only its active flag is checked.
vask::zuv::player::PlayerHeadController* NewPortrait(GameObject* parent)
{
    GameObject* go = NewObject("Head", parent);
    auto* portrait = go->AddComponent<vask::zuv::player::PlayerHeadController>();
    portrait->bg = NewSprite("Frame", go)->get_gameObject();
    portrait->lockImg = NewObject("Lock", go);
    portrait->icon = NewSprite("Icon", go)->get_gameObject();
    return portrait;
}

// A switched-off sprite reads as "hidden " followed by its name, and a sprite without a name as
// the empty text. Only the object's own flag counts, so a sprite under an inactive parent still
// reads as shown.
std::string NameOf(UISprite* sprite)
{
    System::String* name = sprite->get_spriteName();
    return (sprite->get_gameObject()->get_activeSelf() ? "" : "hidden ") + (name != nullptr ? name->ToUTF8() : "");
}

std::string NameOf(GameObject* go) { return NameOf(go->GetComponent<UISprite>()); }

// A header as the city's interface prefab lays it out, enabled.
struct Header
{
    vask::zuv::manor::RoleInfoUIController* header;
    vask::zuv::player::PlayerHeadController* portrait;
    GameObject* level;
};

// The root stays inactive until all fields are set, so the controller is first enabled with its
// references complete. An active root would let it start on null fields.
Header NewHeader()
{
    GameObject* root = NewObject("Header");
    root->SetActive(false);
    auto* header = root->AddComponent<vask::zuv::manor::RoleInfoUIController>();
    header->bg = NewSprite("Bg", root)->get_gameObject();
    header->vipIcon = NewSprite("Vip", root)->get_gameObject();
    header->vipNumIcon = NewSprite("VipNum", root)->get_gameObject();
    header->nameLabel = NewObject("Name", root);
    header->nameLabel->AddComponent<vask::widgets::UILabel>();
    vask::zuv::player::PlayerHeadController* portrait = NewPortrait(root);
    header->playerHeadIcon = portrait->get_gameObject();
    GameObject* level = NewObject("Level", root);
    // The y of 12 and the z of 3 are there to be found unchanged: the header may move the
    // container along x only, and RunHeader checks all three.
    level->get_transform()->set_localPosition(LudraEngine::Vector3(0, 12, 3));
    header->levelContainer = level->get_transform();
    header->levelIcon1 = NewSprite("L1", level);
    header->levelIcon2 = NewSprite("L2", level);
    header->levelIcon3 = NewSprite("L3", level);
    header->powerGrid = NewObject("Power", root)->AddComponent<vask::widgets::UIGrid>();
    header->powerNum = NewSprite("Digit", root)->get_gameObject();
    header->powerNum->SetActive(false);
    root->SetActive(true);
    return {header, portrait, level};
}

// The level's digits shown, "|" between the three sprites, a hidden one as
// "hidden ".
std::string LevelShown(vask::zuv::manor::RoleInfoUIController* header)
{
    const std::string lp = LudraLiterals::kHeaderLevelDigitPrefix;
    std::string digits;
    for (UISprite* sprite : {header->levelIcon1.Get(), header->levelIcon2.Get(), header->levelIcon3.Get()})
    {
        std::string shown = NameOf(sprite);
        const size_t at = shown.find(lp);
        // A shown sprite adds what follows the prefix in its name, and a hidden one adds only the
        // marker, since it may still carry an old digit. Level 12 gives "1|2|hidden ".
        digits += (digits.empty() ? "" : "|") +
                  (shown.rfind("hidden ", 0) == 0 ? std::string("hidden ") : shown.substr(at + lp.size()));
    }
    return digits;
}

// The power's digit sprites against the digits of the number.
bool PowerShows(vask::zuv::manor::RoleInfoUIController* header, int32_t power)
{
    // For 4321 the list must hold exactly four shown sprites, prefix plus 4, 3, 2 and 1 in that
    // order. A digit left over from a longer number fails the comparison even when it is switched
    // off, because NameOf then adds its "hidden " marker.
    std::string shown, expected;
    for (int32_t i = 0; i < header->powerNumList->get_Count(); ++i)
        shown += NameOf(header->powerNumList->get_Item(i)) + ";";
    for (char digit : std::to_string(power))
        expected += std::string(LudraLiterals::kHeaderPowerDigitPrefix) + digit + ";";
    return shown == expected;
}

std::string TextOf(GameObject* label) { return label->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8(); }

// Level 7, 12 and 123 with VIP 0 and 5: the digits, the container's place,
// the badge; the name with markup as text; the power's digits.
int RunHeader()
{
    ScreenHarness& harness = Launch();
    FighterWorld world;
    auto* self = world.host.Register(Kelto::New<vask::zuv::player::Player>());
    auto* vip = world.host.Register(Kelto::New<vask::zuv::player::VIPOwner>());
    self->set_Name(Kelto::Str("[ff0000]Ann"));
    self->Head = 1081000002;
    // The player, the VIP owner and the lord are all in place before NewHeader enables the header,
    // which may read them from that moment on.
    world.Own(FighterWorld::Message(kLord, FighterType::LORD, 7, 1234));
    const auto [header, portrait, level] = NewHeader();

    struct Step
    {
        int32_t level;
        int32_t vip;
        const char* digits;
        float x;
        // The part of the badge's name after the VIP prefix. VIP 0 has its own picture ending in 0
        // and no number beside it; a higher level uses the bare prefix and puts the level in the
        // number sprite, as 5 does in the second step.
        const char* badge;
        const char* number;
    };
    const std::string vp = L::kHeaderVIPPrefix;
    // The steps add one digit at a time, and the container moves left with each: -95 for one
    // digit, -100 for two, -110 for three. One header runs through all of them, so sprites hidden
    // in the first step must come back later.
    const Step steps[] = {
        {7, 0, "7|hidden |hidden ", -95, "0", "hidden"},
        {12, 5, "1|2|hidden ", -100, "", "5"},
        {123, 12, "1|2|3", -110, "", "12"},
    };
    for (const Step& step : steps)
    {
        world.roster->UpdateFighter(FighterWorld::Message(kLord, FighterType::LORD, step.level, 1234));
        vip->Level = step.vip;
        // The lord's level and the VIP level are written to their owners first, then the event is
        // raised by hand and a frame is run. Reading the sprites any earlier could find the
        // previous step's picture.
        vask::zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onChangedRoleDomain->Trigger(nullptr, nullptr);
        harness.RunFrames(1);
        const std::string digits = LevelShown(header);
        const LudraEngine::Vector3 place = level->get_transform()->get_localPosition();
        const std::string what = "level " + std::to_string(step.level) + ": " + digits;
        harness.Check(digits == step.digits, what.c_str());
        harness.Check(place.x == step.x && place.y == 12 && place.z == 3, "the container's x by the digit count");
        harness.Check(NameOf(header->vipIcon.Get()) == vp + step.badge, NameOf(header->vipIcon.Get()).c_str());
        const std::string number = NameOf(header->vipNumIcon.Get());
        // For "hidden" only the start of the string is tested, as the name left on a switched-off
        // sprite does not matter. Otherwise the sprite must be shown and its name must match in
        // full.
        harness.Check(std::string(step.number) == "hidden" ? number.rfind("hidden ", 0) == 0 : number == vp + step.number,
                      number.c_str());
    }
    const std::string name = TextOf(header->nameLabel);
    // The exact form of the escaping is left open: the text must differ from the raw name, whose
    // [ff0000] a label would read as a colour, and must still contain Ann.
    harness.Check(name != "[ff0000]Ann" && name.find("Ann") != std::string::npos, ("escaped: " + name).c_str());
    harness.Check(portrait->get_ItemID() == 1081000002 && !portrait->lockImg->get_activeSelf(), "the chosen head, open");

    // The expected number is asked of the roster, not written down as 1234, so the check does not
    // depend on how the roster adds up its fighters' power.
    harness.Check(PowerShows(header, world.roster->get_Powers()), "the power's digits");
    return harness.Finish();
}

// The energy counter shows current/maximum, the coin counter its number;
// an event for another resource leaves a counter as it is.
int RunCounters()
{
    ScreenHarness& harness = Launch();
    FighterWorld world;
    world.SetResource(ResourcesType::ENERGY, 30);
    world.SetResource(ResourcesType::COIN, 500);
    // The maximum is set before the counters exist, so that their first drawing already has it.
    world.resources->GetResourceByType(ResourcesType::ENERGY)->set_MaxNumber(120);
    auto counter = [](ResourcesType type) {
        GameObject* go = NewObject("Counter");
        go->SetActive(false);
        auto* item = go->AddComponent<vask::zuv::manor::ResourceItemController>();
        // The type must be set while the object is still inactive, because it decides which
        // resource the counter shows once enabled.
        item->type = type;
        item->numText = NewObject("Num", go);
        item->numText->AddComponent<vask::widgets::UILabel>();
        go->SetActive(true);
        return item;
    };
    auto textOf = [](vask::zuv::manor::ResourceItemController* item) {
        return item->numText->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
    };
    auto* energy = counter(ResourcesType::ENERGY);
    auto* coin = counter(ResourcesType::COIN);
    harness.RunFrames(1);
    harness.Check(textOf(energy) == std::string("30") + L::kBoxCountSeparator + "120", textOf(energy).c_str());
    harness.Check(textOf(coin) == "500", textOf(coin).c_str());

    // Energy becomes 31 in the model without a redraw, then coins change through ChangeResource,
    // 500 + 5 = 505. Had the energy counter reacted to the coin's event, it would have picked up
    // the 31; the 30 still on show proves that it did not.
    world.resources->GetResourceByType(ResourcesType::ENERGY)->set_Number(31);
    world.resources->ChangeResource(ResourcesType::COIN, 5);
    harness.RunFrames(1);
    harness.Check(textOf(coin) == "505" && textOf(energy) == std::string("30") + L::kBoxCountSeparator + "120",
                  "a coin change redraws the coin counter alone");
    return harness.Finish();
}

// Locked: the locked frame, the mark shown, a black icon; open: the reverse.
// The icon is the icon manager's picture of the portrait; a portrait the
// item registry lacks keeps the picture it had.
int RunPortrait()
{
    ScreenHarness& harness = Launch();
    FighterWorld world;
    vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    vask::zuv::player::PlayerHeadController* portrait = NewPortrait(NewObject("List"));
    auto* icon = portrait->icon->GetComponent<UISprite>();
    // Locked comes first and open second on the same portrait, so the second call has to take back
    // the frame, the mark and the black colour of the first.
    portrait->SetIcon(1013000001, false);
    const LudraEngine::Color black = icon->get_color();
    harness.Check(NameOf(portrait->bg.Get()) == L::kHeadFrameLockedSprite && portrait->lockImg->get_activeSelf() &&
                      black.r == 0 && black.g == 0 && black.b == 0 && portrait->get_ItemID() == 1013000001 &&
                      NameOf(icon) == "Picture1013000001",
                  "locked: its frame, the mark, a black silhouette of its picture");
    portrait->SetIcon(1013000002, true);
    const LudraEngine::Color white = icon->get_color();
    harness.Check(NameOf(portrait->bg.Get()) == L::kHeadFrameOpenSprite && !portrait->lockImg->get_activeSelf() &&
                      white.r == 1 && white.g == 1 && white.b == 1 && portrait->get_ItemID() == 1013000002 &&
                      NameOf(icon) == "Picture1013000002",
                  "open: its frame, no mark, the picture in its own colours");
    // The portrait takes the new ID even though no picture is found for it: it reports 1013009999
    // while the sprite still shows that of 1013000002. The ID alone therefore does not tell which
    // picture is visible.
    portrait->SetIcon(1013009999, true);
    harness.Check(NameOf(icon) == "Picture1013000002" && portrait->get_ItemID() == 1013009999,
                  "an unknown portrait keeps the picture");
    // The icon manager is a static of Zuv and would outlast this scenario's world, so it is
    // cleared before the harness finishes.
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}

// Log in against the fake game server and load the game as the loading
// screen does: the header shows the game data's lord level 31, VIP 5, power
// 4321 and, as no portrait was chosen, the man's first built-in one. The
// change-name box then asks for the price (100 coins) and renames the
// player with the drawn name; the reply's name and portrait reach the header
// and the box closes. A second game data raises the held lord: a level-up
// from 31 to 32 that the header shows.
int RunEndToEnd()
{
    namespace zuv = vask::zuv;
    using zuv::role::PlayerChangedNamePanelController;
    ScreenHarness& harness = Launch();
    FighterWorld world;
    // The portraits' table is loaded before their owner is made, and the owner is registered with
    // the session's host below. The built-in portrait that the header falls back to is looked up
    // there.
    world.Load<zuv::player::HeadModel>(L::kHeadTableName);
    auto* heads = Kelto::New<zuv::player::RoleHeadOwner>();
    zuv::testing::FakeGameSession session("player-header.txt");
    harness.Check(session.Listening(), session.game.Error().c_str());
    // The session's host is the domains' host from here: the fighters' world
    // lends it its registry and owners.
    auto& host = session.ctx.host;
    host.Register(world.registry);
    host.Register(world.goods);
    host.Register(world.resources);
    host.Register(world.roster);
    host.Register(heads);
    auto* self = host.Register(Kelto::New<zuv::player::Player>());
    auto* vip = host.Register(Kelto::New<zuv::player::VIPOwner>());
    // A static as well, backed by a store in memory, so nothing the player's settings write here
    // reaches the disk. It is set back to null at the end.
    zuv::Zuv::LocalData = Kelto::New<zuv::util::LocalData>(Kelto::Str("u1"), Kelto::New<zuv::testing::MemoryLocalStore>());
    // With one last name and one first name in the tables, the draw has a single outcome, KaLo,
    // which makes the random name predictable for the checks below.
    host.AddTable(L::kRoleLastNameTableName, R"({"ModelList": [{"LastName": "Ka"}]})");
    host.AddTable(L::kRoleFirstNameTableName, R"({"ModelList": [{"Firstname": "Lo", "Gender": 1}]})");
    // The provider's lists are static: they are emptied first and then filled from the two tables,
    // which therefore have to be added before this point.
    zuv::role::RoleNameProvider::Clear();
    zuv::role::RoleNameProvider::ProcessLastName();
    zuv::role::RoleNameProvider::ProcessFristname();
    // The limit has to be set before ConfigSOHandler runs. KaLo has four characters and fits
    // within 6.
    session.ctx.SetProperty(L::kRoleNameMaxLengthKey, "6");
    Kelto::New<zuv::player::PlayerConfig>()->ConfigSOHandler();

    harness.Check(session.LogIn(), session.Faults().c_str());
    // The game data asked for and applied as the loading does.
    auto loadGame = [&] {
        // The reply's callback writes to this local by reference, which works because RunUntil
        // waits for it inside the same call. A result that is not a CResult becomes null in the
        // cast, so the condition stays false and the check fails.
        Kelto::Handle<zuv::basal::CResult> applied;
        session.Service<zuv::server::PlayerService>()->LoadGame(
            zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](zuv::basal::ZuvResponse* reply) {
                applied = Kelto::Handle<zuv::basal::CResult>(dynamic_cast<zuv::basal::CResult*>(
                    zuv::main::GameDataProcessor::Ins()->Process(reply->GetDTO<dto::GameDTO>())));
            }));
        harness.Check(session.RunUntil([&] { return applied.Get() != nullptr && applied->get_IsSucceed(); }),
                      ("the game data applied: " + session.Faults()).c_str());
    };
    loadGame();

    // Built after the game data is applied, so its first drawing already has the level, VIP and
    // power, with no change event needed.
    const Header shown = NewHeader();
    harness.RunFrames(1);
    const std::string vp = L::kHeaderVIPPrefix;
    harness.Check(TextOf(shown.header->nameLabel).find("Ann") != std::string::npos, TextOf(shown.header->nameLabel).c_str());
    harness.Check(LevelShown(shown.header) == "3|1|hidden ", ("the lord's level: " + LevelShown(shown.header)).c_str());
    harness.Check(NameOf(shown.header->vipIcon.Get()) == vp && NameOf(shown.header->vipNumIcon.Get()) == vp + "5",
                  "the VIP badge and its 5");
    harness.Check(PowerShows(shown.header, 4321), "the roster's power");
    harness.Check(shown.portrait->get_ItemID() == 1081000001, "the man's first built-in portrait");

    PlayerChangedNamePanelController::Open(self);
    // The price arrives with a reply, and RenameCost is null until then. The box must not be
    // filled earlier, because its description shows the price.
    harness.Check(session.RunUntil([&] { return self->get_RenameCost() != nullptr; }),
                  ("the rename's price: " + session.Faults()).c_str());
    GameObject* root = NewObject("ChangeName");
    root->SetActive(false);
    auto* box = root->AddComponent<PlayerChangedNamePanelController>();
    box->cancelBtn = NewObject("Cancel", root);
    box->sureBtn = NewObject("Sure", root);
    box->randomBtn = NewObject("Random", root);
    box->changedNameDescLabel = NewObject("Desc", root);
    box->changedNameDescLabel->AddComponent<vask::widgets::UILabel>();
    box->inputLabel = NewObject("Input", root);
    box->inputLabel->AddComponent<vask::widgets::UILabel>();
    root->SetActive(true);
    // As the asset storage hands over the loaded box.
    std::vector<int32_t> boxes;
    auto* events = zuv::MainEventsEx::GetMainEvents(nullptr);
    events->onRequestPopBoxOpen->Add(zuv::MainEvents::E<zuv::RequestPopBoxOpenArgs*>::Handler::FromLambda(
        [&](auto* info) { boxes.push_back(info->Args->get_ID()); }));
    // Openings are recorded as the box's ID and closings as its negative, so the single list {1,
    // -1} proves the box, the number of requests and their order.
    events->onRequestPopBoxClose->Add(zuv::MainEvents::E<zuv::RequestPopBoxCloseArgs*>::Handler::FromLambda(
        [&](auto* info) { boxes.push_back(-info->Args->get_ID()); }));
    // Both handlers have to be in place before this call, since it asks for the box to be opened.
    PlayerChangedNamePanelController::LoadBoxCallback(root, self);
    harness.RunFrames(1);
    const std::string price = TextOf(box->changedNameDescLabel);
    harness.Check(price.find(std::string(L::kRoleRenameCostCaption) + "100Coin") != std::string::npos, price.c_str());
    // The box offers a drawn name without a click on the random button.
    harness.Check(TextOf(box->inputLabel) == "KaLo", TextOf(box->inputLabel).c_str());

    // The click is made by calling the handler directly. The name changes only when the server's
    // reply arrives, hence the wait, and the header gets one more frame to redraw.
    box->OnClickSureBtnHandler(box->sureBtn);
    harness.Check(session.RunUntil([&] { return self->get_Name()->ToUTF8() == "KaLo"; }),
                  ("the rename's reply: " + session.Faults()).c_str());
    harness.RunFrames(1);
    harness.Check(TextOf(shown.header->nameLabel).find("KaLo") != std::string::npos, TextOf(shown.header->nameLabel).c_str());
    // Before the rename the portrait was 1081000001, so the new ID can only come from the reply.
    harness.Check(shown.portrait->get_ItemID() == 1081000002, "the portrait the reply names");
    harness.Check(boxes == std::vector<int32_t>({1, -1}), "the box opened and closed as pop-up box 1");
    // The rename's reply must leave the rest alone: the level stays 31 and the VIP level 5.
    harness.Check(vip->Level == 5 && LevelShown(shown.header) == "3|1|hidden ", "level and VIP as they were");

    std::vector<int32_t> upgrades;
    // Added only now, so the first load of the game data is not recorded. Each event adds two
    // numbers, the old level and the new one, so exactly {31, 32} also proves that it was raised
    // once.
    zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onPlayerUpgraded->Add(
        zuv::player::PlayerEvents::E<zuv::player::PlayerUpgradedArgs*>::Handler::FromLambda([&](auto* info) {
            upgrades.push_back(info->Args->get_OldLevel());
            upgrades.push_back(info->Args->get_NewLevel());
        }));
    // The same request as before, now answered with the raised lord. The roster already holds him,
    // which is why this load counts as a rise and not as a new fighter.
    loadGame();
    harness.RunFrames(1);
    harness.Check(upgrades == std::vector<int32_t>({31, 32}), "the held lord's rise is a level-up from 31 to 32");
    // The header is the one built after the first load, so the new level and the power going from
    // 4321 to 4400 must reach it as updates.
    harness.Check(LevelShown(shown.header) == "3|2|hidden " && PowerShows(shown.header, 4400),
                  ("a second game data's level and power: " + LevelShown(shown.header)).c_str());
    harness.Check(session.Finished() && session.Faults().empty(), session.Faults().c_str());
    // The handlers refer to the local list of boxes, so they have to be gone before it is.
    // RemoveAll takes every handler off the two events, not just those added here.
    events->onRequestPopBoxOpen->RemoveAll();
    events->onRequestPopBoxClose->RemoveAll();
    zuv::role::RoleNameProvider::Clear();
    zuv::Zuv::LocalData = nullptr;
    return harness.Finish();
}
}  // namespace

TEST(RoleInfoUIController, LevelDigitsMoveTheContainerAndTheVIPBadgeShowsZeroOrTheLevel)
{
    // The threadsafe style runs the child from the program's start. With EXPECT_EXIT each scenario
    // gets its own process, so the statics one sets cannot reach the next.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunHeader()), ::testing::ExitedWithCode(0), "");
}

TEST(ResourceItemController, EnergyShowsItsMaximumAndOtherResourcesLeaveACounterAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCounters()), ::testing::ExitedWithCode(0), "");
}

TEST(PlayerHeadController, ALockedPortraitIsABlackSilhouetteWithTheMark)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPortrait()), ::testing::ExitedWithCode(0), "");
}

TEST(RoleInfoUIController, ShowsTheGameDataOfALoginAndARenameThroughTheChangeNameBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunEndToEnd()), ::testing::ExitedWithCode(0), "");
}
