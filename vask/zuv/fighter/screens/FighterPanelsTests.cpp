// The fighter screens' panels on the player's own frames over the fighters'
// test world: the attributes panel's colours and the rising gains, 16
// frames apart, with the icons' slots; the equipment box's one button
// (put-on, close, the right half) and the boxes' container; the level
// panel's bar (set at once the first time, then a
// level mark a level gained and only the newest fraction) and its goods by
// the fighter's kind; the promotion panel's dual button (one-key put-on
// leaving out what the level does not allow, the quality caption once every
// slot is filled, a tip when nothing can be worn) and its top star; the
// un-recruited item's two looks and its recruit. Each scenario in a player
// of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/EquipWearDTO.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"

namespace fighter_panels_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::AbilityContainerController;
using vask::zuv::fighter::EquipBoxController;
using vask::zuv::fighter::ExpGoodsItemController;
using vask::zuv::fighter::FighterAnimeConroller;
using vask::zuv::fighter::FighterEquipItemController;
using vask::zuv::fighter::PromoteContainerController;
using vask::zuv::fighter::UnCallFighterItemController;
using vask::zuv::fighter::UpgradeContainerController;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace fx = vask::zuv::testing::fighterfix;

// Passed to each scenario's harness as options.classes. It asks for the class of the widgets,
// controllers and fiber root that the builders below attach, so a scenario that adds a component
// of a new kind of its own should list it here too.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::zuv::common::UIEffectController>();
    Kelto::ClassOf<UpgradeContainerController>();
    Kelto::ClassOf<ExpGoodsItemController>();
    Kelto::ClassOf<PromoteContainerController>();
    Kelto::ClassOf<FighterEquipItemController>();
    Kelto::ClassOf<UnCallFighterItemController>();
    Kelto::ClassOf<AbilityContainerController>();
    Kelto::ClassOf<FighterAnimeConroller>();
    Kelto::ClassOf<EquipBoxController>();
    Kelto::ClassOf<vask::zuv::fighter::FighterBoxController>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<assettest::FiberRoot>();
}

// Makes a named object and hangs it under the parent's transform. A null parent leaves it without
// one, which is how the panel roots below are made.
GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Makes the object and attaches one T, but returns the object, because most panel fields hold a
// GameObject. Where a field holds the component itself, as starGrid and chipBar do, the caller
// goes on with GetComponent.
template <class T>
GameObject* NewWith(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<T>();
    return go;
}

// A label with no text reads as the empty string, so a check on it fails by comparison and not by
// following a null pointer.
std::string TextOf(GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The requests of the operation queued so far, oldest first.
std::vector<Kelto::Handle<ZuvRequest>> Sent(FeatureTestContext& ctx, int32_t handlerID)
{
    std::vector<Kelto::Handle<ZuvRequest>> out;
    // The queue is cast to its concrete list type without a check, so this has to follow the type
    // the server really uses. GetByIndex walks in ascending key order, which gives the oldest
    // first as long as the keys grow with each request. Nothing is taken out, so a second call in
    // a scenario counts the earlier requests again.
    auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, ZuvRequest*>*>(ctx.server.server->sendQueue);
    for (int32_t i = 0; i < queue->get_Count(); ++i)
        if (queue->GetByIndex(i)->get_HandlerID() == handlerID)
            out.emplace_back(queue->GetByIndex(i));
    return out;
}

// Builds the level panel by hand, with every object it needs as a child of one root. The fields
// are filled right after AddComponent and before any frame has run, so the panel's first frame
// finds them set.
UpgradeContainerController* NewLevelPanel()
{
    GameObject* root = NewObject("LevelPanel", nullptr);
    auto* panel = root->AddComponent<UpgradeContainerController>();
    // The first pair fixes the type of the whole list, a member pointer with a C string, and the
    // bare braces after it convert to that type. Each turn fills one label field through its
    // member pointer, so another label needs only another line here.
    for (auto [field, name] : {std::pair{&UpgradeContainerController::abilityLabel, "Abilities"},
                               {&UpgradeContainerController::extraLabel, "Gains"},
                               {&UpgradeContainerController::levelLabel, "Level"},
                               {&UpgradeContainerController::expLabel, "Exp"}})
        panel->*field = NewWith<vask::widgets::UILabel>(name, root);
    panel->expBar = NewWith<vask::widgets::UIProgressBar>("ExpBar", root);
    panel->expGrid = NewWith<vask::widgets::UIGrid>("ExpGrid", root);
    // One goods item sits inside the grid and is given to the panel as expItem. Its own fields
    // must be filled as well, since the panel shows its goods through items that carry this
    // controller.
    GameObject* item = NewObject("ExpGoodsItem", panel->expGrid);
    auto* goods = item->AddComponent<ExpGoodsItemController>();
    goods->bg = NewWith<vask::widgets::UISprite>("Frame", item);
    goods->icon = NewWith<vask::widgets::UISprite>("Icon", item);
    goods->nameLabel = NewWith<vask::widgets::UILabel>("Name", item);
    goods->numLabel = NewWith<vask::widgets::UILabel>("Num", item);
    panel->expItem = item;
    return panel;
}

// Reads the waiting bar values in order without losing them. A queue gives up its values only by
// dequeuing, so each one goes into a copy that then takes the old queue's place. The panel carries
// on with the same values, but a pointer taken to barValues before the call would now see an empty
// queue.
std::vector<float> Queued(UpgradeContainerController* panel)
{
    std::vector<float> out;
    auto* copy = Kelto::New<UpgradeContainerController::BarQueue>();
    while (panel->barValues->get_Count() > 0)
    {
        const float value = panel->barValues->Dequeue();
        out.push_back(value);
        copy->Enqueue(value);
    }
    panel->barValues = copy;
    return out;
}

// Gives the item ids of the active entries in list order. The list can hold inactive items as
// well, so its count alone does not tell what the player sees.
std::vector<int32_t> ShownGoods(UpgradeContainerController* panel)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < panel->expGoodsItemList->get_Count(); ++i)
        if (GameObject* item = panel->expGoodsItemList->get_Item(i); item->get_activeSelf())
            out.push_back(item->GetComponent<ExpGoodsItemController>()->get_Goods()->get_ItemID());
    return out;
}

// The level panel's scenario. The harness starts before any object is made, and the result of
// Finish becomes the exit code of the child process. Pills of both kinds are held from the start,
// so each list has to leave the other kind out and cannot pass merely because none is there.
int RunLevelPanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    world.Hold(fx::kPill30, 4);
    world.Hold(fx::kTotemPill, 2);
    auto* ada = world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 10));
    auto* totem = world.Own(FighterWorld::Message(fx::kTotem, FighterType::TOTEM, 10));
    world.roster->set_SelectedFighter(ada);
    UpgradeContainerController* panel = NewLevelPanel();
    harness.RunFrames(1);
    // expBar holds the object and not the component, so the value is fetched anew at each call and
    // always shows where the tween stands.
    const auto bar = [&] { return panel->expBar->GetComponent<vask::widgets::UIProgressBar>()->get_value(); };

    // The first refresh sets the bar at once and lists the general's pills.
    ada->set_Exp(ada->get_MaxExp() / 4);
    // Update is called by hand right after the data is set, so the checks see the panel before a
    // frame can move a tween.
    panel->UpdateByData(ada);
    panel->Update();
    // The quarter comes from a division that may drop a remainder, so the bar can stand slightly
    // below 0.25 and the check allows a thousandth. The empty queue and the unset played flag show
    // that the value was written directly.
    harness.Check(std::abs(bar() - 0.25f) < 1e-3f && !panel->played && Queued(panel).empty(),
                  "the first refresh sets the bar without a tween");
    harness.Check(TextOf(panel->levelLabel) == std::string(L::kFighterLevelPrefix) + "10", "the level's text");
    harness.Check(ShownGoods(panel) == std::vector<int32_t>{fx::kPill30}, "a general lists the experience pills");

    // Three levels gained: the bar fills to the end three times, then to
    // the new fraction; the first mark is on its way.
    ada->set_Level(13);
    // The maximum is read again after the level was set, so the half is a half of level 13's
    // experience and not of level 10's.
    ada->set_Exp(ada->get_MaxExp() / 2);
    panel->UpdateByData(ada);
    panel->Update();
    const float half = static_cast<float>(ada->get_Exp()) / static_cast<float>(ada->get_MaxExp());
    // From 10 to 13 makes three marks of 1.1 and then the fraction, four values in all. Update has
    // already taken the first mark for the running tween, so three are left: 1.1, 1.1 and the
    // half.
    const std::vector<float> queued = Queued(panel);
    harness.Check(panel->played && queued.size() == 3 && queued[0] == 1.1f && queued[1] == 1.1f && queued[2] == half,
                  "a three-level gain queues its marks and the new fraction");
    // The bar has to come to rest before the next step, which counts on its first change starting
    // a tween and not joining a queue. The wait gives up after 600 frames.
    harness.RunUntil([&] { return !panel->played; }, "the bar's tweens end", 600);
    harness.Check(std::abs(bar() - half) < 1e-3f, "the bar stops at the new fraction");

    // Two gains inside one level while a tween runs: the older fraction goes.
    ada->set_Exp(ada->get_MaxExp() * 6 / 10);
    // With the bar at rest, 0.6 starts a tween at once. 0.7 then waits in the queue, and 0.8 takes
    // its place, so one value is left waiting although three were sent.
    panel->UpdateByData(ada);
    panel->Update();
    ada->set_Exp(ada->get_MaxExp() * 7 / 10);
    panel->UpdateByData(ada);
    panel->Update();
    ada->set_Exp(ada->get_MaxExp() * 8 / 10);
    panel->UpdateByData(ada);
    panel->Update();
    // An exact comparison, which holds only while eight tenths of the maximum is a whole number.
    // With a maximum of 1004 the experience would be 803 and the fraction about 0.7998, so a
    // change to the test world's experience table can fail this line while the panel still works.
    harness.Check(Queued(panel) == std::vector<float>{0.8f}, "only the newest fraction waits");

    // A totem lists its own pills; another fighter starts its bar afresh.
    panel->UpdateByData(totem);
    panel->Update();
    harness.Check(ShownGoods(panel) == std::vector<int32_t>{fx::kTotemPill}, "a totem lists the totem pills alone");
    // Ada stands at 13 and the totem at 10, so a level carried over from Ada would be seen here.
    harness.Check(panel->level == totem->get_Level(), "the bar's level is the new fighter's");

    // A null fighter keeps what the panel shows.
    panel->UpdateByData(nullptr);
    // The Update above has already consumed the totem's change, so a set flag here could come only
    // from the null call.
    harness.Check(!panel->changed && panel->fighter == totem, "a null fighter is ignored");
    return harness.Finish();
}

// Builds one equipment slot with its controller's fields filled. The promotion panel takes it as
// the template for its slots, so a field left empty here would be missing from the slots made from
// it.
FighterEquipItemController* NewSlot(GameObject* parent)
{
    GameObject* root = NewObject("EquipSlot", parent);
    auto* slot = root->AddComponent<FighterEquipItemController>();
    slot->bg = NewWith<vask::widgets::UISprite>("Frame", root);
    slot->iconContainer = NewObject("Icon", root);
    slot->infoIcon = NewWith<vask::widgets::UISprite>("Marker", root);
    slot->infoLabel = NewWith<vask::widgets::UILabel>("Text", root);
    return slot;
}

// Builds the promotion panel. The star and the slot each sit inside their own grid as templates,
// and the panel makes its five stars and four slots from them. avatarContainer is left unset here,
// and the scenario fills it just before it hands over an avatar.
PromoteContainerController* NewPromotePanel()
{
    GameObject* root = NewObject("PromotionPanel", nullptr);
    auto* panel = root->AddComponent<PromoteContainerController>();
    for (auto [field, name] : {std::pair{&PromoteContainerController::nameLabel, "Name"},
                               {&PromoteContainerController::levelLabel, "Level"},
                               {&PromoteContainerController::powerLabel, "Power"},
                               {&PromoteContainerController::expLabel, "Exp"},
                               {&PromoteContainerController::chipLabel, "Chips"},
                               {&PromoteContainerController::upgradeBtnLabel, "UpgradeCaption"}})
        panel->*field = NewWith<vask::widgets::UILabel>(name, root);
    panel->adeptIcon = NewWith<vask::widgets::UISprite>("Adept", root);
    panel->upgradeRedPoint = NewObject("UpgradeDot", root);
    panel->riseRedPoint = NewObject("RiseDot", root);
    GameObject* stars = NewWith<vask::widgets::UIGrid>("Stars", root);
    // starGrid, equipGrid and chipBar are component fields, unlike the labels and dots, so the
    // component is taken from the object just made.
    panel->starGrid = stars->GetComponent<vask::widgets::UIGrid>();
    panel->starItem = NewWith<vask::widgets::UISprite>("Star", stars);
    GameObject* slots = NewWith<vask::widgets::UIGrid>("Slots", root);
    panel->equipGrid = slots->GetComponent<vask::widgets::UIGrid>();
    panel->equipItem = NewSlot(slots)->get_gameObject();
    panel->chipBar = NewWith<vask::widgets::UISlider>("ChipBar", root)->GetComponent<vask::widgets::UISlider>();
    return panel;
}

// Reads the slot indexes out of a put-on request, whose second parameter carries them. A parameter
// of another type gives an empty list, which then fails the caller's comparison. The request must
// have at least two parameters.
std::vector<int32_t> WornIndexes(ZuvRequest* request)
{
    std::vector<int32_t> out;
    auto* wear = Kelto::ObjectCast<dto::EquipWearDTO>(request->get_ParamList()->get_Item(1));
    for (int32_t i = 0; wear != nullptr && i < wear->get_indexList()->get_Count(); ++i)
        out.push_back(wear->get_indexList()->get_Item(i));
    return out;
}

// The promotion panel's scenario, one long run in which each step builds on the state the last one
// left: Ada undressed, Ada dressed, Ada with too many pieces, then Bo at the top star, and last
// the avatar. Moving a step changes what the later ones start from.
int RunPromotePanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    std::vector<std::string> tips;
    // Collects the text of each tip asked for, in order, so that tips.back() is the latest. The
    // handler holds a reference to the local vector and is never removed; that is fine only
    // because the process ends with the scenario.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    // Ada at level 5: the helm needs level 10, the armour level 1; both held.
    auto* ada = world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 5, 100, FighterQuality::WHITE, 2));
    world.roster->set_SelectedFighter(ada);
    world.Hold(fx::kHelmGoods, 1);
    world.Hold(fx::kArmorGoods, 1);
    PromoteContainerController* panel = NewPromotePanel();
    harness.RunFrames(1);
    // The data is set first and two frames are then run, so the checks read a panel that has had
    // time to build its stars and slots and fill them.
    panel->UpdateByData(ada);
    harness.RunFrames(2);
    const auto slot = [&](int32_t i) {
        return panel->equipItemList->get_Item(i)->GetComponent<FighterEquipItemController>();
    };
    // These counts come first because slot() reads by position and needs the slots to exist.
    harness.Check(panel->starItemList->get_Count() == 5 && panel->equipItemList->get_Count() == 4,
                  "five stars and four slots from their templates");
    harness.Check(TextOf(panel->upgradeBtnLabel) == L::kFighterOneKeyEquipCaption && panel->upgradeRedPoint->get_activeSelf(),
                  "an empty slot with a wearable piece: the one-key caption with its dot");
    // Ada's level 5 is below the helm's 10 but above the armour's 1, so the two held pieces give
    // two different texts.
    harness.Check(TextOf(slot(0)->infoLabel) == L::kFighterEquipLevelShort && TextOf(slot(1)->infoLabel) == L::kFighterEquipWearable,
                  "the helm waits for its level, the armour can be worn");

    // The one-key put-on leaves the helm out.
    panel->UpgradeBtnClickHandler(nullptr);
    std::vector<Kelto::Handle<ZuvRequest>> sent = Sent(ctx, vask::zuv::server::EquipService::OPERATION_ID_PutOn);
    // The list holds slot indexes and not goods ids: the armour's slot is 1, and the helm's 0 must
    // be absent.
    harness.Check(sent.size() == 1 && WornIndexes(sent[0].Get()) == std::vector<int32_t>{1},
                  "one put-on with the armour's slot alone");

    // Every slot filled: the quality caption with its dot.
    dto::FighterDTO* dressed = FighterWorld::Message(fx::kAda, FighterType::GENERAL, 12, 100, FighterQuality::WHITE, 2);
    // This stands in for the server's news of a dressed Ada. Her level is now 12, above the helm's
    // 10, and each piece is named with its slot: helm 0, armour 1.
    dressed->set_equipList(Kelto::New<System::Collections::Generic::List<dto::EquipDTO*>>());
    dressed->get_equipList()->Add(FighterWorld::Piece(fx::kHelm, 0));
    dressed->get_equipList()->Add(FighterWorld::Piece(fx::kArmor, 1));
    // The roster brings the model it already holds up to date, so the ada pointer stays good and
    // the next UpdateByData shows the new pieces.
    world.roster->UpdateFighter(dressed);
    panel->UpdateByData(ada);
    harness.RunFrames(2);
    harness.Check(TextOf(panel->upgradeBtnLabel) == L::kFighterUpgradeQualityCaption && panel->upgradeRedPoint->get_activeSelf(),
                  "all slots filled: the quality caption with its dot");
    harness.Check(!slot(0)->infoLabel->get_activeSelf() && !slot(0)->infoIcon->get_activeSelf(), "a worn piece shows no marker or text");

    // A set longer than the four slots: four filled, one warning however
    // often it redraws.
    for (int32_t extra = 2; extra < 5; ++extra)
    {
        // Ada has two pieces, and indexes 2, 3 and 4 make five. They go straight into her model's
        // list, past the roster, and borrow the armour's Model so that each can be drawn.
        auto* piece = Kelto::New<vask::zuv::fighter::FighterEquip>();
        piece->Index = extra;
        piece->Model = ada->get_EquipList()->get_Item(1)->Model;
        ada->get_EquipList()->Add(piece);
    }
    // Drawing twice is the point: a warning written at every redraw would be counted twice below.
    for (int i = 0; i < 2; ++i)
    {
        panel->UpdateByData(ada);
        harness.RunFrames(1);
    }
    // The last slot shows the fourth piece, and the fifth, with index 4, has no slot. The log is
    // searched for the count in the message, so rewording that warning means changing this text
    // too.
    harness.Check(slot(3)->get_Equip() == ada->get_EquipList()->get_Item(3) && testlog::Count("has 5 pieces of equipment") == 1,
                  "five pieces fill the four slots with one warning");

    // Nothing wearable: no dot, and the button only tips.
    auto* bo = world.Own(FighterWorld::Message(fx::kBo, FighterType::GENERAL, 5, 100, FighterQuality::WHITE, 5));
    // Bo becomes both the selected fighter and the panel's fighter, so the two agree as they did
    // for Ada.
    world.roster->set_SelectedFighter(bo);
    panel->UpdateByData(bo);
    harness.RunFrames(2);
    // The dot belongs to either caption, so a dot alone does not fail this. It fails when the dot
    // is lit while the caption is anything but the quality one.
    harness.Check(!panel->upgradeRedPoint->get_activeSelf() || TextOf(panel->upgradeBtnLabel) == L::kFighterUpgradeQualityCaption,
                  "nothing to wear: no dot on the one-key caption");
    // At the top star the bar is full, the caption says so and the star button tips.
    harness.Check(TextOf(panel->chipLabel) == L::kFighterStarMaxCaption && panel->chipBar->get_value() == 1.0f,
                  "the top star fills the bar with its caption");
    // The tip has to arrive during this call, since no frame runs before tips is read. The empty
    // request list after it shows that the button stopped at the tip.
    panel->RiseBtnClickHandler(nullptr);
    harness.Check(!tips.empty() && tips.back() == L::kFighterStarMaxTip, "the star button tips at the top star");
    harness.Check(Sent(ctx, vask::zuv::server::FighterService::OPERATION_ID_UpgradeStar).empty(), "no star upgrade is sent");

    // The avatar: a tap never plays the ready pose; a celebration returns to
    // it a second later (the player's frames are a thirtieth of a second).
    auto* figure = Kelto::New<GameObject>(Kelto::Str("Figure"));
    auto* renderer = figure->AddComponent<LudraEngine::MeshRenderer>();
    auto* materials = Kelto::Array<LudraEngine::Material*>::New(1);
    (*materials)[0] = Kelto::New<LudraEngine::Material>(LudraEngine::Shader::Find(Kelto::Str(L::kWidgetDefaultShader)));
    renderer->set_sharedMaterials(materials);
    // The avatar's container is needed only from here on, as the redraws above had no avatar to
    // place.
    panel->avatarContainer = NewObject("AvatarContainer", panel->get_gameObject());
    // The fiber root is set before the avatar is handed over and tapped, since the return to the
    // ready pose happens over later frames.
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    // The load's callback is called directly with the figure made above, so no asset has to be
    // loaded.
    panel->LoadShadowCallback(nullptr, figure);
    harness.Check(panel->avatar == figure && figure->get_transform()->get_parent() == panel->avatarContainer->get_transform() &&
                      figure->get_layer() == 5,
                  "the avatar stands in its container on the interface's layer");
    // Indexes 0 to 2 are the poses a tap may play and 3 is the ready pose. The test does not rely
    // on which one a tap picks: it taps until the celebration, 2, comes up, at most 200 times, and
    // notes any index outside the range on the way. No frame runs between taps, so the timed
    // return cannot interfere.
    bool neverReady = true;
    for (int i = 0; i < 200 && panel->curIndex != 2; ++i)
    {
        panel->AvatarClickHandler(nullptr);
        neverReady = neverReady && panel->curIndex >= 0 && panel->curIndex <= 2;
    }
    harness.Check(neverReady && panel->curIndex == 2, "taps play attacks or the celebration, never the ready pose");
    // At a thirtieth of a second a frame, 28 frames are about 0.93 seconds, and the 10 before them
    // leave room for the celebration to begin. The pose must hold through frame 38 after the last
    // tap and be back at 3 by frame 42, so a change to the delay or the frame time shifts both
    // numbers.
    harness.RunFrames(10 + 28);
    harness.Check(panel->curIndex == 2, "still celebrating just under a second after it started");
    harness.RunFrames(4);
    harness.Check(panel->curIndex == 3, "back to the ready pose a second after the celebration");
    return harness.Finish();
}

// The smallest attributes panel the scenario needs: the controller with its description and
// ability labels.
AbilityContainerController* NewAbilityPanel()
{
    GameObject* root = NewObject("AttributesPanel", nullptr);
    auto* panel = root->AddComponent<AbilityContainerController>();
    panel->DescLabel = NewWith<vask::widgets::UILabel>("Desc", root);
    panel->abilityLabel = NewWith<vask::widgets::UILabel>("Abilities", root);
    return panel;
}

// The scenario of the attributes panel, then of the rising gains and the icons. The last two share
// one holder object, whose last child is taken as the newest bubble and later as the newest icon.
int RunAbilities()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    auto* ada = world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 10));
    AbilityContainerController* panel = NewAbilityPanel();
    harness.RunFrames(1);

    // The growth values' names in green, the others' in yellow, values white.
    panel->UpdateByData(ada);
    harness.RunFrames(1);
    const std::string text = TextOf(panel->abilityLabel);
    const std::string green = vask::zuv::basal::domain::ZuvColors::GetColorValueBy16(vask::zuv::basal::domain::ZuvColor::GREEN)->ToUTF8();
    const std::string yellow = vask::zuv::basal::domain::ZuvColors::GetColorValueBy16(vask::zuv::basal::domain::ZuvColor::YELLOW)->ToUTF8();
    // The name and the colour codes come from the game's own tables, so a new wording or shade
    // does not fail the test. The label carries the codes inside its text, which is why a plain
    // search finds them.
    const std::string hp = vask::zuv::basal::domain::FightAbilitys::GetDesc(vask::zuv::basal::domain::FightAbility::MAX_HP)->ToUTF8();
    harness.Check(text.find(hp) != std::string::npos && text.find(yellow) != std::string::npos, "the abilities the fighter has, in yellow");
    // The frame run above has consumed Ada's change, so the flag would be set again only if the
    // null were taken as data.
    panel->UpdateByData(nullptr);
    harness.Check(!panel->changed, "a null fighter is ignored");

    // Five gains rise 16 frames apart; critical damage in hundredths.
    GameObject* holder = NewObject("Anime", nullptr);
    auto* anime = holder->AddComponent<FighterAnimeConroller>();
    anime->numLabel = NewWith<vask::widgets::UILabel>("Bubble", holder);
    // The bubble label serves as a template and is switched off, so it does not show as a bubble
    // of its own.
    anime->numLabel->SetActive(false);
    harness.RunFrames(1);
    auto* gains = Kelto::New<FighterAnimeConroller::Abilities>();
    using vask::zuv::basal::domain::Ability;
    using vask::zuv::basal::domain::FightAbility;
    // The order matters: bubbles leave the queue in the order the gains were added, and the check
    // on the last bubble expects critical damage to be the fifth.
    for (auto [type, value] : {std::pair{FightAbility::MAX_HP, 10}, {FightAbility::ATTACK, 5}, {FightAbility::PHY_DEF, 3},
                               {FightAbility::MAG_DEF, 2}, {FightAbility::CRIT_DAM_PCT, 1500}})
        gains->Add(Ability::Create(type, value));
    anime->ShowAnime(gains, -130, 60, 200);
    // Counts the gains still waiting. A bubble is seen here by the queue growing shorter, not by
    // counting objects.
    const auto waiting = [&] { return anime->bubbleInfoQueue->get_Count(); };
    // The bubbles are due on frames 16, 32, 48, 64 and 80 after ShowAnime. Checking at 15 and
    // again at 16 pins the first to its exact frame, and the runs of 16 and 48 that follow end on
    // frames 32 and 80.
    harness.RunFrames(15);
    harness.Check(waiting() == 5, "no bubble before the 16th frame");
    harness.RunFrames(1);
    harness.Check(waiting() == 4, "the first bubble on the 16th frame");
    harness.RunFrames(16);
    harness.Check(waiting() == 3, "the next 16 frames later");
    harness.RunFrames(16 * 3);
    harness.Check(waiting() == 0 && !anime->showed, "five bubbles, the queue empty");
    // New bubbles are added at the end of the holder's children, so the last child is the fifth
    // gain's. It must still exist when it is read, so no frames may be added before this line
    // without care.
    const std::string last = TextOf(holder->get_transform()->GetChild(holder->get_transform()->get_childCount() - 1)->get_gameObject());
    // Critical damage is kept in hundredths, so 1500 is shown as 1500 / 100 = 15. The text found
    // goes into the message to make a failure readable.
    harness.Check(last.find(std::string("15") + L::kFighterPercentSuffix) != std::string::npos,
                  ("a critical-damage rise of 1500 shows 15 with the suffix: " + last).c_str());

    // The fifth icon goes to the first slot again.
    GameObject* icon = NewObject("Icon", nullptr);
    // Four icons take the four slots, and the next one has to start over.
    for (int i = 0; i < 4; ++i)
        anime->AddIcon(icon);
    anime->AddIcon(icon);
    GameObject* fifth = holder->get_transform()->GetChild(holder->get_transform()->get_childCount() - 1)->get_gameObject();
    const LudraEngine::Vector3 at = fifth->get_transform()->get_localPosition();
    // The place wraps but the counter does not: iconCount reads 5, while the position is the first
    // slot's, 70 and 195. Code that uses the count as a slot has to reduce it first.
    harness.Check(at.x == 70 && at.y == 195 && anime->iconCount == 5, "the fifth icon in the first slot");
    return harness.Finish();
}

// A bare server reply with only its result code, for calling a callback by hand. The equipment box
// treats 100 as success, and the scenario uses 305 as a failure.
vask::zuv::basal::ZuvResponse* Answer(int32_t result)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->set_Result(result);
    return response;
}

// Builds the equipment box closed: the right half starts inactive, and the button with its labels
// belongs to the left half, so they move with it when the box parts.
EquipBoxController* NewEquipBox()
{
    GameObject* root = NewObject("PieceBox", nullptr);
    auto* box = root->AddComponent<EquipBoxController>();
    box->leftContainer = NewObject("Left", root);
    box->rightContainer = NewObject("Right", root);
    box->rightContainer->SetActive(false);
    box->letfBtn = NewObject("Button", box->leftContainer);
    box->letfBtn->AddComponent<LudraEngine::BoxCollider>();
    box->letfBtn->AddComponent<vask::widgets::UIButton>();
    for (auto [field, name] : {std::pair{&EquipBoxController::leftBtnLabel, "Caption"}, {&EquipBoxController::nameLabel, "Name"},
                               {&EquipBoxController::numLabel, "Held"}, {&EquipBoxController::levelLabel, "Level"}})
        box->*field = NewWith<vask::widgets::UILabel>(name, box->leftContainer);
    return box;
}

// The equipment box's scenario. The same left button is pressed in three states, and each press
// must do something else: put on a held piece, close over a worn one, part the halves for one that
// cannot be had. The boxes' container is tested last.
int RunEquipBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    std::vector<int32_t> boxes;  // opened ids, closed ones negative
    // Each close request is noted as the negative of its box id, so box 10000 appears as -10000.
    // The handler is added before the first press, so the empty list after the failed reply really
    // means that no close was asked for.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxClose->Add(
        vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>::Handler::FromLambda(
            [&](auto* info) { boxes.push_back(-info->Args->get_ID()); }));
    // Counts the announcements of a piece put on. With the list above it tells a reply that did
    // nothing from one that only closed the box.
    int equiped = 0;
    vask::zuv::fighter::FighterEvents::get_INS()->onFighterEquiped->Add(
        vask::zuv::fighter::FighterEvents::E<vask::zuv::fighter::FighterEquipedArgs*>::Handler::FromLambda(
            [&](auto*) { ++equiped; }));
    // Ada at level 5: the helm (level 10) and the armour (level 1) held.
    auto* ada = world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 5));
    world.roster->set_SelectedFighter(ada);
    world.Hold(fx::kHelmGoods, 1);
    world.Hold(fx::kArmorGoods, 1);
    EquipBoxController* box = NewEquipBox();
    harness.RunFrames(1);
    // Reads the enabled state at each call, since it changes with the piece shown.
    const auto button = [&] { return box->letfBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled(); };
    // The level label carries its colour as a code in the text, so searching for red's code tells
    // whether the level is marked as too high.
    const std::string red = vask::zuv::basal::domain::ZuvColors::GetColorValueBy16(vask::zuv::basal::domain::ZuvColor::RED)->ToUTF8();

    // Held but above Ada's level: the level in red, put-on disabled.
    box->UpdateByData(ada->get_EquipList()->get_Item(0), true);
    harness.RunFrames(1);
    harness.Check(TextOf(box->leftBtnLabel) == L::kFighterEquipPutOnCaption && !button() &&
                      TextOf(box->levelLabel).find(red) != std::string::npos,
                  "a piece above the level: red level, put-on disabled");

    // Held and wearable: one put-on of its slot; a failed reply changes
    // nothing, a good one closes box 10000 and announces the piece.
    box->UpdateByData(ada->get_EquipList()->get_Item(1), true);
    harness.RunFrames(1);
    harness.Check(button() && TextOf(box->levelLabel).find(red) == std::string::npos, "a wearable piece: put-on enabled");
    // The press only queues the request. The reply is played by hand below, which lets the same
    // press be answered first with a failure and then with success.
    box->LeftOperationBtnClickHandler(nullptr);
    std::vector<Kelto::Handle<ZuvRequest>> sent = Sent(ctx, vask::zuv::server::EquipService::OPERATION_ID_PutOn);
    harness.Check(sent.size() == 1 && WornIndexes(sent[0].Get()) == std::vector<int32_t>{1}, "the put-on names the piece's slot");
    // The failure goes first, while nothing has been closed or announced; after the good reply its
    // lack of effect would be harder to see.
    box->PutOnCallback(Answer(305));
    harness.Check(boxes.empty() && equiped == 0, "a failed put-on changes nothing");
    box->PutOnCallback(Answer(100));
    harness.Check(boxes == std::vector<int32_t>{-10000} && equiped == 1, "a put-on closes box 10000 and announces the piece");

    // A worn piece's button closes the box.
    dto::FighterDTO* dressed = FighterWorld::Message(fx::kAda, FighterType::GENERAL, 5);
    dressed->set_equipList(Kelto::New<System::Collections::Generic::List<dto::EquipDTO*>>());
    // The message names only slot 1, yet the armour is still read at position 1 and the helm at 0
    // below. The fighter's list goes by slot and not by the order of the message.
    dressed->get_equipList()->Add(FighterWorld::Piece(fx::kArmor, 1));
    world.roster->UpdateFighter(dressed);
    box->UpdateByData(ada->get_EquipList()->get_Item(1), true);
    harness.RunFrames(1);
    harness.Check(TextOf(box->leftBtnLabel) == L::kFighterEquipCloseCaption, "a worn piece: the close caption");
    box->LeftOperationBtnClickHandler(nullptr);
    // Two closes in all by now, one from the good reply and one from this press.
    harness.Check(boxes.size() == 2 && boxes.back() == -10000, "its button closes box 10000");

    // Neither held nor makeable from held materials: the box parts in 0.2 s.
    world.Hold(fx::kHelmGoods, 0);
    // Box and piece are the same as in the first step; only the held count has dropped to zero,
    // and the data is set again so that the box sees it.
    box->UpdateByData(ada->get_EquipList()->get_Item(0), true);
    harness.RunFrames(1);
    box->LeftOperationBtnClickHandler(nullptr);
    // At a thirtieth of a second a frame, 0.2 seconds are 6 frames, so 30 leave ample time. The
    // positions are then compared exactly, which needs the movement to end on its target and not
    // merely near it.
    harness.RunFrames(30);
    harness.Check(box->leftContainer->get_transform()->get_localPosition().x == -230.0f && box->rightContainer->get_activeSelf() &&
                      box->rightContainer->get_transform()->get_localPosition().x == 230.0f,
                  "the halves part: left to -230, right to 230");
    box->RightOperationBtnClickHandler(nullptr);
    harness.RunFrames(30);
    // The right half must be inactive again and not just moved back, since the closed box is built
    // that way.
    harness.Check(box->leftContainer->get_transform()->get_localPosition().x == 0.0f && !box->rightContainer->get_activeSelf(),
                  "back closes the right half");

    // The container: a second box replaces the first at once.
    GameObject* holder = NewObject("Boxes", nullptr);
    auto* container = holder->AddComponent<vask::zuv::fighter::FighterBoxController>();
    container->bg = NewObject("Dim", holder);
    harness.RunFrames(1);
    // Handles keep both objects within reach after the container has let them go, so that the
    // checks can still ask about them.
    Kelto::Handle<GameObject> first(NewObject("First", nullptr)), second(NewObject("Second", nullptr));
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(nullptr, vask::zuv::RequestPopBoxOpenArgs::Create(10000, first.Get()));
    harness.RunFrames(1);
    // The same box id is opened again while the first is still up. Only two frames follow, too few
    // for a closing animation to play out, so a first box still alive here would mean that it was
    // being animated away.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(nullptr, vask::zuv::RequestPopBoxOpenArgs::Create(10000, second.Get()));
    harness.RunFrames(2);
    // A destroyed object's pointer is not null, so op_Implicit is asked whether the object still
    // lives.
    harness.Check(!LudraEngine::Object::op_Implicit(first.Get()) && container->box == second.Get() &&
                      second->get_transform()->get_parent() == holder->get_transform() && container->bg->get_activeSelf(),
                  "a second box replaces the first without the closing animation");
    // Closing by touch may take its time, unlike the replacement above, so 30 frames pass before
    // the box is expected to be gone and the dimmed background off.
    container->OnClick();
    harness.RunFrames(30);
    harness.Check(container->box == nullptr && !LudraEngine::Object::op_Implicit(second.Get()) && !container->bg->get_activeSelf(),
                  "a touch closes the container and gives the box back");
    return harness.Finish();
}

// Builds the row item for a fighter not yet recruited. One star lies in the star container as the
// template for the others.
UnCallFighterItemController* NewUnCallItem()
{
    GameObject* root = NewObject("RowItem", nullptr);
    auto* item = root->AddComponent<UnCallFighterItemController>();
    item->bg = NewWith<vask::widgets::UISprite>("Frame", root);
    item->icon = NewWith<vask::widgets::UISprite>("Icon", root);
    item->starContainer = NewWith<vask::widgets::UIGrid>("Stars", root);
    item->star = NewWith<vask::widgets::UISprite>("Star", item->starContainer);
    item->numLabel = NewWith<vask::widgets::UILabel>("Chips", root);
    item->redPoint = NewObject("RedPoint", root);
    item->fightAdept = NewWith<vask::widgets::UISprite>("Adept", root);
    item->nameLabel = NewWith<vask::widgets::UILabel>("Name", root);
    return item;
}

// The un-recruited item's scenario. Neither Ada nor Bo is given to the player here, so the models
// the roster returns are those of fighters not owned.
int RunUnCallItem()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    UnCallFighterItemController* item = NewUnCallItem();
    harness.RunFrames(1);
    // Black and the greys have equal channels, so red alone tells the two looks apart: 0 for
    // black, 0.5 for grey.
    const auto tint = [&](GameObject* go) { return go->GetComponent<vask::widgets::UISprite>()->get_color().r; };
    // Counts the active stars only, because the item switches off the ones it does not need and
    // keeps them in its list.
    const auto shownStars = [&] {
        int shown = 0;
        for (int32_t i = 0; i < item->starList->get_Count(); ++i)
            shown += item->starList->get_Item(i)->get_activeSelf() ? 1 : 0;
        return shown;
    };

    // One soul stone short: held/needed, black, no dot; a click recruits nothing.
    world.Hold(fx::kSoulB, 9);
    item->UpdateByData(world.roster->GetFighterModel(fx::kBo));
    harness.RunFrames(1);
    // Bo needs ten stones and nine are held, so the label reads nine, the separator, ten. One
    // short is the nearest case to the limit, and ten below is the first that passes.
    harness.Check(TextOf(item->numLabel) == std::string("9") + L::kFighterCountSeparator + "10" && tint(item->bg) == 0.0f &&
                      !item->redPoint->get_activeSelf(),
                  "one stone short: the numbers, black, no dot");
    harness.Check(shownStars() == 3, "Bo's three initial stars");
    // (A click short of stones opens the chip box: FighterPrefabsTests.cpp.)

    // Enough: the recruit caption, grey 0.5, the dot, one request a click.
    world.Hold(fx::kSoulB, 10);
    // The same model is set again after the held count changed, since the item's look is checked
    // after a fresh refresh.
    item->UpdateByData(world.roster->GetFighterModel(fx::kBo));
    harness.RunFrames(1);
    harness.Check(TextOf(item->numLabel) == L::kFighterRecruitCaption && tint(item->bg) == 0.5f && item->redPoint->get_activeSelf(),
                  "enough stones: the caption, grey, the dot");
    // Two clicks with no reply between them give two requests: the item does not hold back a
    // second click while the first is unanswered.
    item->OnClick();
    item->OnClick();
    harness.Check(Sent(ctx, vask::zuv::server::FighterService::OPERATION_ID_Recruit).size() == 2, "each click sends one recruit");

    // A row of fewer initial stars hides the rest, destroying none.
    item->UpdateByData(world.roster->GetFighterModel(fx::kAda));
    harness.RunFrames(1);
    // Bo's three stars were made first, so Ada's one star needs no new object: two are hidden and
    // the list stays at three for the next row that wants them.
    harness.Check(shownStars() == 1 && item->starList->get_Count() == 3, "one star shown, three kept");
    return harness.Finish();
}
}  // namespace fighter_panels_tests

using namespace fighter_panels_tests;

TEST(FighterPanels, TheLevelPanelsBarFillsLevelByLevelAndListsTheKindsPills)
{
    // The threadsafe style runs the test program afresh for the child instead of going on from a
    // fork, so the scenario's engine starts without state from other tests. The flag must be set
    // before EXPECT_EXIT, which reads it when it starts the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario's result is the child's exit code, so any code but 0 fails the test. The parent
    // never starts a harness itself.
    EXPECT_EXIT(std::exit(RunLevelPanel()), ::testing::ExitedWithCode(0), "");
}

TEST(FighterPanels, ThePromotionPanelsButtonPutsOnWhatTheLevelAllowsOrRaisesTheQuality)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPromotePanel()), ::testing::ExitedWithCode(0), "");
}

TEST(FighterPanels, AnUnrecruitedItemShowsItsStonesAndRecruitsOncePerClick)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunUnCallItem()), ::testing::ExitedWithCode(0), "");
}

TEST(FighterPanels, TheAttributesPanelColoursItsAbilitiesAndGainsRiseSixteenFramesApart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunAbilities()), ::testing::ExitedWithCode(0), "");
}

// The handlers this scenario adds to the shared event objects are never taken off again. They
// vanish with the child process, so the scenario must not be called directly from the parent.
TEST(FighterPanels, TheEquipmentBoxPutsOnWhatIsHeldAndWearableAndItsContainerKeepsOneBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunEquipBox()), ::testing::ExitedWithCode(0), "");
}
