/*
 * Drives the main city's interface: the folding menu, the activity icons and which sections are on
 * screen. Both icon groups clone a template button into entries that each hold one menu kind, draw
 * its sprite and red dot, and turn a tap into a locked tip or a click event for listeners to act
 * on. The menu flips one opened flag and tweens its entries away from the template's place or back
 * to it, hiding them when the fold ends. Section visibility is worked out anew at every update
 * from the battle state and the current panel.
 */
#include "vask/zuv/manor/ui/ManorUI.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/manor/scene/ManorController.h"
#include "vask/zuv/manor/ui/ManorMenuTypes.h"
#include "vask/zuv/manor/ui/ZuvManorUiLiterals.h"
#include "vask/zuv/modules/manor/ManorEvents.h"

namespace vask::zuv::manor
{
// The members other than NONE are used as flags: ManorUIController tests each one against a mask
// of sections.
KELTO_DEFINE_ENUM_MEMBERS(ManorUIMode, ::Kelto::kGameAssembly, "vask.zuv.manor", "ManorUIMode",
                          Kelto::Member("NONE", ManorUIMode::NONE), Kelto::Member("PLAYER", ManorUIMode::PLAYER),
                          Kelto::Member("RESOURCES", ManorUIMode::RESOURCES), Kelto::Member("CHAT", ManorUIMode::CHAT),
                          Kelto::Member("MENU", ManorUIMode::MENU), Kelto::Member("ACTIVITY", ManorUIMode::ACTIVITY))

namespace
{
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using contentTip::ContentTipEvents;
using contentTip::ZuvContentTipTypes;

void PlaySound(System::String* name)
{
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(name, false);
}

// Goes from the menu kind to its function number and on to that function's rule. The result is
// null without an owner, which the callers turn into level 0 or no description.
basal::domain::FuncSysModel* RuleOf(ManorMenuType type)
{
    auto* owner = basal::domain::DomainUtil::get_FuncSysOwner();
    return owner != nullptr
               ? owner->GetFuncSysModel(static_cast<basal::domain::ZuvFuncSys>(ManorMenuTypes::GetFuncSysType(type)))
               : nullptr;
}

// Null for a null object or one without the component, so list walks can skip such objects.
ManorMenuController* EntryOf(GameObject* go)
{
    return go != nullptr ? go->GetComponent<ManorMenuController>() : nullptr;
}

// A copy of the template under parent, at rest where the template rests.
GameObject* CloneEntry(GameObject* templ, LudraEngine::Transform* parent, ManorMenuType type)
{
    auto* entry = Kelto::NotNull(LudraEngine::Object::Instantiate<GameObject>(Kelto::NotNull(templ)));
    LudraEngine::Transform* t = entry->get_transform();
    t->set_parent(parent);
    // Scale and position are local to the parent, so they are set once the entry is under it.
    t->set_localScale(Vector3(1, 1, 1));
    t->set_localPosition(templ->get_transform()->get_localPosition());
    Kelto::NotNull(EntryOf(entry))->UpdateData(type);
    return entry;
}

// Whether a view of this key opening or closing folds the menu.
bool FoldsMenu(basal::View* view)
{
    // Compares the key's text, not the string object; a null view or one without a key folds
    // nothing.
    return view != nullptr && view->get_Key() != nullptr &&
           view->get_Key()->ToUTF8() == basal::ViewKeys::CAMPAIGN_VIEW;
}

// Called for each section at every update, so it touches the object only when its own active flag
// differs from the wanted one.
void SetShown(GameObject* section, bool shown)
{
    if (section != nullptr && section->get_activeSelf() != shown)
        section->SetActive(shown);
}

void Place(GameObject* section, float x, float y)
{
    if (section != nullptr)
        section->get_transform()->set_localPosition(Vector3(x, y, 0));
}
}  // namespace

// Only records the kind; the sprite follows in Update. The red dot is not refreshed here but in
// OnEnable or by the next matching tip event.
void ManorMenuController::UpdateData(ManorMenuType value)
{
    type = value;
    changed = true;
}

bool ManorMenuController::IsOpen()
{
    return ManorController::IsFunctionOpen(ManorMenuTypes::GetFuncSysType(type));
}

int32_t ManorMenuController::get_OpenLevel()
{
    basal::domain::FuncSysModel* rule = RuleOf(type);
    return rule != nullptr ? rule->get_OpenLevel() : 0;
}

System::String* ManorMenuController::get_OpenDesc()
{
    basal::domain::FuncSysModel* rule = RuleOf(type);
    return rule != nullptr ? rule->get_Desc() : nullptr;
}

basal::domain::FuncSysOwner* ManorMenuController::GetOwner()
{
    return basal::domain::DomainUtil::get_FuncSysOwner();
}

// A locked entry never gets a dot, even when its tip is on. AnyDot applies the same rule, so the
// folded menu's dot agrees with those of its entries.
void ManorMenuController::ShowRedPoint(bool show)
{
    if (redPoint != nullptr)
        redPoint->SetActive(show && IsOpen());
}

// Kinds may share a tip: BACKPACK, RANK and both guild entries have DEFAULT, so one DEFAULT event
// matches all of them.
bool ManorMenuController::CheckPoint(contentTip::ContentTipType kind)
{
    return kind == ManorMenuTypes::GetContentTipType(type);
}

void ManorMenuController::Update()
{
    if (!changed)
        return;
    changed = false;
    if (auto* button = get_gameObject()->GetComponent<vask::widgets::UIButton>())
        button->set_normalSprite(ManorMenuTypes::GetIconName(type));
}

void ManorMenuController::OnEnable()
{
    ContentTipEvents::get_INS()->onContentTip->Add(
        ContentTipEvents::E::Handler::Bind<&ManorMenuController::ContentTipHandler>(this));
    // A template enabled before it is given its entry has no dot to show.
    if (static_cast<int32_t>(type) != 0)
        ShowRedPoint(ZuvContentTipTypes::IsShowTip(ManorMenuTypes::GetContentTipType(type)));
}

void ManorMenuController::OnDisable()
{
    ContentTipEvents::get_INS()->onContentTip->Remove(
        ContentTipEvents::E::Handler::Bind<&ManorMenuController::ContentTipHandler>(this));
}

// The test for type 0 must stay ahead of CheckPoint, whose table lookup raises for a kind without
// a row.
void ManorMenuController::ContentTipHandler(ContentTipEvents::E::Info* info)
{
    if (info == nullptr || info->Args == nullptr || static_cast<int32_t>(type) == 0 || !get_gameObject()->get_activeSelf() ||
        !CheckPoint(info->Args->Type))
        return;
    ShowRedPoint(info->Args->IsShow);
}

// The sound plays for locked entries too. A locked one then shows its tip and sends no event; an
// open one only announces the click and opens no view itself.
void ManorMenuController::OnClick()
{
    PlaySound(main::ZuvAudioName::COMMON_OPENUI());
    if (!IsOpen())
    {
        ManorController::TipLocked(this, ManorMenuTypes::GetFuncSysType(type));
        return;
    }
    ManorEvents::get_INS()->onManorMenuClick->Trigger(this, ManorMenuArgs::Create(ManorMenuInfo::Create(type)));
}

// The lists must exist before Start fills them and before CheckShowRedPoint or OpenMenuAction
// walks them.
void MenuUIController::Ctor()
{
    HBtnList = Kelto::New<Entries>();
    VBtnList = Kelto::New<Entries>();
    running = Kelto::New<Tweens>();
}

GameObject* MenuUIController::AddEntry(ManorMenuType type, Entries* into)
{
    GameObject* entry = CloneEntry(copyBtn, get_transform(), type);
    into->Add(entry);
    return entry;
}

// The order of the kinds here fixes each entry's slot when the menu unfolds, as OpenMenuAction
// places entries by list index. The dot is checked after both lists are filled, since it is the
// sum of their entries.
void MenuUIController::Start()
{
    for (ManorMenuType type : {ManorMenuType::BACKPACK, ManorMenuType::GENERAL, ManorMenuType::TOTEM, ManorMenuType::WARE})
        AddEntry(type, HBtnList);
    for (ManorMenuType type : {ManorMenuType::LIVELY, ManorMenuType::TARGET})
        AddEntry(type, VBtnList);
    CheckShowRedPoint();
    if (menuBtn != nullptr)
        vask::widgets::UIEventListener::Get(menuBtn)->onClick =
            vask::widgets::UIEventListener::VoidDelegate::Bind<&MenuUIController::OpenMenuBtnClickHandler>(this);
    MainEventsEx::GetMainEvents(nullptr)->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&MenuUIController::GuideOperateHandler>(this));
    // The campaign's screen folds the menu when it opens or closes, and so
    // does a battle's end over it (the stage's close).
    auto fold = basal::ViewEvents::ArgsEvent::Handler::FromLambda([this](auto* info) {
        if (info != nullptr && FoldsMenu(info->Sender))
            CheckOpenMenuAction();
    });
    basal::ViewEvents::get_Instance()->onOpened->Add(fold);
    basal::ViewEvents::get_Instance()->onClosed->Add(fold);
    // The stage's events live in the game's context: a menu shown without
    // one has no battles to follow.
    if (Zuv::get_Events() != nullptr)
        battlestage::BattleStageEvents::get_Instance()->onStageClosed->Add(
            StageEvent::Handler::Bind<&MenuUIController::StageClosedHandler>(this));
}

// The stage handler is held from Start to OnDestroy, not from OnEnable to OnDisable, so it stays
// subscribed while a battle has the menu section hidden.
void MenuUIController::OnDestroy()
{
    if (Zuv::get_Events() != nullptr)
        battlestage::BattleStageEvents::get_Instance()->onStageClosed->Remove(
            StageEvent::Handler::Bind<&MenuUIController::StageClosedHandler>(this));
}

// Acts only while the campaign view is open. Folding goes through CheckOpenMenuAction, so a menu
// already folded is not opened by it.
void MenuUIController::StageClosedHandler(StageEvent::Info*)
{
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (views == nullptr || !views->IsOpened(Kelto::Str(basal::ViewKeys::CAMPAIGN_VIEW)))
        return;
    CheckOpenMenuAction();
    CheckShowRedPoint();
}

void MenuUIController::OnEnable()
{
    ContentTipEvents::get_INS()->onContentTip->Add(
        ContentTipEvents::E::Handler::Bind<&MenuUIController::ContentTipHandler>(this));
}

void MenuUIController::OnDisable()
{
    ContentTipEvents::get_INS()->onContentTip->Remove(
        ContentTipEvents::E::Handler::Bind<&MenuUIController::ContentTipHandler>(this));
}

// The guide's operation is handled as a tap on the menu button, with its sound and its toggle.
void MenuUIController::GuideOperateHandler(MainEvents::E<GuideOperateArgs*>::Info* info)
{
    GuideOperateArgs* operation = Kelto::NotNull(info)->Args;
    if (operation != nullptr && operation->get_Type() == basal::ZuvOperationType::OPEN_MENU)
        OpenMenuBtnClickHandler(menuBtn);
}

void MenuUIController::ContentTipHandler(ContentTipEvents::E::Info*)
{
    CheckShowRedPoint();
}

// Asks the tip state afresh for each entry and stops at the first unlocked one whose tip is on.
bool MenuUIController::AnyDot(Entries* entries)
{
    for (int32_t i = 0, n = entries->get_Count(); i < n; ++i)
        if (ManorMenuController* entry = EntryOf(entries->get_Item(i)))
            if (ZuvContentTipTypes::IsShowTip(ManorMenuTypes::GetContentTipType(entry->type)) && entry->IsOpen())
                return true;
    return false;
}

// hasRedPoint is kept up to date even while the menu is unfolded, but the button's dot shows only
// when it is folded, as the entries then carry no visible dots of their own.
void MenuUIController::CheckShowRedPoint()
{
    hasRedPoint = AnyDot(HBtnList) || AnyDot(VBtnList);
    if (redPoint != nullptr)
        redPoint->SetActive(!opened && hasRedPoint);
}

void MenuUIController::OpenMenuBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::MENU_OPEN());
    OpenMenuAction();
}

// OpenMenuAction toggles, so the test on opened makes this a pure fold: calling it twice in a row
// folds once and then does nothing.
void MenuUIController::CheckOpenMenuAction()
{
    if (opened)
        OpenMenuAction();
}

// A folding tween carries its entry as the completion parameter, because one handler serves them
// all and must know which entry to hide. An unfolding tween has no completion. Each tween goes
// into running so that the next toggle can stop it.
void MenuUIController::MoveEntry(GameObject* entry, Vector3 to, bool folding)
{
    auto* args = TweenKit::TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitPosition), to);
    if (folding)
    {
        auto* parameters = Kelto::Array<System::Object*>::New(1);
        (*parameters)[0] = entry;
        args->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&MenuUIController::FoldedHandler>(this), parameters);
    }
    running->Add(TweenKit::Tweens::Start(entry, TWEEN_SECONDS, args));
}

void MenuUIController::FoldedHandler(TweenKit::TweenEvent* e)
{
    // Unfolded again while it folded: the entry stays.
    if (opened || e == nullptr || e->Params == nullptr || e->Params->m_Length == 0)
        return;
    if (auto* entry = Kelto::Cast<GameObject>(static_cast<System::Object*>((*e->Params)[0])))
        entry->SetActive(false);
}

namespace
{
// The guide's menu judge reads the menu's state.
void TellGuide(bool opened)
{
    if (basal::GuideManager* guide = basal::GuideManager::get_Current())
        guide->set_MenuOpend(opened);
}
}  // namespace

void MenuUIController::OpenMenuAction()
{
    // Flipped before anything else, because CheckShowRedPoint and FoldedHandler below read the new
    // state.
    opened = !opened;
    // The entries move from their rest: a fold still under way stops where
    // it is rather than pull against the unfolding.
    for (int32_t i = 0, n = running->get_Count(); i < n; ++i)
        TweenKit::Tweens::Kill(running->get_Item(i));
    running->Clear();
    // The template never moves here, so its position serves as the origin for both directions and
    // repeated toggles do not drift.
    const Vector3 rest = Kelto::NotNull(static_cast<GameObject*>(copyBtn))->get_transform()->get_localPosition();
    if (opened)
    {
        if (redPoint != nullptr)
            redPoint->SetActive(false);
        SetShown(openIcon, true);
        SetShown(unOpenIcon, false);
        for (int32_t k = 0, n = HBtnList->get_Count(); k < n; ++k)
        {
            GameObject* entry = HBtnList->get_Item(k);
            // Active before its tween starts, since an earlier fold may have hidden it.
            entry->SetActive(true);
            // Slots count from 1: the first entry goes to rest.x + H_RAP - H_DELTA, the second to
            // rest.x + H_RAP - 2 * H_DELTA. A fourth kind in the list thus lands three H_DELTA
            // from the first.
            MoveEntry(entry, Vector3(rest.x + (H_RAP - static_cast<float>(k + 1) * H_DELTA), rest.y, rest.z), false);
        }
        for (int32_t i = 0, n = VBtnList->get_Count(); i < n; ++i)
        {
            GameObject* entry = VBtnList->get_Item(i);
            entry->SetActive(true);
            // The column works alike on y but adds its step: rest.y + V_RAP + V_DELTA, then rest.y
            // + V_RAP + 2 * V_DELTA.
            MoveEntry(entry, Vector3(rest.x, rest.y + (V_RAP + static_cast<float>(i + 1) * V_DELTA), rest.z), false);
        }
        TellGuide(true);
        return;
    }
    // With opened now false, this brings back the button's dot if a tip came on while the menu was
    // unfolded.
    CheckShowRedPoint();
    SetShown(unOpenIcon, true);
    SetShown(openIcon, false);
    for (Entries* list : {static_cast<Entries*>(HBtnList), static_cast<Entries*>(VBtnList)})
        for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
            MoveEntry(list->get_Item(i), rest, true);
    TellGuide(false);
}

void ActivityUIController::Ctor()
{
    btnMap = Kelto::New<Buttons>();
}

void ActivityUIController::Start()
{
    for (ManorMenuType type : {ManorMenuType::ACTIVITY, ManorMenuType::RANK, ManorMenuType::UNION_FEAST,
                               ManorMenuType::FUND, ManorMenuType::UNION_WAR})
    {
        // By the table, the two guild entries go to the horizontal grid and ACTIVITY, RANK and
        // FUND to the vertical one.
        vask::widgets::UIGrid* grid = ManorMenuTypes::IsHorizontal(type) ? HGrid : VGrid;
        GameObject* entry = CloneEntry(copyBtn, Kelto::NotNull(grid)->get_transform(), type);
        grid->AddChild(entry->get_transform());
        entry->get_transform()->set_localPosition(Vector3(0, 0, 0));
        // Presence is not unlocking: a locked entry is still shown if its predicate holds, and
        // tapping it gives the locked tip.
        entry->SetActive(ManorMenuTypes::IsShow(type));
        btnMap->set_Item(type, entry);
    }
    // An activity opened or an award taken shows and hides the entries on
    // the next frame; the icons listen for their whole life.
    player::PlayerEventsEX::GetPlayerEvents(nullptr)->onUpdateActivity->Add(
        player::PlayerEvents::E<System::Object*>::Handler::FromLambda([this](auto*) { UpdateActivityHandler(); }));
    // Laid out once at the end, after every entry has its parent and its active state.
    Kelto::NotNull(static_cast<vask::widgets::UIGrid*>(HGrid))->Reposition();
    Kelto::NotNull(static_cast<vask::widgets::UIGrid*>(VGrid))->Reposition();
}

// Uses the entries Start made, skipping a kind not in the map, and lays out both grids again
// because the set of active entries may have changed.
void ActivityUIController::ShowEntries()
{
    for (ManorMenuType type : {ManorMenuType::ACTIVITY, ManorMenuType::RANK, ManorMenuType::UNION_FEAST,
                               ManorMenuType::FUND, ManorMenuType::UNION_WAR})
    {
        GameObject* entry = nullptr;
        if (btnMap->TryGetValue(type, entry) && entry != nullptr)
            entry->SetActive(ManorMenuTypes::IsShow(type));
    }
    Kelto::NotNull(static_cast<vask::widgets::UIGrid*>(HGrid))->Reposition();
    Kelto::NotNull(static_cast<vask::widgets::UIGrid*>(VGrid))->Reposition();
}

void ActivityUIController::Update()
{
    if (!isChanged)
        return;
    // Cleared before the work, so a change flagged during ShowEntries is kept for the next update.
    // Several changes within one frame cost one refresh.
    isChanged = false;
    ShowEntries();
}

// Only the R1610 ratio is moved; on other ratios this method leaves the sections where they are.
// The positions are local to each section's parent, with z set to 0.
void ManorUIController::OnEnable()
{
    if (Zuv::ScreenRatioType != basal::ZuvScreenRatioType::R1610)
        return;
    Place(roleInfoUI, -478, 335);
    Place(activityUI, -590, 205);
    Place(resourceInfoUI, 150, 370);
    Place(chatUI, -565, -345);
    Place(menuUI, 575, -336);
}

// Battle wins over everything and hides all five sections. Without a panel all are shown; with
// one, its mode picks them and bits above 16 are dropped, so a mode of 35 gives 35 & 31 = 3, the
// sections of bits 1 and 2.
int32_t ManorUIController::ShownSections(bool inBattle, bool hasPanel, int32_t panelMode)
{
    constexpr int32_t kAll = 1 | 2 | 4 | 8 | 16;
    if (inBattle)
        return 0;
    return hasPanel ? panelMode & kAll : kAll;
}

void ManorUIController::Update()
{
    basal::ViewManager* views = Zuv::get_ViewManager();
    basal::View* panel = views != nullptr ? views->get_CurrPanel() : nullptr;
    // NONE is passed as the fallback for the panel's mode attribute. The 0 used without a panel
    // has no effect, since ShownSections ignores the mode in that case.
    const int32_t mode =
        panel != nullptr
            ? static_cast<int32_t>(panel->GetAttr<ManorUIMode>(Kelto::Str(LudraLiterals::kManorUIModeAttrKey), ManorUIMode::NONE))
            : 0;
    const int32_t shown = ShownSections(Zuv::IsInBattle, panel != nullptr, mode);
    SetShown(roleInfoUI, (shown & static_cast<int32_t>(ManorUIMode::PLAYER)) != 0);
    SetShown(resourceInfoUI, (shown & static_cast<int32_t>(ManorUIMode::RESOURCES)) != 0);
    SetShown(chatUI, (shown & static_cast<int32_t>(ManorUIMode::CHAT)) != 0);
    SetShown(menuUI, (shown & static_cast<int32_t>(ManorUIMode::MENU)) != 0);
    SetShown(activityUI, (shown & static_cast<int32_t>(ManorUIMode::ACTIVITY)) != 0);
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::ManorMenuController)
KELTO_DEFINE(vask::zuv::manor::MenuUIController)
KELTO_DEFINE(vask::zuv::manor::ActivityUIController)
KELTO_DEFINE(vask::zuv::manor::ManorUIController)
