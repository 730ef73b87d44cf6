/*
 * Runs the generals' and the totems' screens from one shared controller, while two subclasses
 * supply the view key, the listed fighter types, the promote prefab and the panel depths. Events
 * mostly raise flags; Update follows the tab toggles, then redraws the resources or rebuilds the
 * list when a flag is up. Items and tab panels arrive through asset callbacks, so a rebuild
 * refills the items already there and requests the rest. The selected fighter lives in the roster,
 * not here, and is handed to the panels after a rebuild and when a panel arrives. Start must
 * precede Update, since it creates the item lists.
 */
#include "vask/zuv/fighter/screens/FighterScreens.h"

#include <cstdio>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/FighterSkillPanel.h"
#include "vask/zuv/fighter/screens/FighterTotemPanel.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/VIPOwner.h"

namespace vask::zuv::fighter
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::FighterType;
using basal::domain::ResourcesType;
using common::SetShown;
using LudraEngine::GameObject;
using Loaded = basal::CallbackNoState<GameObject*>;
using Effect = vask::widgets::UILabel::Effect;
using Types = System::Collections::Generic::List<FighterType>;
using screenparts::ComponentOf;
using screenparts::Roster;

// Above this player level the skill tab opens.
constexpr int32_t kSkillTabLevel = 4;


// Pads the index to three digits so that names sort as text in number order: 7 gives "007" and 12
// gives "012", where a bare "12" would sort before "7". The order holds up to index 999.
System::String* ItemName(const char* prefix, int32_t index)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", index);
    return Kelto::Str(std::string(prefix) + digits);
}

// Recruitable rows sort ahead of the others.
const char* UnCallPrefix(FighterModel* model)
{
    // A fighter without a recruit cost counts as not recruitable. The answer depends on what the
    // player holds now, so callers ask again when they rename an item.
    basal::domain::DemandResult* cost = model->GetFirstRecruitGoodsCost();
    return cost != nullptr && cost->IsSatisfy() ? L::kFighterRecruitableItemPrefix : L::kFighterUnCallItemPrefix;
}

// Without player data the level reads as 0, which keeps the skill tab locked.
int32_t PlayerLevel()
{
    player::Player* me = DomainUtil::GD<player::Player>();
    return me != nullptr ? me->get_Level() : 0;
}


void ShowResource(GameObject* label, ResourcesType type)
{
    // The label is optional, but the resource owner is not: it is required as soon as there is a
    // label to fill.
    if (label == nullptr)
        return;
    basal::domain::ResourceOwner* resources = Kelto::NotNull(DomainUtil::get_ResourceOwner());
    ZuvLudraUtil::SetLabelText(label, System::Int32::ToString(resources->GetResourceNum(type)), Effect::Shadow);
}

// Prefers the grid component's own AddChild; a plain object merely becomes the parent, and with no
// grid at all the item keeps the parent it had.
void AddToGrid(GameObject* grid, GameObject* item)
{
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->AddChild(item->get_transform());
    else if (grid != nullptr)
        item->get_transform()->set_parent(grid->get_transform());
    // Set after the parenting, so that the item ends at local scale 1 whichever branch ran.
    item->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
}
}  // namespace

// Reads the roster afresh on each call, so a selection made elsewhere is seen without being copied
// here. Null when no fighter is selected.
Fighter* FighterScreenController::Selected()
{
    return Roster()->get_SelectedFighter();
}

void FighterScreenController::Start()
{
    // The lists come first because the item callbacks append to them and RebuildList reads their
    // counts.
    fighterItemList = Kelto::New<ObjectList>();
    uncallFighterItemList = Kelto::New<ObjectList>();
    if (const char* promote = PromotePrefab())
        LoadPanel(promote, &FighterScreenController::LoadPromoteContainerCallback);
    LoadPanel(L::kFighterSkillPanelPrefab, &FighterScreenController::LoadSkillContainerCallback);
    LoadPanel(L::kFighterAbilityPanelPrefab, &FighterScreenController::LoadAbilityContainerCallback);
    LoadPanel(L::kFighterExpPanelPrefab, &FighterScreenController::LoadExpContainerCallback);
    // Added here and not in Listen, so OnDisable does not take it away: the handler has to hear of
    // this view going to sleep whether or not the screen is enabled.
    basal::ViewEvents::get_Instance()->onSleep->Add(
        basal::ViewEvents::SleepEvent::Handler::Bind<&FighterScreenController::ViewSleepHandler>(this));
}

// One loader serves the four tab panels; the member pointer says which callback stores and
// installs the loaded object.
void FighterScreenController::LoadPanel(const char* prefab, void (FighterScreenController::*done)(GameObject*))
{
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    storage->Load<GameObject>(FighterAssetBundleName::get_BASIC(), Kelto::Str(prefab),
                              Kelto::New<Loaded>(Loaded::One::FromLambda([this, done](GameObject* loaded) {
                                  (this->*done)(loaded);
                              })));
}

// Adds or removes the same pair of handlers. They are bound anew on each call, so Remove relies on
// handlers being matched by target and method, not by identity.
void FighterScreenController::Listen(bool on)
{
    auto* roster = FighterEvents::E<vask::core::EventArgs*>::Handler::Bind<&FighterScreenController::FighterOwnerChangedHandler>(this);
    auto* resource = MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&FighterScreenController::ResourceChangedHandler>(this);
    if (on)
    {
        FighterEvents::get_INS()->onFighterOwnerChanged->Add(roster);
        MainEvents::get_INS()->onResourceChanged->Add(resource);
        return;
    }
    FighterEvents::get_INS()->onFighterOwnerChanged->Remove(roster);
    MainEvents::get_INS()->onResourceChanged->Remove(resource);
}

void FighterScreenController::OnEnable()
{
    Listen(true);
    if (auto* scroll = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        scroll->ResetPosition();
    // The flag decides between starting at the first fighter and keeping the selection.
    // ViewSleepHandler clears it, so a view that comes back from sleep keeps its fighter; an empty
    // list selects null.
    if (selectedFighterChanged)
    {
        FighterOwner::FighterList* first = Roster()->GetFighterList(FirstType());
        Roster()->set_SelectedFighter(first->get_Count() > 0 ? first->get_Item(0) : nullptr);
    }
    // Run as a fiber because the tab is selected a step later, not during enabling.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(SelectTab()));
    changed = true;
    resChanged = true;
    // Raised again for the next opening, after this one has used it. During a battle it stays as
    // it was, so a flag cleared by sleep still keeps the selection at later openings.
    if (!Zuv::IsInBattle)
        selectedFighterChanged = true;
}

void FighterScreenController::OnDisable()
{
    Listen(false);
}

Kelto::Enumerator FighterScreenController::SelectTab()
{
    // Gives up one step first, so that the rest of the enabling is over before the tab group's
    // first entry is selected.
    co_yield nullptr;
    main::ZuvTabManager::Get()->SelectTab(TabType(), 0);
}

// The event reports the sleep of other views too, hence the comparison with this screen's key, by
// the text and not by the pointer.
void FighterScreenController::ViewSleepHandler(SleepInfo* info)
{
    basal::View* view = info != nullptr ? info->Sender : nullptr;
    if (view != nullptr && view->get_Key() != nullptr && view->get_Key()->ToUTF8() == ViewKey())
        selectedFighterChanged = false;
}

void FighterScreenController::ResourceChangedHandler(ResourceInfo* info)
{
    ResourceChangedArgs* args = info != nullptr ? info->Args : nullptr;
    // Only coins and diamonds have labels here, so changes of other resources cause no redraw.
    if (args != nullptr &&
        (args->GetResourcesType() == ResourcesType::COIN || args->GetResourcesType() == ResourcesType::DIAMOND))
        resChanged = true;
}

// Just raises the flag: several roster changes within a frame cost one rebuild in the next Update.
void FighterScreenController::FighterOwnerChangedHandler(PlainInfo*)
{
    changed = true;
}

void FighterScreenController::FollowTabs()
{
    // A tab whose toggle turned since the last frame takes it, with its label.
    GameObject* buttons[] = {promoteBtn, skillBtn, abilityBtn, expBtn};
    void (FighterScreenController::*changes[])(GameObject*) = {
        &FighterScreenController::Change2PromoteTab, &FighterScreenController::Change2SkillTab,
        &FighterScreenController::Change2AbilityTab, &FighterScreenController::Change2ExpTab};
    // Bit i of tabsOn holds the last value seen for buttons[i], so the two arrays must keep the
    // same order. Say tabsOn is 1 (promote) and the player picks skill: at i = 0 the toggle is
    // off, the mask drops to 0 and the promote tab's change runs; at i = 1 the toggle is on, the
    // mask becomes 2 and the skill tab's change runs.
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* toggle = ComponentOf<vask::widgets::UIToggle>(buttons[i]);
        // A button without a toggle is passed over and its bit stays as it is.
        if (toggle == nullptr)
            continue;
        const int32_t bit = 1 << i;
        if (toggle->get_value() == ((tabsOn & bit) != 0))
            continue;
        tabsOn ^= bit;
        auto* label = buttons[i]->GetComponentInChildren<vask::widgets::UILabel>();
        // Picked first: GCC 12's bounds check of a call through an element
        // of a member-pointer array reads a wrong index when an argument
        // calls, and the sanitizer build jumped to a wild address.
        const auto change = changes[i];
        (this->*change)(label != nullptr ? label->get_gameObject() : nullptr);
    }
}

// Polls the toggles each frame, but does the costly work only when a flag asks for it.
void FighterScreenController::Update()
{
    FollowTabs();
    if (resChanged)
    {
        // Lowered before the work, so a change reported while redrawing is kept for the next frame
        // instead of being wiped.
        resChanged = false;
        ShowResource(diamondNumLabel, ResourcesType::DIAMOND);
        ShowResource(coinNumLabel, ResourcesType::COIN);
        ResourcesRedrawn();
    }
    if (!changed)
        return;
    changed = false;
    // The order matters to the subclasses: ListRebuilt comes last and sees the finished list and
    // the panels already filled.
    RebuildList();
    HandToPanels();
    ListRebuilt();
}

// Matches fighters to items by position. With three items and five owned fighters, items 0 to 2
// are refilled and two more are requested, each request carrying its fighter to the callback.
void FighterScreenController::RebuildList()
{
    auto* types = Kelto::New<Types>();
    AddOwnedTypes(types);
    FighterOwner::FighterList* owned = Roster()->GetFighterList(types);
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    using WithFighter = Kelto::Delegate<void(GameObject*, Fighter*)>;
    using WithModel = Kelto::Delegate<void(GameObject*, FighterModel*)>;
    for (int32_t i = 0, n = owned->get_Count(); i < n; ++i)
    {
        Fighter* shown = owned->get_Item(i);
        if (i < fighterItemList->get_Count())
            Kelto::NotNull(fighterItemList->get_Item(i)->GetComponent<FighterItemController>())->UpdateByData(shown);
        else
            storage->Load<GameObject, Fighter*>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterItemPrefab),
                                                WithFighter::Bind<&FighterScreenController::LoadItemCallback>(this), shown);
    }
    FighterOwner::Models* uncalled = Roster()->GetUnCallFighterList(UnCallType());
    for (int32_t j = 0, n = uncalled->get_Count(); j < n; ++j)
    {
        FighterModel* model = uncalled->get_Item(j);
        if (j < uncallFighterItemList->get_Count())
        {
            GameObject* item = uncallFighterItemList->get_Item(j);
            // The prefix is worked out again because the cost may have become payable, or stopped
            // being so, since the item was last named, and the name sets its place.
            item->set_name(ItemName(UnCallPrefix(model), j));
            Kelto::NotNull(item->GetComponent<UnCallFighterItemController>())->UpdateByData(model);
        }
        else
            storage->Load<GameObject, FighterModel*>(FighterAssetBundleName::get_BASIC(),
                                                     Kelto::Str(L::kFighterUnCallItemPrefab),
                                                     WithModel::Bind<&FighterScreenController::LoadUncallItemCallback>(this),
                                                     model);
    }
    // Surplus items are hidden, not removed: with five items and three fighters left to recruit,
    // items 3 and 4 go dark but stay in the list.
    for (int32_t k = uncalled->get_Count(); k < uncallFighterItemList->get_Count(); ++k)
        uncallFighterItemList->get_Item(k)->SetActive(false);
    // Comes after the renaming and hiding, so the layout takes both into account. Items still
    // loading join through AddToGrid in their callbacks.
    if (auto* grid = ComponentOf<vask::widgets::UIGrid>(fighterGrid))
        grid->Reposition();
}

// Panels that have not arrived yet are skipped, which is why InstallPanel calls this again. The
// panels may be handed null when nothing is selected.
void FighterScreenController::HandToPanels()
{
    Fighter* shown = Selected();
    // The promote panel differs between the two screens, so it is tried for both classes and the
    // one it carries takes the fighter.
    if (auto* panel = ComponentOf<PromoteContainerController>(PromotePanel()))
        panel->UpdateByData(shown);
    if (auto* panel = ComponentOf<TotemPromoteContainerController>(PromotePanel()))
        panel->UpdateByData(shown);
    if (auto* panel = ComponentOf<SkillContainerController>(skillContainer))
        panel->UpdateByData(shown);
    if (auto* panel = ComponentOf<AbilityContainerController>(abilityContainer))
        panel->UpdateByData(shown);
    if (auto* panel = ComponentOf<UpgradeContainerController>(upgradeContainer))
        panel->UpdateByData(shown);
}

// Expects the caller to have stored the panel in its field already: HandToPanels and
// DepthAfterLoading both find it through that field.
void FighterScreenController::InstallPanel(GameObject* loaded, bool active)
{
    ZuvLudraUtil::AddChildAndReset(loaded, container);
    loaded->SetActive(active);
    // Without this, a panel arriving after the last rebuild would wait for the next roster change
    // to get its fighter.
    HandToPanels();
    // A depth of 0 means that this panel asks for no change. Otherwise the box's panel is set
    // first, and then the view is told to update its depths.
    if (const int32_t depth = DepthAfterLoading(loaded); depth > 0)
    {
        if (vask::widgets::UIPanel* panel = boxPanel)
            panel->set_depth(depth);
        if (basal::View* view = Kelto::NotNull(Zuv::get_ViewManager())->GetView(Kelto::Str(ViewKey())))
            view->UpdatePanelDepth();
    }
}

// The one panel that is installed visible; the other three start hidden until their tab is
// switched on.
void FighterScreenController::LoadPromoteContainerCallback(GameObject* loaded)
{
    SetPromotePanel(Kelto::NotNull(loaded));
    InstallPanel(loaded, true);
}

void FighterScreenController::LoadSkillContainerCallback(GameObject* loaded)
{
    // Stored before installing, since the generals' DepthAfterLoading tells the skill panel apart
    // by comparing with this field.
    skillContainer = Kelto::NotNull(loaded);
    InstallPanel(loaded, false);
}

void FighterScreenController::LoadAbilityContainerCallback(GameObject* loaded)
{
    abilityContainer = Kelto::NotNull(loaded);
    InstallPanel(loaded, false);
}

void FighterScreenController::LoadExpContainerCallback(GameObject* loaded)
{
    upgradeContainer = Kelto::NotNull(loaded);
    InstallPanel(loaded, false);
}

// A failed load is dropped here, leaving the list without an empty entry.
void FighterScreenController::LoadItemCallback(GameObject* loaded, Fighter* shown)
{
    if (loaded == nullptr)
        return;
    fighterItemList->Add(loaded);
    Kelto::NotNull(loaded->GetComponent<FighterItemController>())->UpdateByData(shown);
    // The item is already in the list, so its own index is the count less one: the third to arrive
    // is numbered 002.
    loaded->set_name(ItemName(L::kFighterOwnedItemPrefix, fighterItemList->get_Count() - 1));
    AddToGrid(fighterGrid, loaded);
}

void FighterScreenController::LoadUncallItemCallback(GameObject* loaded, FighterModel* model)
{
    if (loaded == nullptr)
        return;
    uncallFighterItemList->Add(loaded);
    // Named before it joins the grid, so it enters with the name that sets its place; its contents
    // are filled last.
    loaded->set_name(ItemName(UnCallPrefix(model), uncallFighterItemList->get_Count() - 1));
    AddToGrid(fighterGrid, loaded);
    Kelto::NotNull(loaded->GetComponent<UnCallFighterItemController>())->UpdateByData(model);
}

// Serves both directions of a toggle. Turning off touches only the label, and the tab that turns
// on switches the panels, so the order in which FollowTabs reports the two does not matter.
void FighterScreenController::ShowTab(GameObject* button, GameObject* shown, GameObject* label)
{
    auto* toggle = ComponentOf<vask::widgets::UIToggle>(button);
    // Without a toggle or a label nothing changes, the panels included.
    if (toggle == nullptr || label == nullptr)
        return;
    LudraEngine::Transform* at = label->get_transform();
    LudraEngine::Vector3 position = at->get_localPosition();
    auto* text = label->GetComponent<vask::widgets::UILabel>();
    if (!toggle->get_value())
    {
        if (text != nullptr)
            text->set_color(LudraEngine::Color(1, 1, 1, 1));
        // Only x moves, 5 to the left of its place when selected; y and z keep the values read
        // above.
        position.x = -5.0f;
        at->set_localPosition(position);
        return;
    }
    // Hides the other panels along with showing the chosen one. If the chosen one has not loaded,
    // shown is null and the loaded panels are all hidden.
    for (GameObject* panel : {PromotePanel(), skillContainer.Get(), abilityContainer.Get(), upgradeContainer.Get()})
        if (panel != nullptr)
            panel->SetActive(panel == shown);
    if (text != nullptr)
        text->set_color(basal::domain::ZuvColors::GetColor(basal::domain::ZuvColor::PALE_WHITE));
    position.x = 0.0f;
    at->set_localPosition(position);
}

void FighterScreenController::Change2PromoteTab(GameObject* label)
{
    ShowTab(promoteBtn, PromotePanel(), label);
}

void FighterScreenController::Change2SkillTab(GameObject* label)
{
    ShowTab(skillBtn, skillContainer, label);
}

void FighterScreenController::Change2AbilityTab(GameObject* label)
{
    ShowTab(abilityBtn, abilityContainer, label);
}

void FighterScreenController::Change2ExpTab(GameObject* label)
{
    ShowTab(expBtn, upgradeContainer, label);
}

// Plays the sound only. The tab itself changes through its toggle, which FollowTabs notices.
void FighterScreenController::BtnClickHandler(GameObject*)
{
    common::PlaySound(main::ZuvAudioName::COMMON_TABLE());
}

void FighterScreenController::CloseBtnClick(GameObject*)
{
    common::PlaySound(main::ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKey()));
}

void FighterScreenController::CoinAddBtnClickHandler(GameObject*)
{
    // The confirm box takes its arguments as an object array, so the resource type is boxed into
    // its single slot.
    auto* params = Kelto::Array<System::Object*>::New(1);
    (*params)[0] = Kelto::Box(ResourcesType::COIN);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}

void FighterScreenController::DiamondAddBtnClickHandler(GameObject*)
{
    // The VIP screen has one page, which holds the charge rows.
    if (auto* vip = DomainUtil::GD<player::VIPOwner>())
        vip->OpenVIPView(player::VIPViewType::VIP);
}

const char* GeneralUIController::ViewKey()
{
    return basal::ViewKeys::GENERAL_VIEW;
}

// Both types go into one list, so lords and generals share the owned items.
void GeneralUIController::AddOwnedTypes(Types* types)
{
    types->Add(FighterType::LORD);
    types->Add(FighterType::GENERAL);
}

const char* GeneralUIController::PromotePrefab()
{
    return L::kFighterPromotePanelPrefab;
}

// The skill panel leaves the depth alone; the promote, ability and experience panels each bring
// the box to 21000.
int32_t GeneralUIController::DepthAfterLoading(GameObject* panel)
{
    return panel == skillContainer ? 0 : 21000;
}

void GeneralUIController::ResourcesRedrawn()
{
    Fighter* shown = Selected();
    SetShown(skillRedPoint, shown != nullptr && shown->HasSkillTips());
}

// Runs after each rebuild, so reaching level 5 takes effect at the next one. The red point stays
// hidden while the tab is locked, even if the fighter has skill tips.
void GeneralUIController::ListRebuilt()
{
    // Below the skills' level the skill tab cannot be switched on.
    const bool open = PlayerLevel() > kSkillTabLevel;
    Fighter* shown = Selected();
    SetShown(skillRedPoint, open && shown != nullptr && shown->HasSkillTips());
    if (auto* toggle = ComponentOf<vask::widgets::UIToggle>(skillBtn))
        toggle->set_enabled(open);
}

// The red point follows the label: the base moves the label between 0 and -5, and the point moves
// between 50 and 45, so their distance stays the same.
void GeneralUIController::Change2SkillTab(GameObject* label)
{
    FighterScreenController::Change2SkillTab(label);
    auto* toggle = ComponentOf<vask::widgets::UIToggle>(skillBtn);
    if (toggle != nullptr && skillRedPoint != nullptr)
        skillRedPoint->get_transform()->set_localPosition(LudraEngine::Vector3(toggle->get_value() ? 50.0f : 45.0f, 30, 0));
}

void GeneralUIController::BtnClickHandler(GameObject* button)
{
    // The exact opposite of the test in ListRebuilt: at level 4 the tip shows, at 5 it does not.
    // The null check keeps a missing button from equalling an unset skillBtn.
    if (PlayerLevel() <= kSkillTabLevel && button != nullptr && button == skillBtn)
        screenparts::Tip(this, L::kFighterSkillTabLockedTip);
    FighterScreenController::BtnClickHandler(button);
}

const char* TotemUIController::ViewKey()
{
    return basal::ViewKeys::TOTEM_VIEW;
}

void TotemUIController::AddOwnedTypes(Types* types)
{
    types->Add(FighterType::TOTEM);
}

const char* TotemUIController::PromotePrefab()
{
    return L::kFighterTotemPromotePanelPrefab;
}

int32_t TotemUIController::DepthAfterLoading(GameObject* panel)
{
    // Only the ability and experience panels raise the box here, to 30000; the promote and skill
    // panels leave it as it is.
    return panel == abilityContainer || panel == upgradeContainer ? 30000 : 0;
}

// The mask covers the case of no selected fighter, as when OnEnable found an empty list, and goes
// again at the first rebuild with a selection.
void TotemUIController::ListRebuilt()
{
    SetShown(mask, Selected() == nullptr);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterScreenController)
KELTO_DEFINE(vask::zuv::fighter::GeneralUIController)
KELTO_DEFINE(vask::zuv::fighter::TotemUIController)
