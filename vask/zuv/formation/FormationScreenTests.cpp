// The formation screen on the player's own frames, over the fighters' test
// world and every kind's row: the candidate grid's pooled cells across tabs,
// the cells' height and bars per kind, the frames of a sub-grade, taps and
// the guide's tap; the lineup panel's one request per press, its failed and
// saved replies, and the avatar drag between position cells. Each scenario
// in a player of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/formation/FormationEvents.h"
#include "vask/zuv/formation/FormationLineup.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/FormationScreen.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/util/Enums.h"

// Lineups puts this behaviour on an object and hands it to Zuv as its root before a screen is
// enabled.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FormationScreenFiberRoot")

namespace
{
namespace L = LudraLiterals;
using namespace vask::zuv::formation;
using namespace vask::zuv::testing::fighterfix;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::FormationID;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;

// Passed to the harness through its options. Each component type that a scenario adds with
// AddComponent is listed, so a new one needs a line here as well.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<FormationUIController>();
    Kelto::ClassOf<FormationerItemController>();
    Kelto::ClassOf<FormationRightPanelController>();
    Kelto::ClassOf<FormationItemController>();
    Kelto::ClassOf<TotemItemController>();
    Kelto::ClassOf<assettest::FiberRoot>();
}

GameObject* NewObject(const char* name, GameObject* parent = nullptr)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    // Without a parent the object stays at the top of the scene, as the scenarios' roots do.
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Returns the object and not the component, because most fields of the controllers hold a
// GameObject and look the component up themselves.
template <class T>
GameObject* NewWith(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<T>();
    return go;
}

std::string Sprite(GameObject* go)
{
    System::String* name = go->GetComponent<vask::widgets::UISprite>()->get_spriteName();
    // A sprite that was never named reads as an empty string, so a check on it fails with its
    // message instead of reading through null.
    return name != nullptr ? name->ToUTF8() : std::string();
}

std::string TextOf(GameObject* go) { return go->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8(); }

bool Shadowed(GameObject* go)
{
    return go->GetComponent<vask::widgets::UILabel>()->get_effectStyle() == vask::widgets::UILabel::Effect::Shadow;
}

// Every kind's row, none needing the lord, all letting anyone in.
std::string ScreenFormationTable()
{
    // The rows are joined by hand into one JSON list; each row but the first brings its own
    // leading comma.
    std::string rows;
    for (const char* kind : {"CAMPAIGN", "COLOSSEO_ATK", "COLOSSEO_DEF", "EXPEDITION", "CANYOU"})
    {
        // The row's ID is taken from the enum by the kind's name, so the table follows the enum if
        // its values change.
        const auto id = static_cast<int64_t>(vask::zuv::util::Enums::ToEnum<FormationID>(Kelto::Str(kind)));
        rows += std::string(rows.empty() ? "" : ",") + R"({"ItemID":)" + std::to_string(id) + R"(,"Alias":")" + kind +
                R"(","IsNeedLord":"false","LowestLevel":1,"LowestStar":1,"LowestQuality":"WHITE","LimitGender":""})";
    }
    return R"({"ModelList":[)" + rows + "]}";
}

// A general of the AID role, which the fixture's generals lack.
constexpr int32_t kAidGeneral = 1013000009;
// The ID is spliced in from kAidGeneral, the same constant the roster below uses, so the row and
// the three fighters made from it cannot drift apart.
std::string AidGeneralTable()
{
    return R"({"ModelList":[{"ItemID":)" + std::to_string(kAidGeneral) +
           R"(,"Alias":"gen_aid","Name":"Ida","GrowthModelAlias":"growth_main","Gender":"FEMALE",)"
           R"("FightAdept":"AID","Quality":"WHITE","InitStar":1}]})";
}

// The formation owner over the fixture roster: the lord, the totem, and
// eighteen generals (three shields first, three aids last), so the ALL
// tab lists twenty.
struct Lineups
{
    // The steps build on each other: tables go in before the code that reads them, the owner is
    // caught during LoadDomains, the roster is filled, and InitFormation comes last, when the
    // fighters it can draw on are all owned.
    Lineups()
    {
        // The role row has to be loaded before the last three generals are owned, since their
        // messages name it.
        world.host.AddTable("ScreenAidGenerals", AidGeneralTable());
        world.Load<vask::zuv::fighter::GeneralModel>("ScreenAidGenerals");
        // SelectTab runs as a fiber through Zuv, so Zuv gets a root behaviour here, well before
        // the grid is enabled.
        auto* root = Kelto::New<GameObject>(Kelto::Str("FiberRoot"));
        vask::zuv::Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
        // Not a panel: its root never loads, and only an opened panel may close.
        ctx.AddView(vask::zuv::basal::ViewKeys::FORMATION_VIEW, vask::zuv::basal::ViewType::TOOLTIP);
        ctx.AddView(vask::zuv::basal::ViewKeys::WAIT_LOADING_VIEW, vask::zuv::basal::ViewType::TOOLTIP);
        world.host.AddTable(L::kFormationTableName, ScreenFormationTable());
        // owner stays null until this callback is handed the registered domain. The world's host
        // registers it too, and the callback keeps the typed result for the scenarios.
        FormationConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([this](System::Object*, System::Object* value) {
            owner = world.host.Register(Kelto::Cast<FormationOwner>(value));
            return true;
        }));
        world.Own(FighterWorld::Message(kLord, FighterType::LORD, 20));
        // PURPLE_2 gives the roster its one sub-grade, which the frame and grade mark check needs.
        world.Own(FighterWorld::Message(kTotem, FighterType::TOTEM, 20, 100, vask::zuv::basal::domain::FighterQuality::PURPLE_2));
        for (int32_t i = 0; i < 18; ++i)
        {
            // Picks the model by position: 0 to 2 are shields, 3 to 14 the twelve output generals,
            // 15 to 17 aids. With the lord and the totem that makes 3 + 12 + 3 + 2 = 20.
            dto::FighterDTO* message =
                FighterWorld::Message(i < 3 ? kBo : i >= 15 ? kAidGeneral : kAda, FighterType::GENERAL, 20);
            // Many of the generals share a model, so each gets an ID of its own, 5000 to 5017, by
            // which the checks tell them apart.
            message->set_id(kFirstCopy + i);
            // Unhurt: health full, energy half.
            message->get_fightAbilitys()->set_hp(1000);
            // 50 of the 100 set below is what the expedition check later expects as a bar of 0.5.
            message->get_fightAbilitys()->set_mp(50);
            message->get_fightAbilitys()->set_maxMP(100);
            world.Own(message);
        }
        owner->InitFormation();
    }
    // Drops the shared events object, and with it the handlers the scenario added.
    ~Lineups() { FormationEvents::INS = nullptr; }
    // Makes the lineup of this kind the current one, passing the kind as a boxed int32 in the
    // argument bag. Call it before the screen's root is switched on, because OnEnable and the
    // first rebuild read the current formation.
    void Open(FormationID kind)
    {
        auto* bag = Kelto::New<vask::zuv::basal::Attr>();
        bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(kind)));
        owner->OpenFormation(bag);
    }

    static constexpr int64_t kFirstCopy = 5000;
    FeatureTestContext ctx;
    FighterWorld world;
    FormationOwner* owner = nullptr;
};

// A candidate cell template: frame, grade mark, icon, level, stars, marks, bars.
GameObject* NewCandidateCell(GameObject* parent)
{
    GameObject* cell = NewObject("Cell", parent);
    auto* item = cell->AddComponent<FormationerItemController>();
    item->bg = NewWith<vask::widgets::UISprite>("Frame", cell);
    item->qualityIcon = NewWith<vask::widgets::UISprite>("Grade", cell);
    item->icon = NewWith<vask::widgets::UISprite>("Icon", cell);
    item->levelLabel = NewWith<vask::widgets::UILabel>("Level", cell);
    item->starContainer = NewWith<vask::widgets::UIGrid>("Stars", cell);
    item->star = NewWith<vask::widgets::UISprite>("Star", item->starContainer);
    item->selectIcon = NewObject("Selected", cell);
    item->hpbar = NewWith<vask::widgets::UIProgressBar>("HP", cell);
    item->mpbar = NewWith<vask::widgets::UIProgressBar>("MP", cell);
    item->mark = NewObject("Refused", cell);
    item->attackIcon = NewWith<vask::widgets::UISprite>("Attack", cell)->GetComponent<vask::widgets::UISprite>();
    // The template itself must not show or listen; the grid switches on each copy it makes. The
    // parent is inactive too while this runs, so no part is enabled halfway through.
    cell->SetActive(false);
    return cell;
}

// Finds the cell now showing a fighter, or null. Hidden cells are passed over because they still
// hold an earlier candidate. Look the cell up again after a rebuild, since cells are given out by
// position.
FormationerItemController* CellOf(FormationUIController* grid, int64_t id)
{
    for (int32_t i = 0; i < grid->formationItemList->get_Count(); ++i)
    {
        GameObject* cell = grid->formationItemList->get_Item(i);
        auto* item = cell->GetComponent<FormationerItemController>();
        if (cell->get_activeSelf() && item->get_Formationer() != nullptr && item->get_Formationer()->GetID() == id)
            return item;
    }
    return nullptr;
}

int Active(FormationUIController* grid)
{
    int active = 0;
    // Counts each cell's own switch, whatever the state of its parents.
    for (int32_t i = 0; i < grid->formationItemList->get_Count(); ++i)
        active += grid->formationItemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return active;
}

// Walks one grid through the tabs, a tap on and off, the guide's tap and a change to the
// expedition, all on the same objects, so each step starts from the state the last one left. The
// result is the process's exit code.
int RunCandidateGrid()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    Lineups lineups;
    lineups.Open(FormationID::CAMPAIGN);

    GameObject* root = NewObject("Formation");
    // Held inactive while its fields are filled, so that OnEnable and Start first run on a
    // finished screen.
    root->SetActive(false);
    auto* grid = root->AddComponent<FormationUIController>();
    grid->formationerContainer = NewWith<vask::widgets::UIGrid>("Grid", root);
    grid->formationerItem = NewCandidateCell(root);
    grid->shieldBtnL = NewWith<vask::widgets::UIToggle>("Shields", root);
    grid->shieldBtnLabel = NewWith<vask::widgets::UILabel>("ShieldsLabel", grid->shieldBtnL);
    grid->aidBtn = NewWith<vask::widgets::UIToggle>("Aid", root);
    root->SetActive(true);
    // Enough frames for the delayed tab choice, the grid's rebuild and the cells' own redraw,
    // which happens in their Update and not in the grid's.
    harness.RunFrames(3);
    auto* layout = grid->formationerContainer->GetComponent<vask::widgets::UIGrid>();
    harness.Check(grid->formationItemList->get_Count() == 20 && Active(grid) == 20, "the ALL tab shows twenty cells");
    harness.Check(layout->cellHeight == FormationUIController::kCellHeight, "campaign cells are 150 high");

    // The totem is a sub-grade: its base colour's frame, its grade marked.
    FormationerItemController* totem = CellOf(grid, kTotem);
    // A campaign is neither a kind with health bars nor one that shows a damage type, so both bars
    // and the attack icon must be off.
    harness.Check(totem != nullptr && Sprite(totem->bg) == std::string(L::kFormationFramePrefix) + "purple" &&
                      Sprite(totem->qualityIcon) == std::string(L::kFormationFramePrefix) + "purple_2" &&
                      totem->qualityIcon->get_activeSelf() && !totem->hpbar->get_activeSelf() &&
                      !totem->attackIcon->get_gameObject()->get_activeSelf(),
                  "a sub-grade's frame and mark, no bars, no damage type");
    FormationerItemController* lord = CellOf(grid, kLord);
    harness.Check(lord != nullptr && Sprite(lord->bg) == std::string(L::kFormationFramePrefix) + "white" &&
                      !lord->qualityIcon->get_activeSelf() && TextOf(lord->levelLabel) == "20" &&
                      Shadowed(lord->levelLabel),
                  "a plain quality's frame and the level, shadowed");

    // Shields: three candidates; the twenty cells stay, seventeen hidden,
    // and coming back reuses the same twenty.
    std::vector<int32_t> cells;
    // Instance IDs are kept rather than a count, since a pool that threw cells away and made new
    // ones would also hold twenty.
    for (int32_t i = 0; i < grid->formationItemList->get_Count(); ++i)
        cells.push_back(grid->formationItemList->get_Item(i)->GetInstanceID());
    // The toggle is set before the handler is called, because ChangeTab reads it to tell whether
    // the tab was chosen or left.
    grid->shieldBtnL->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    grid->change2SheildsTab(grid->shieldBtnL);
    harness.RunFrames(1);
    harness.Check(grid->formationItemList->get_Count() == 20 && Active(grid) == 3, "three shown, seventeen hidden");
    harness.Check(grid->shieldBtnLabel->get_transform()->get_localPosition().x == -5, "the chosen tab's label moves");
    grid->aidBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    // The aid tab has no label in this screen; ChangeTab still takes the tab over and only then
    // returns.
    grid->change2AidTab(grid->aidBtn);
    harness.RunFrames(1);
    bool aids = grid->formationItemList->get_Count() == 20 && Active(grid) == 3;
    // Exactly three cells are active, so finding IDs 5015 to 5017 among them proves that no other
    // general is shown.
    for (int32_t i = 15; aids && i < 18; ++i)
        aids = CellOf(grid, Lineups::kFirstCopy + i) != nullptr;
    harness.Check(aids, "the AID tab: its three generals shown, seventeen cells hidden");
    // With no toggle given the tab counts as on.
    grid->change2AllTab(nullptr);
    harness.RunFrames(1);
    bool same = grid->formationItemList->get_Count() == 20 && Active(grid) == 20;
    // Compared place by place, so the order of the pool has to survive the tab changes as well.
    for (size_t i = 0; same && i < cells.size(); ++i)
        same = grid->formationItemList->get_Item(static_cast<int32_t>(i))->GetInstanceID() == cells[i];
    harness.Check(same, "the same twenty cells come back");

    // A tap puts a candidate on, a second takes it off; the mark follows.
    FormationerItemController* ada = CellOf(grid, Lineups::kFirstCopy + 3);
    // ID 5003 is the first output general. The tap calls the handler directly, without going
    // through input.
    ada->OnClick();
    // The tap changes the lineup, the grid rebuilds and the cell redraws. Two frames cover this
    // whichever of the two controllers updates first.
    harness.RunFrames(2);
    FormationImpl* campaign = lineups.owner->GetCurFormation();
    harness.Check(campaign->GetIndexList()->Contains(Lineups::kFirstCopy + 3) &&
                      CellOf(grid, Lineups::kFirstCopy + 3)->selectIcon->get_activeSelf(),
                  "the tapped candidate stands in the lineup, marked");
    // The cell is looked up again, as the rebuild in between may have moved the fighter to another
    // one.
    CellOf(grid, Lineups::kFirstCopy + 3)->OnClick();
    harness.RunFrames(2);
    harness.Check(!campaign->GetIndexList()->Contains(Lineups::kFirstCopy + 3), "a second tap takes it off");

    // The guide names one fighter: only its cell taps.
    auto* param = Kelto::New<vask::zuv::GuideOperateArgs::ParamList>();
    // The guide's parameter is text, here "5007", which the cell parses back into an ID.
    param->Add(Kelto::Str(std::to_string(Lineups::kFirstCopy + 7)));
    vask::zuv::MainEvents::get_INS()->onGuideOperate->Trigger(
        nullptr, vask::zuv::GuideOperateArgs::Create(vask::zuv::basal::ZuvOperationType::PUT_ON_FORMATION, param));
    // No frame is run: the handlers are called within Trigger and the lineup changes at once. The
    // neighbour 5006 and the empty totem place show that the other cells ignored the call.
    harness.Check(campaign->GetIndexList()->Contains(Lineups::kFirstCopy + 7) &&
                      !campaign->GetIndexList()->Contains(Lineups::kFirstCopy + 6) && campaign->GetTotem() == nullptr,
                  "the guide's fighter alone goes on");

    // The expedition shows bars on 170-high cells; a fighter fallen there
    // cannot stand.
    auto wound = [&](int64_t id, int32_t hp, bool dead) {
        auto* status = Kelto::New<dto::FightStatusDTO>();
        status->set_formationID(static_cast<int64_t>(FormationID::EXPEDITION));
        status->set_currentHP(hp);
        // Energy is a tenth of the health: 250 gives 25, a quarter of the 100 maximum, so both
        // bars of the wounded fighter should read 0.25.
        status->set_currentMP(hp / 10);
        status->set_dead(dead);
        auto* change = Kelto::New<dto::FightStatusChangeDTO>();
        change->set_status(status);
        change->set_formationID(static_cast<int64_t>(FormationID::EXPEDITION));
        // The change is applied to the roster's own fighter, the object the cells later read
        // through their candidates.
        Kelto::Cast<vask::zuv::fighter::FighterImpl>(lineups.world.roster->GetFighter(id))->UpdateByData(change);
    };
    wound(Lineups::kFirstCopy, 250, false);
    // Health is left at 900 on purpose: the bars must come out empty because of the dead flag and
    // not because of the number.
    wound(Lineups::kFirstCopy + 1, 900, true);
    // The root goes off before the kind changes and on again after, so OnEnable runs against the
    // expedition's lineup. The cells and their pool stay the same.
    root->SetActive(false);
    lineups.Open(FormationID::EXPEDITION);
    root->SetActive(true);
    harness.RunFrames(3);
    // Health and energy against the fighter's maxima: the expedition's
    // status where it has one, empty when fallen, else its own values.
    auto bars = [&](int64_t id, float hp, float mp) {
        FormationerItemController* cell = CellOf(grid, id);
        // Exact comparison holds because 0, 0.25, 0.5 and 1 are exact as floats. Pick other values
        // with that in mind.
        return cell != nullptr && cell->hpbar->get_activeSelf() && cell->mpbar->get_activeSelf() &&
               cell->hpbar->GetComponent<vask::widgets::UIProgressBar>()->get_value() == hp &&
               cell->mpbar->GetComponent<vask::widgets::UIProgressBar>()->get_value() == mp;
    };
    harness.Check(layout->cellHeight == FormationUIController::kCellHeightWithBars, "expedition cells are 170 high");
    harness.Check(bars(Lineups::kFirstCopy, 0.25f, 0.25f), "a wounded fighter's bars");
    harness.Check(bars(Lineups::kFirstCopy + 1, 0, 0), "a fallen fighter's bars are empty");
    // This fighter was given no expedition status, so the bars fall back on its own 1000 health
    // and 50 of 100 energy.
    harness.Check(bars(Lineups::kFirstCopy + 2, 1, 0.5f), "an unhurt fighter's own values");
    harness.Check(!CellOf(grid, Lineups::kFirstCopy)->mark->get_activeSelf() &&
                      CellOf(grid, Lineups::kFirstCopy + 1)->mark->get_activeSelf(),
                  "the fallen one marked");
    // Finish turns the checks into the exit code that the test at the end compares with 0.
    return harness.Finish();
}

// A position cell with a collider-less body; its avatar is set by the test.
FormationItemController* NewPositionCell(const char* name, GameObject* panel, int32_t index)
{
    GameObject* cell = NewObject(name, panel);
    auto* item = cell->AddComponent<FormationItemController>();
    // index is the cell's place in the formation's lists, so it must match the place its fighter
    // was added at.
    item->index = index;
    item->bg1 = NewObject("Highlight", cell);
    item->rightPanel = panel;
    return item;
}

// Runs the lineup panel through a drag that swaps, a drag that misses, a request that fails and is
// sent again, and a save. The request checks count across the whole run, so the order of the steps
// matters.
int RunLineupPanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    Lineups lineups;
    lineups.Open(FormationID::CAMPAIGN);
    FormationImpl* campaign = lineups.owner->GetCurFormation();
    // Places 0, 2 and 3 are filled straight on the formation, without the owner. Place 4, the aid
    // cell, stays empty.
    campaign->AddFighter(Lineups::kFirstCopy + 3, 0);  // output
    campaign->AddFighter(kLord, 2);
    campaign->AddFighter(Lineups::kFirstCopy, 3);  // shields

    GameObject* root = NewObject("Panel");
    root->SetActive(false);
    auto* panel = root->AddComponent<FormationRightPanelController>();
    panel->powerLabel = NewWith<vask::widgets::UILabel>("Power", root);
    panel->operationLabel = NewWith<vask::widgets::UILabel>("Operation", root);
    FormationItemController* output = NewPositionCell("Output", root, 0);
    FormationItemController* player = NewPositionCell("Player", root, 2);
    FormationItemController* shields = NewPositionCell("Shields", root, 3);
    FormationItemController* aid = NewPositionCell("Aid", root, 4);
    panel->outputItem = output->get_gameObject();
    panel->playerItem = player->get_gameObject();
    panel->shieldsItem = shields->get_gameObject();
    panel->aidItem = aid->get_gameObject();
    // The avatars stand in their cells already, so nothing is loaded.
    auto seat = [&](FormationItemController* cell, int32_t place) {
        // The avatar is put into the cell and its list before set_Fighter, so the cell finds one
        // there when the fighter arrives.
        GameObject* avatar = NewObject("Avatar", cell->get_gameObject());
        cell->avatar = avatar;
        cell->avatarList->Add(avatar);
        cell->set_Fighter(campaign->GetFighterList()->get_Item(place));
        return avatar;
    };
    GameObject* outputAvatar = seat(output, 0);
    seat(player, 2);
    GameObject* shieldsAvatar = seat(shields, 3);
    root->SetActive(true);
    harness.RunFrames(2);
    // The expected power is asked of the formation itself, so the check does not depend on how the
    // fixture's fighters add up.
    harness.Check(TextOf(panel->operationLabel) == L::kFormationBattleText &&
                      TextOf(panel->powerLabel) == std::to_string(campaign->Power()) &&
                      Shadowed(panel->operationLabel) && Shadowed(panel->powerLabel),
                  "the battle text and the lineup's power, shadowed");

    // Dragging the output avatar onto the shields cell swaps places 0 and 3
    // and the two avatars, loading none.
    output->BeginDrag(Vector3(0, 0, 0));
    // The object under the finger is passed in directly, since these cells have no colliders to be
    // hit.
    output->DragTo(Vector3(3, 4, 0), shields->get_gameObject());
    harness.Check(shields->bg1->get_activeSelf(), "the cell under the avatar lights up");
    output->Drop(shields->get_gameObject());
    harness.RunFrames(2);
    // Place 0 held 5003 and place 3 held 5000; after the drop they hold each other's ID.
    harness.Check(campaign->GetIndexList()->get_Item(0) == Lineups::kFirstCopy &&
                      campaign->GetIndexList()->get_Item(3) == Lineups::kFirstCopy + 3,
                  "places 0 and 3 swapped");
    // Both load IDs still at 0 show that no avatar was asked for, and the parent check shows that
    // the object itself moved, not just the reference.
    harness.Check(output->avatar.Get() == shieldsAvatar && shields->avatar.Get() == outputAvatar &&
                      output->doLoadID == 0 && shields->doLoadID == 0 && !shields->bg1->get_activeSelf() &&
                      shieldsAvatar->get_transform()->get_parent() == output->get_transform(),
                  "the avatars changed cells without a load");

    // Dropped outside every cell the avatar goes home; nothing changes.
    output->BeginDrag(Vector3(0, 0, 0));
    // The output cell holds the shields avatar since the swap, so that is the one dragged away and
    // checked below.
    output->DragTo(Vector3(50, 50, 0), nullptr);
    output->Drop(nullptr);
    harness.RunFrames(1);
    const Vector3 home = shieldsAvatar->get_transform()->get_localPosition();
    harness.Check(campaign->GetIndexList()->get_Item(0) == Lineups::kFirstCopy && output->avatar.Get() == shieldsAvatar &&
                      home.x == 0 && home.y == 20 && home.z == 0,
                  "the avatar back in its cell, the lineup unchanged");

    // Two presses before the reply send one request; a failed reply hides
    // the mask and lets the button send again.
    auto* views = vask::zuv::Zuv::get_ViewManager();
    // Reads the view manager's set of loading tags afresh each time it is called, so one lambda
    // serves the checks before and after a reply.
    auto masked = [&] { return views->loadingTagSet->ContainsKey(Kelto::Str(L::kStageLoadingTag)); };
    panel->OperationBtnClickHandler(nullptr);
    panel->OperationBtnClickHandler(nullptr);
    // The whole list of sent IDs is compared, so a second or a different request would fail the
    // check.
    harness.Check(lineups.ctx.RequestIDs() == std::vector<int32_t>{vask::zuv::server::BattleService::OPERATION_ID_CampaignBattle} &&
                      masked(),
                  "one campaign battle request, the loading mask up");
    auto* failed = Kelto::New<vask::zuv::basal::ZuvResponse>();
    failed->result = 101;
    // The replies are handed to the callback by the test itself; no server answers the requests.
    panel->RequestBattleCallback(failed);
    harness.Check(!masked() && !panel->locked, "a failed request hides the mask and frees the button");
    panel->OperationBtnClickHandler(nullptr);
    // Two in all: the single one from the double press and this new one, sent after the failure
    // had released the lock.
    harness.Check(lineups.ctx.RequestIDs().size() == 2, "the button sends again");

    // The arena's defence saves: the save text, no mask, and a success
    // closes the screen and completes the formation.
    int completed = 0;
    // Counts completions over the rest of the run: one for the campaign's success just below and
    // one for the saved defence, hence the 2 at the end.
    FormationEvents::get_INS()->onFormationCompleted->Add(
        FormationEvents::E::Handler::FromLambda([&](auto*) { ++completed; }));
    auto* done = Kelto::New<vask::zuv::basal::ZuvResponse>();
    done->result = 100;
    panel->RequestBattleCallback(done);
    // The last campaign press put the mask up again. It is taken down here so that the later check
    // speaks of the save alone.
    views->HideLoading(Kelto::Str(L::kStageLoadingTag));
    lineups.Open(FormationID::COLOSSEO_DEF);
    // The panel stays enabled while the kind changes, so it is marked by hand to redraw its text
    // in the next frame.
    panel->changed = true;
    harness.RunFrames(1);
    harness.Check(TextOf(panel->operationLabel) == L::kFormationSaveText, "the save text");
    panel->OperationBtnClickHandler(nullptr);
    harness.Check(!masked(), "a save shows no mask");
    panel->RequestBattleCallback(done);
    const auto state = views->GetView(Kelto::Str(vask::zuv::basal::ViewKeys::FORMATION_VIEW))->get_State();
    // Either state will do, since closing may still be under way when the callback returns.
    harness.Check(completed == 2 && (state == vask::zuv::basal::ViewState::CLOSING || state == vask::zuv::basal::ViewState::CLOSED),
                  "the saved lineup closes the screen");
    return harness.Finish();
}
}  // namespace

TEST(FormationUIController, TabsReuseThePooledCellsAndTheExpeditionShowsBarsOnTallerCells)
{
    // This style runs the test binary again for the child, so the scenario starts in a fresh
    // process and not in a copy of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs inside the child and its result becomes the exit code. The empty pattern
    // accepts whatever the child prints, so the code alone decides.
    EXPECT_EXIT(std::exit(RunCandidateGrid()), ::testing::ExitedWithCode(0), "");
}

TEST(FormationRightPanelController, OnePressOneRequestAndADragSwapsPlacesAndAvatarsWithoutLoading)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own keeps the first scenario's engine, registered domains and events out of
    // this one.
    EXPECT_EXIT(std::exit(RunLineupPanel()), ::testing::ExitedWithCode(0), "");
}
