/*
 * Lists the candidates of the chosen tab in a grid and draws each one's cell. Enabling, tab
 * toggles and owner events set the grid's changed flag; its Update then takes a list from the
 * FormationOwner and hands one Formationer to each cell through UpdateByData, which flags the cell
 * for its own Update. Taps and the guide both go through OnClick, which edits the lineup by way of
 * the owner and draws nothing itself. The current formation's kind decides the grid's cell height
 * as well as the bars and the attack icon inside a cell.
 */
#include "vask/zuv/formation/FormationScreen.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/FighterSkillInfo.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/common/ZuvTab.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/Formationer.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::formation
{
namespace
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using basal::domain::FightAbility;
using basal::domain::FighterQuality;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using common::PlaySound;

// Looked up afresh on each call, so neither class holds the owner; its domain must be registered
// before the screen's objects run.
FormationOwner* CandidatesOwner()
{
    return Kelto::NotNull(DomainUtil::GD<FormationOwner>());
}

// The screen's objects go together when it is destroyed: a part already
// gone is left alone.
void Show(GameObject* obj, bool shown)
{
    // op_Implicit also turns down an object the engine has destroyed while a pointer to it
    // remains, which a plain null test would let through.
    if (LudraEngine::Object::op_Implicit(obj))
        obj->SetActive(shown);
}

template <class T>
T* Of(GameObject* go)
{
    // A missing object and a missing component both come back as null, so callers need only one
    // test.
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

void SetSprite(GameObject* go, System::String* name)
{
    if (auto* sprite = Of<vask::widgets::UISprite>(go))
        sprite->set_spriteName(name);
}

void SetBar(GameObject* bar, int64_t value, int32_t max)
{
    // Both numbers become floats before the division: 250 of 1000 is 0.25, where whole numbers
    // would give 0. A maximum of 0 or less empties the bar instead of dividing by it.
    if (auto* progress = Of<vask::widgets::UIProgressBar>(bar))
        progress->set_value(max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0);
}

bool IsOn(GameObject* toggle)
{
    auto* on = Of<vask::widgets::UIToggle>(toggle);
    // An object without a toggle counts as on, so a call with a null toggle still chooses its tab.
    return on == nullptr || on->get_value();
}
}  // namespace

// --- the candidate grid

void FormationUIController::Start()
{
    formationItemList->Clear();
}

void FormationUIController::Listen(bool on)
{
    // One handler serves both events. It is bound anew on each call, so Remove relies on two
    // bindings of the same method and object counting as equal. OnEnable and OnDisable keep the
    // calls in pairs.
    auto* handler = FormationEvents::E::Handler::Bind<&FormationUIController::OwnerChangedHandler>(this);
    auto* fighters = fighter::FighterEvents::get_INS()->onFighterOwnerChanged.Get();
    auto* formations = FormationEvents::get_INS()->onFormationOwnerChanged.Get();
    if (on)
    {
        fighters->Add(handler);
        formations->Add(handler);
    }
    else
    {
        fighters->Remove(handler);
        formations->Remove(handler);
    }
}

void FormationUIController::OnEnable()
{
    // Check runs before the grid listens, so an event raised by it passes this grid by; the
    // changed flag set at the end covers that case.
    if (FormationImpl* current = CandidatesOwner()->GetCurFormation())
        current->Check();
    Listen(true);
    ResetScroll();
    Zuv::RunFiber(SelectTab().Get());
    changed = true;
}

void FormationUIController::OnDisable()
{
    Listen(false);
}

Kelto::Enumerator FormationUIController::SelectTab()
{
    // Lets OnEnable finish before the tab manager is asked. If there is no manager by then,
    // nothing is selected and curTab keeps its earlier value.
    co_yield nullptr;
    if (main::ZuvTabManager* tabs = main::ZuvTabManager::Get())
        tabs->SelectTab(common::ZuvTabType::FORMATION, kAllTab);
}

void FormationUIController::ResetScroll()
{
    if (auto* scroll = Of<vask::widgets::UIScrollView>(formationerScrollView))
        scroll->ResetPosition();
}

void FormationUIController::OwnerChangedHandler(FormationEvents::E::Info*)
{
    changed = true;
}

// Serves both halves of a tab switch. The toggle going on takes over curTab and asks for a
// rebuild; the one going off only gets its label's colour and place back. As the off half never
// touches curTab, the two may arrive in either order.
void FormationUIController::ChangeTab(GameObject* toggle, GameObject* label, int32_t tab)
{
    const bool on = IsOn(toggle);
    if (on)
    {
        ResetScroll();
        curTab = tab;
        changed = true;
    }
    if (label == nullptr)
        return;
    if (auto* text = label->GetComponent<vask::widgets::UILabel>())
        text->set_color(on ? basal::domain::ZuvColors::GetColor(basal::domain::ZuvColor::PALE_WHITE)
                           : LudraEngine::Color(1, 1, 1, 1));
    LudraEngine::Transform* transform = label->get_transform();
    Vector3 at = transform->get_localPosition();
    // Only x moves, to -5 for the chosen tab and 5 for the rest, so the label keeps its own y and
    // z.
    at.x = on ? -5.0f : 5.0f;
    transform->set_localPosition(at);
}

void FormationUIController::change2AllTab(GameObject* toggle)
{
    ChangeTab(toggle, allBtnLabel, 0);
}

void FormationUIController::change2SheildsTab(GameObject* toggle)
{
    ChangeTab(toggle, shieldBtnLabel, 1);
}

void FormationUIController::change2AidTab(GameObject* toggle)
{
    ChangeTab(toggle, aidBtnLabel, 2);
}

void FormationUIController::change2OutputTab(GameObject* toggle)
{
    ChangeTab(toggle, outputBtnLabel, 3);
}

void FormationUIController::change2TotemTab(GameObject* toggle)
{
    ChangeTab(toggle, totemBtnLabel, kTotemTab);
}

void FormationUIController::BtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_TABLE());
}

void FormationUIController::CloseBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::FORMATION_VIEW));
    CandidatesOwner()->ResetFormation();
}

void FormationUIController::Update()
{
    if (!changed)
        return;
    FormationOwner* owner = CandidatesOwner();
    // Tabs 4 and 0 have lists of their own. Any other value is cast straight to FightAdept, so tab
    // 2 asks for the generals whose role has the value 2, and the tab numbers must stay in step
    // with that enum.
    FormationOwner::Candidates* candidates =
        curTab == kTotemTab ? owner->GetTotemList()
        : curTab == kAllTab ? owner->GetAllFighterList()
                            : owner->GetGeneralList(static_cast<basal::domain::FightAdept>(curTab));
    const int32_t count = candidates->get_Count();
    // Cells are matched to candidates by position: cell i shows candidate i of the current list. A
    // cell may therefore stand for another fighter after any rebuild, and should not be kept as a
    // fighter's own.
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* cell = nullptr;
        if (i < formationItemList->get_Count())
        {
            cell = formationItemList->get_Item(i);
        }
        else
        {
            cell = Kelto::Cast<GameObject>(LudraEngine::Object::Instantiate(Kelto::NotNull(formationerItem.Get())));
            formationItemList->Add(cell);
        }
        cell->SetActive(true);
        Kelto::NotNull(cell->GetComponent<FormationerItemController>())->UpdateByData(candidates->get_Item(i));
        basal::ZuvLudraUtil::AddChild(formationerContainer, cell);
        // Set after AddChild, because a change of parent can alter the local scale.
        cell->get_transform()->set_localScale(Vector3(1, 1, 1));
    }
    // With 3 candidates after a list of 20, cells 3 to 19 are switched off here and still hold
    // their last candidate.
    for (int32_t i = count; i < formationItemList->get_Count(); ++i)
        formationItemList->get_Item(i)->SetActive(false);
    if (auto* grid = Of<vask::widgets::UIGrid>(formationerContainer))
    {
        // The height must be set before Reposition, which lays the cells out by it. Without a
        // current formation the cells take the lower height.
        FormationImpl* current = owner->GetCurFormation();
        const bool bars = current != nullptr && FormationIDS::ShowHP(current->GetFormationID());
        grid->cellHeight = bars ? kCellHeightWithBars : kCellHeight;
        grid->Reposition();
    }
    // Cleared last, so a rebuild that stops midway is tried again in the next frame.
    changed = false;
}

// --- one candidate

void FormationerItemController::Start()
{
    // The template star is itself the first star of the pool, so a candidate with one star needs
    // no copy, and one with none hides the template too. Contains keeps it from entering twice.
    if (star != nullptr && !starList->Contains(star))
        starList->Insert(0, star);
}

void FormationerItemController::OnEnable()
{
    MainEvents::get_INS()->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&FormationerItemController::GuideOperateHandler>(this));
}

void FormationerItemController::OnDisable()
{
    // A cell that comes back into use shows no bars until DrawBars has decided on them for the new
    // candidate.
    Show(hpbar, false);
    Show(mpbar, false);
    // Switched-off cells of the pool keep an old candidate, so they must stop listening, or the
    // guide could tap a cell that is not on show.
    MainEvents::get_INS()->onGuideOperate->Remove(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&FormationerItemController::GuideOperateHandler>(this));
}

void FormationerItemController::UpdateByData(Formationer* value)
{
    formationer = value;
    // Set even when the same candidate is handed over again, since its place in the lineup or its
    // health may have changed.
    changed = true;
}

void FormationerItemController::GuideOperateHandler(MainEvents::E<GuideOperateArgs*>::Info* info)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr || args->get_Type() != basal::ZuvOperationType::PUT_ON_FORMATION || formationer == nullptr)
        return;
    GuideOperateArgs::ParamList* param = args->get_Param();
    if (param == nullptr || param->get_Count() == 0)
        return;
    int64_t id = 0;
    // The guide passes the fighter's ID as decimal text in the first parameter. Text that is no
    // number, or another fighter's ID, leaves this cell alone.
    if (!System::Int64::TryParse(param->get_Item(0), id) || id != formationer->GetID())
        return;
    OnClick();
}

void FormationerItemController::OnClick()
{
    if (formationer == nullptr)
        return;
    FormationOwner* owner = CandidatesOwner();
    if (owner->HasFormationed(formationer->GetID()))
    {
        PlaySound(main::ZuvAudioName::COMMON_OFFBATTLE());
        owner->Remove(formationer->GetID());
        return;
    }
    // The fighter's voice is held back when the lineup is full, but PutOn is still called, leaving
    // the answer to the owner.
    if (!Kelto::NotNull(owner->GetCurFormation())->Full())
        fighter::FighterAudioUtil::PlaySelectAudio(formationer->GetFighter());
    owner->PutOn(formationer);
}

void FormationerItemController::Update()
{
    // A cell without a candidate returns with changed still set, so the drawing waits until
    // UpdateByData brings one. The draw methods below rely on this test and use formationer
    // unchecked.
    if (!changed || formationer == nullptr)
        return;
    changed = false;
    DrawQuality();
    DrawStars();
    if (levelLabel != nullptr)
        basal::ZuvLudraUtil::SetLabelText(levelLabel, System::Int32::ToString(formationer->GetLevel()),
                                          vask::widgets::UILabel::Effect::Shadow);
    FormationOwner* owner = CandidatesOwner();
    Show(selectIcon, owner->HasFormationed(formationer->GetID()));
    DrawAttack();
    DrawBars();
    FormationImpl* current = owner->GetCurFormation();
    // The mark shows on a candidate the current formation refuses; without a current formation
    // nobody is marked.
    Show(mark, current != nullptr && !current->CanPutOnFormation(formationer->GetID()));
}

void FormationerItemController::DrawQuality()
{
    fighter::Fighter* held = formationer->GetFighter();
    const FighterQuality quality = held->get_Quality();
    const std::string name = util::Enums::GetName(quality)->ToLowerInvariant()->ToUTF8();
    if (main::IconManager* icons = Zuv::IconManager)
        if (auto* sprite = Of<vask::widgets::UISprite>(icon))
            icons->GetUIIcon(sprite, held->get_Model()->get_ItemID());
    // Plain colours draw their own frame; a sub-grade, whose member name is
    // its base colour's, an underscore and the grade, draws its base colour's
    // frame with the grade mark over it.
    const std::string::size_type step = name.find('_');
    const bool sub = step != std::string::npos;
    // For "purple_2" step is 6 and the base is "purple". For "white" find gives npos, and substr
    // up to npos returns the whole name, so both sprites get the same frame and the grade mark is
    // hidden.
    const std::string base = name.substr(0, step);
    SetSprite(bg, Kelto::Str(L::kFormationFramePrefix + base));
    SetSprite(qualityIcon, Kelto::Str(L::kFormationFramePrefix + name));
    Show(qualityIcon, sub);
}

void FormationerItemController::DrawStars()
{
    const int32_t stars = formationer->GetStar();
    // Works like the grid's pool. Three stars on a fresh cell use the template and two copies; one
    // star later leaves item 0 on and hides items 1 and 2.
    for (int32_t i = 0; i < stars; ++i)
    {
        GameObject* one = nullptr;
        if (i < starList->get_Count())
        {
            one = starList->get_Item(i);
        }
        else
        {
            one = Kelto::Cast<GameObject>(LudraEngine::Object::Instantiate(Kelto::NotNull(star.Get())));
            starList->Add(one);
        }
        one->SetActive(true);
        basal::ZuvLudraUtil::AddChild(starContainer, one);
        one->get_transform()->set_localScale(Vector3(1, 1, 1));
    }
    for (int32_t i = stars; i < starList->get_Count(); ++i)
        starList->get_Item(i)->SetActive(false);
    if (auto* grid = Of<vask::widgets::UIGrid>(starContainer))
        grid->Reposition();
}

void FormationerItemController::DrawAttack()
{
    vask::widgets::UISprite* sprite = attackIcon;
    if (sprite == nullptr)
        return;
    FormationImpl* current = CandidatesOwner()->GetCurFormation();
    // No current formation counts as MONSTER, which is not among the two kinds that show the icon,
    // so the icon is hidden.
    const fighter::FormationID kind = current != nullptr ? current->GetFormationID() : fighter::FormationID::MONSTER;
    const bool shown = kind == fighter::FormationID::CANYOU || kind == fighter::FormationID::FURNACE;
    sprite->get_gameObject()->SetActive(shown);
    if (!shown)
        return;
    fighter::FighterModel::SkillInfos* skills = formationer->GetFighter()->get_Model()->GetSkillInfoList();
    if (skills == nullptr || skills->get_Count() == 0)
        return;
    // The first skill alone decides the icon. Its row is checked by type because the damage type
    // is read from ZuvSkillModel; the lower-case member name is the sprite's name.
    auto* row = dynamic_cast<skill::ZuvSkillModel*>(skills->get_Item(0)->GetSkillModel());
    if (row != nullptr)
        sprite->set_spriteName(util::Enums::GetName(row->GetDamageType())->ToLowerInvariant());
}

void FormationerItemController::DrawBars()
{
    FormationImpl* current = CandidatesOwner()->GetCurFormation();
    // The same ShowHP test sets the cell height in the grid's Update; the two must agree, or the
    // bars would not match the room given to them.
    const bool shown = current != nullptr && FormationIDS::ShowHP(current->GetFormationID());
    Show(hpbar, shown);
    Show(mpbar, shown);
    if (!shown)
        return;
    fighter::Fighter* held = formationer->GetFighter();
    const fighter::FormationID kind = current->GetFormationID();
    int64_t hp = 0;
    int64_t mp = 0;
    // A formation kind may keep its own health for a fighter, apart from the fighter's general
    // values. Where such a status exists it wins, and its Dead flag empties both bars whatever
    // numbers it still carries; the maxima come from the fighter in both cases.
    fighter::FightStatus* status = held->HasFightStatus(kind) ? held->GetFightStatus(kind) : nullptr;
    if (status != nullptr)
    {
        hp = status->Dead ? 0 : status->CurrentHP;
        mp = status->Dead ? 0 : status->CurrentMP;
    }
    else
    {
        hp = held->GetAbilityValue(FightAbility::HP);
        mp = held->GetAbilityValue(FightAbility::MP);
    }
    SetBar(hpbar, hp, held->GetAbilityValue(FightAbility::MAX_HP));
    SetBar(mpbar, mp, held->GetAbilityValue(FightAbility::MAX_MP));
}
}  // namespace vask::zuv::formation

// Placed outside the namespace with full names, one line for each class that the header marks with
// KELTO_SCRIPT_CLASS.
KELTO_DEFINE(vask::zuv::formation::FormationUIController)
KELTO_DEFINE(vask::zuv::formation::FormationerItemController)
