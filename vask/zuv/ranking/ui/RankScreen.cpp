/*
 * Draws the ranking screen for one rank type at a time and fetches a ranking the list has not yet
 * drawn during this opening. A tab click runs SelectTab in a fiber, which sets the type on the
 * screen and the list, then either raises the ranking-change event or asks the rank service. That
 * event is the common redraw signal: the list refills its title and pooled rows, the screen its
 * own-value lines. Its handlers read their own RankType, so the type must be set before it is
 * raised. Rows hand their entry to cells, which open and close action menus through the shared
 * menu events.
 */
#include "vask/zuv/ranking/ui/RankScreen.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/common/ZuvTab.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/FormationIDS.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/ranking/ui/ZuvRankingScreensLiterals.h"

namespace vask::zuv::ranking
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using Effect = vask::widgets::UILabel::Effect;

// Callers use the model without a check, so a type that reaches the screen needs one in the owner.
RankingTypeUIModel* ColumnsOf(ZuvRankType type)
{
    return Kelto::NotNull(DomainUtil::GD<RankingTypeUIModelOwner>())->GetModel(type);
}

RankingOwner* Rankings()
{
    return Kelto::NotNull(DomainUtil::GD<RankingOwner>());
}

// Gives 0 when there are no properties at all, the same value that is passed as the key's default.
int32_t GameProperty(const char* key)
{
    basal::Properties* values = Zuv::GetPValue();
    return values != nullptr ? values->GetInt(Kelto::Str(key), 0) : 0;
}

// A part's click callback dropped; a part already destroyed (a screen torn
// down children first) is skipped.
void Unhook(GameObject* part)
{
    if (part != nullptr && LudraEngine::Object::op_Implicit(part))
        SetOnClick(part, nullptr);
}

// Raises the shared hide event rather than closing one menu: each enabled cell listens to it, so a
// menu open in another row closes too.
void HideMenus(System::Object* sender)
{
    MenuEventsEx::GetMenuEvents(nullptr)->OnHideMenu->Trigger(sender, Kelto::New<vask::core::EventArgs>());
}

// Does nothing for a null object or one without a UILabel. The text is written as given, so
// callers escape other players' texts first.
void WriteLabel(GameObject* obj, const std::string& text, ZuvColor color)
{
    if (obj != nullptr && obj->GetComponent<vask::widgets::UILabel>() != nullptr)
        ZuvLudraUtil::SetLabelText(obj, Kelto::Str(text), color, Effect::None);
}

int32_t WidthOf(GameObject* obj)
{
    auto* widget = obj != nullptr ? obj->GetComponent<vask::widgets::UIWidget>() : nullptr;
    return widget != nullptr ? widget->get_width() : 0;
}

// The columns of a row: element i (made from the template on demand, kept
// in the pool and reused) gets column i's width and stands at its centre
// from the row's left edge; elements past the columns are hidden.
using Pool = System::Collections::Generic::List<GameObject*>;

// With a row 600 wide and widths 100, 200 and 300, x starts at -300 and the centres come to -250,
// -100 and 150. The caller supplies a pool that is not null; null widths count as no columns and
// hide the whole pool. The place callback fills the element and returns its local y; it runs once
// the element is active and has its width.
template <class Place>
void LayOutColumns(GameObject* row, GameObject* ins, Pool* pool, RankingTypeUIModel::Widths* widths, Place place)
{
    const int32_t count = widths != nullptr ? widths->get_Count() : 0;
    int32_t x = -(WidthOf(row) / 2);
    for (int32_t i = 0; i < count; ++i)
    {
        // The pool grows by one element at a time, so i is never beyond its count. The template is
        // needed only here, when a type has more columns than were ever laid out before.
        if (i == pool->get_Count())
        {
            GameObject* made = ZuvLudraUtil::Clone(Kelto::NotNull(ins));
            ZuvLudraUtil::AddChildAndReset(made, row);
            pool->Add(made);
        }
        GameObject* element = pool->get_Item(i);
        const int32_t w = widths->get_Item(i);
        if (auto* widget = element->GetComponent<vask::widgets::UIWidget>())
            widget->set_width(w);
        element->SetActive(true);
        LudraEngine::Transform* at = element->get_transform();
        LudraEngine::Vector3 pos = at->get_localPosition();
        // The halves are whole-number divisions, so an odd width of 101 puts the centre at x + 50.
        // The rounding does not add up along the row, because x moves on by the full width.
        at->set_localPosition(LudraEngine::Vector3(static_cast<float>(x + w / 2), place(i, element, w, pos.y), 0.0f));
        x += w;
    }
    // Elements left from a type with more columns stay in the pool, hidden, for the next type that
    // needs them.
    for (int32_t i = count; i < pool->get_Count(); ++i)
        pool->get_Item(i)->SetActive(false);
}
}  // namespace

// --- the screen

void RankController::Listen(bool on)
{
    // No handler is kept in a field: Remove is given one bound from the same method and object as
    // Add was.
    auto* changed = RankingEvents::E::Handler::Bind<&RankController::RankingChangeHandler>(this);
    RankingEvents::E* event = RankingEventsEx::GetOnRankingChange(nullptr);
    if (on)
        event->Add(changed);
    else
        event->Remove(changed);
}

void RankController::OnEnable()
{
    // A request still waiting when the view closed would otherwise leave the tabs dead in the next
    // opening.
    locked = false;
    // A prefab that names no rank types (the shipped one names them) has its
    // tabs in the default order.
    if (typeList == nullptr || typeList->get_Count() == 0)
    {
        typeList = Kelto::New<TypeList>();
        for (ZuvRankType type : {ZuvRankType::PLAYER_LEVEL_RANK, ZuvRankType::PLAYER_POWER_RANK, ZuvRankType::COLOSSEO_RANK})
            typeList->Add(type);
    }
    SetOnClick(bg, Click::Bind<&RankController::ClickBgHandler>(this));
    SetOnClick(closeBtn, Click::Bind<&RankController::CloseHandler>(this));
    for (int32_t i = 0, n = btnList != nullptr ? btnList->get_Count() : 0; i < n; ++i)
        SetOnClick(btnList->get_Item(i), Click::Bind<&RankController::ClickBtnHandler>(this));
    Listen(true);
}

void RankController::OnDisable()
{
    Listen(false);
    Unhook(bg);
    Unhook(closeBtn);
    for (int32_t i = 0, n = btnList != nullptr ? btnList->get_Count() : 0; i < n; ++i)
        Unhook(btnList->get_Item(i));
}

void RankController::SelectType(ZuvRankType type)
{
    Zuv::RunFiber(SelectTab(type).Get());
}

// A type that has no tab falls back to index 0, the first tab, so the result can go straight to
// the tab manager.
int32_t RankController::GetSelectTypeIndex(ZuvRankType type)
{
    const int32_t at = typeList != nullptr ? typeList->IndexOf(type) : -1;
    return at < 0 ? 0 : at;
}

// A good reply only unlocks the tabs here; the drawing is left to the change event. A failed or
// null reply calls the list's Draw directly instead of raising the event, because the event would
// reach UpdateRank and mark the type as drawn, and then the next visit would not ask again.
void RankController::RequestCallback(basal::ZuvResponse* response)
{
    locked = false;
    if (response != nullptr && response->get_Succeed())
        return;
    // The list shows the new tab's stored ranking, not the previous tab's
    // rows; the tab is asked for again on its next visit.
    if (auto* list = rankInfo != nullptr ? rankInfo->GetComponent<RankInfoController>() : nullptr)
        list->Draw();
    RankingChangeHandler(nullptr);
}

void RankController::ClickBgHandler(GameObject*)
{
    HideMenus(this);
}

void RankController::CloseHandler(GameObject*)
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::RANK_VIEW));
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
}

// Buttons and types are matched by position: the button at index 2 selects the type at index 2, so
// the two lists must keep the same order. A button with no type at its index plays the sound and
// selects nothing.
void RankController::ClickBtnHandler(GameObject* obj)
{
    if (locked)
        return;
    PlaySound(main::ZuvAudioName::COMMON_TABLE());
    const int32_t at = btnList != nullptr ? btnList->IndexOf(obj) : -1;
    if (at < 0 || typeList == nullptr || at >= typeList->get_Count())
        return;
    SelectType(typeList->get_Item(at));
}

// Three outcomes: a type already drawn in this opening is redrawn from the stored ranking through
// the event, a type without a table row is only logged, and any other is requested from the
// server.
Kelto::Enumerator RankController::SelectTab(ZuvRankType type)
{
    co_yield nullptr;
    RankType = type;
    if (auto* tabs = main::ZuvTabManager::Get())
        tabs->SelectTab(common::ZuvTabType::RANK, GetSelectTypeIndex(type));
    RankInfoController* list = rankInfo != nullptr ? rankInfo->GetComponent<RankInfoController>() : nullptr;
    // Must come before the event below: the list's UpdateRank ignores the event's argument and
    // draws whatever its own RankType says.
    if (list != nullptr)
        list->RankType = type;
    if (list != nullptr && list->HadRequestRankType(type))
    {
        RankingEventsEx::GetOnRankingChange(nullptr)->Trigger(this, RankingEventArgs::Create(type));
        co_return;
    }
    RankingModel* row = Rankings()->GetRankingModel(type);
    // Returns before the lock is set, so the other tabs stay usable; with no request sent, no
    // reply would come to unlock them.
    if (row == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("ranking: rank type " + std::to_string(static_cast<int32_t>(type)) +
                                                  " has no ranking-table row; nothing is asked"));
        co_return;
    }
    // Set before the call, so that a reply delivered within the call still ends with the tabs
    // unlocked.
    locked = true;
    Kelto::NotNull(Zuv::GetService<server::RankService>())
        ->GetRanklist(static_cast<int32_t>(type), 1, row->get_MaxRankNum(),
                      server::ResponseCallback::Bind<&RankController::RequestCallback>(this));
}

// The argument is never read, which lets RequestCallback pass null. The last column of the rank
// type is taken as its measure: its name and the player's own value make the first line, the rank
// makes the second.
void RankController::RankingChangeHandler(ChangeInfo*)
{
    SetShown(unionDesc, RankType == ZuvRankType::UNION_POWER_RANK);
    // Writes the label's present text back to it, so only the colour and effect are set.
    if (unionDesc != nullptr && unionDesc->GetComponent<vask::widgets::UILabel>() != nullptr)
        ZuvLudraUtil::SetLabelText(unionDesc, ZuvLudraUtil::GetLabelText(unionDesc), ZuvColor::LIGHT_GOLD, Effect::None);
    Ranking* ranking = Rankings()->GetRanking(RankType);
    RankingTypeUIModel* columns = ColumnsOf(RankType);
    RankingModel* row = Rankings()->GetRankingModel(RankType);
    const int32_t limit = row != nullptr ? row->get_MaxRawNum() : 0;
    RankingTypeUIModel::Fields* fields = columns->get_RankFieldTypeList();
    RankingTypeUIModel::Texts* names = columns->get_FieldNameList();
    std::string value, suffix;
    // Stays at the limit when the player has no entry, so the rank line then shows the limit with
    // the over-limit suffix.
    int64_t rank = limit;
    if (RankingItem* own = ranking->get_OwnRank())
    {
        if (fields->get_Count() > 0)
        {
            const RankingFieldType last = fields->get_Item(fields->get_Count() - 1);
            // The own value goes through the same formatting and escaping as the cells in the
            // list, so both read alike.
            System::String* shown = RankingFieldTypes::GetShowValue(last, own->FindField(last));
            value = vask::widgets::WexoText::EscapeSymbols(shown)->ToUTF8();
        }
        rank = own->GetFieldNumber(RankingFieldType::Rank);
        // With a limit of 100, an own rank of 120 shows as 100 with the suffix, while 100 itself
        // shows without it.
        if (rank > limit)
        {
            rank = limit;
            suffix = L::kRankOverLimitSuffix;
        }
    }
    else
    {
        // Without an own entry the value comes from the player's local data where the type has
        // such a source. Other types, and a missing fighter or formation owner, keep the no-value
        // text.
        value = L::kRankNoValueText;
        if (RankType == ZuvRankType::PLAYER_LEVEL_RANK)
            value = std::to_string(basal::domain::DomainHost::GetPlayerLevel());
        else if (RankType == ZuvRankType::PLAYER_POWER_RANK)
        {
            if (auto* fighters = DomainUtil::GD<fighter::FighterOwner>())
                value = std::to_string(fighters->get_Powers());
        }
        else if (RankType == ZuvRankType::COLOSSEO_RANK)
        {
            if (auto* formations = DomainUtil::GD<formation::FormationOwner>())
                value = std::to_string(formations->GetFormation(static_cast<int32_t>(formation::FormationType::COLOSSEO_DEF))->Power());
        }
        suffix = L::kRankOverLimitSuffix;
    }
    // Takes the last column name to go with the last field type above, so the two lists of a rank
    // type must end on the same column. No names, or a null last one, give an empty measure.
    const std::string measure = names != nullptr && names->get_Count() > 0 && names->get_Item(names->get_Count() - 1) != nullptr
                                    ? names->get_Item(names->get_Count() - 1)->ToUTF8()
                                    : std::string();
    WriteLabel(infoLabel, std::string(L::kRankOwnValuePrefix) + measure + L::kRankOwnValueSeparator + value, ZuvColor::LIGHT_GOLD);
    WriteLabel(rankLabel, std::string(L::kRankOwnRankPrefix) + std::to_string(rank) + suffix, ZuvColor::LIGHT_GOLD);
}

// --- the list

void RankInfoController::OnEnable()
{
    RankingEventsEx::GetOnRankingChange(nullptr)->Add(RankingEvents::E::Handler::Bind<&RankInfoController::UpdateRank>(this));
}

// Forgetting the drawn types makes the next opening ask the server again for each tab. The pooled
// rows are kept.
void RankInfoController::OnDisable()
{
    RankingEventsEx::GetOnRankingChange(nullptr)->Remove(
        RankingEvents::E::Handler::Bind<&RankInfoController::UpdateRank>(this));
    if (requestTypeList != nullptr)
        requestTypeList->Clear();
}

// The mark set here is what HadRequestRankType reports, so the next visit to the tab redraws
// instead of asking. Draw alone does not set it.
void RankInfoController::UpdateRank(ChangeInfo*)
{
    if (requestTypeList == nullptr)
        requestTypeList = Kelto::New<TypeList>();
    if (!requestTypeList->Contains(RankType))
        requestTypeList->Add(RankType);
    Draw();
}

// Hides the whole pool, then shows one row per entry. With 50 pooled rows and 20 entries, rows 0
// to 19 come back and 20 to 49 stay hidden; with 60 entries, ten more rows are cloned.
void RankInfoController::Draw()
{
    if (auto* titleRow = title != nullptr ? title->GetComponent<RankTitleController>() : nullptr)
        titleRow->UpdateTitle(RankType);
    if (itemList == nullptr)
        itemList = Kelto::New<ObjectList>();
    for (int32_t i = 0; i < itemList->get_Count(); ++i)
        itemList->get_Item(i)->SetActive(false);
    Ranking::Items* entries = Rankings()->GetRankingItemList(RankType, nullptr);
    for (int32_t i = 0, n = entries->get_Count(); i < n; ++i)
    {
        if (i == itemList->get_Count())
        {
            GameObject* made = ZuvLudraUtil::Clone(Kelto::NotNull(rankItemIns));
            itemList->Add(made);
            ZuvLudraUtil::AddChildAndReset(made, grid);
        }
        GameObject* row = itemList->get_Item(i);
        // Shown first, so that its cells' listeners are on before they fill.
        row->SetActive(true);
        if (auto* item = row->GetComponent<RankItemController>())
            item->UpdateRank(entries->get_Item(i));
    }
    // The grid is arranged only after each row has been shown or hidden, and the scroll view is
    // reset last, on the finished layout.
    if (auto* layout = grid != nullptr ? grid->GetComponent<vask::widgets::UIGrid>() : nullptr)
        layout->Reposition();
    if (auto* scroll = scrollView != nullptr ? scrollView->GetComponent<vask::widgets::UIScrollView>() : nullptr)
        scroll->ResetPosition();
}

// --- the title row

void RankTitleController::UpdateTitle(ZuvRankType type)
{
    RankingTypeUIModel* columns = ColumnsOf(type);
    RankingTypeUIModel::Texts* names = columns->get_FieldNameList();
    if (labelList == nullptr)
        labelList = Kelto::New<ObjectList>();
    LayOutColumns(get_gameObject(), labelIns, labelList, columns->get_FieldWidthList(),
                  [names](int32_t i, GameObject* label, int32_t, float) {
                      // A column with a width but no name gets an empty text, which clears what
                      // the pooled label showed for the previous type.
                      System::String* name = names != nullptr && i < names->get_Count() ? names->get_Item(i) : nullptr;
                      WriteLabel(label, name != nullptr ? name->ToUTF8() : std::string(), ZuvColor::WHITE);
                      // Title labels stand at this fixed height, whatever the template's own y is;
                      // entry cells keep theirs.
                      return -5.0f;
                  });
}

// --- an entry row

void RankItemController::Start()
{
    // The handler reads rankingItem at the time of the click, so a pooled row that is refilled
    // needs no new hook.
    SetOnClick(get_gameObject(), Click::Bind<&RankItemController::ClickHandler>(this));
}

// The columns follow the entry's own rank type, not the type selected on the screen. The entry
// must not be null; it is kept for later clicks.
void RankItemController::UpdateRank(RankingItem* entry)
{
    rankingItem = Kelto::NotNull(entry);
    RankingTypeUIModel* columns = ColumnsOf(entry->get_RankingType());
    RankingTypeUIModel::Fields* fields = columns->get_RankFieldTypeList();
    if (fieldList == nullptr)
        fieldList = Kelto::New<ObjectList>();
    LayOutColumns(get_gameObject(), fieldIns, fieldList, columns->get_FieldWidthList(),
                  [entry, fields](int32_t i, GameObject* cell, int32_t w, float y) {
                      if (auto* field = cell->GetComponent<RankFieldController>())
                      {
                          // The width goes in before the field is filled, because SetLabel copies
                          // it to the cell's label.
                          field->set_Width(w);
                          if (i < fields->get_Count())
                              field->UpdateField(entry, fields->get_Item(i));
                      }
                      return y;
                  });
}

// Only arena entries react beyond closing menus. A row that has not been filled yet has no entry
// and fetches nothing.
void RankItemController::ClickHandler(GameObject*)
{
    HideMenus(this);
    if (rankingItem != nullptr && rankingItem->get_RankingType() == ZuvRankType::COLOSSEO_RANK)
        RankingUtil::GetPlayerFormation(rankingItem);
}

// --- a cell

void RankFieldController::Start()
{
    SetOnClick(get_gameObject(), Click::Bind<&RankFieldController::ClickHandler>(this));
}

// The menu events are shared by all cells, so each enabled cell hears each hide and each menu
// choice. The handlers must therefore decide for themselves whether the event concerns their cell.
void RankFieldController::Listen(bool on)
{
    MenuEvents* events = MenuEventsEx::GetMenuEvents(nullptr);
    auto* hide = MenuEvents::HideEvent::Handler::Bind<&RankFieldController::HideMenu>(this);
    auto* click = MenuEvents::ClickEvent::Handler::Bind<&RankFieldController::ClickMenuHandler>(this);
    if (on)
    {
        events->OnHideMenu->Add(hide);
        events->OnClickMenu->Add(click);
    }
    else
    {
        events->OnHideMenu->Remove(hide);
        events->OnClickMenu->Remove(click);
    }
}

void RankFieldController::OnEnable()
{
    Listen(true);
}

void RankFieldController::OnDisable()
{
    Listen(false);
}

// Keeps the clickable area as wide as the visible cell: a value of 120 on a widget 40 high gives a
// collider of (120, 40, 0). Without a widget the height is 0.
void RankFieldController::set_Width(int32_t value)
{
    width = value;
    auto* widget = get_gameObject()->GetComponent<vask::widgets::UIWidget>();
    if (widget != nullptr)
        widget->set_width(value);
    if (auto* collider = get_gameObject()->GetComponent<LudraEngine::BoxCollider>())
        collider->set_size(LudraEngine::Vector3(static_cast<float>(value),
                                                static_cast<float>(widget != nullptr ? widget->get_height() : 0), 0.0f));
}

// A pooled cell may have shown a picture, a text or an open menu for its last entry. Hiding all
// three lets UpdateField turn on just the one it needs.
void RankFieldController::Reset()
{
    SetShown(menu, false);
    SetShown(labelField, false);
    SetShown(spriteField, false);
}

void RankFieldController::UpdateField(RankingItem* entry, RankingFieldType type)
{
    Reset();
    // Entry and type are stored before the picture branch can return, because the click handlers
    // need them for picture cells too.
    rankingItem = entry;
    FieldType = type;
    if (type == RankingFieldType::Rank)
    {
        // If the property is 3, ranks 1 to 3 show as pictures and rank 4 as text. If it is 0, as
        // when there are no properties, no rank passes the test and all show as text.
        const int64_t rank = Kelto::NotNull(entry)->GetFieldNumber(type);
        // A rank below 1 (none held) has no picture and would draw an empty
        // cell: it shows as text.
        if (rank >= 1 && rank <= GameProperty(L::kRankTopSpriteLimitKey))
        {
            // The sprite's name is the plain decimal rank, so rank 2 needs a sprite named 2.
            common::SetSprite(spriteField, std::to_string(rank));
            SetShown(spriteField, true);
            return;
        }
    }
    SetLabel(entry, type);
}

// Relies on set_Width having run for this column. Without a label object the cell stays as Reset
// left it.
void RankFieldController::SetLabel(RankingItem* entry, RankingFieldType type)
{
    if (labelField == nullptr)
        return;
    if (auto* label = labelField->GetComponent<vask::widgets::UILabel>())
        label->set_width(width);
    // Names and notices are other players' texts: their markup shows as text.
    System::String* text = RankingFieldTypes::GetShowValue(type, Kelto::NotNull(entry)->FindField(type));
    WriteLabel(labelField, vask::widgets::WexoText::EscapeSymbols(text)->ToUTF8(), ZuvColor::BROWN);
    SetShown(labelField, true);
}

// The menu's entries are replaced before it is shown, so the choices of an earlier opening do not
// appear.
void RankFieldController::ShowMenu(Menus* menus)
{
    if (menu == nullptr)
        return;
    if (auto* controller = menu->GetComponent<common::MenuController>())
        controller->ResetTypeList(menus);
    SetShown(menu, true);
}

void RankFieldController::HideMenu(HideInfo*)
{
    SetShown(menu, false);
}

// Tells whether the cell's column offers the action menu for its entry's rank type. It is asked
// when the menu opens and again when a choice arrives.
bool RankFieldController::IsOperationField()
{
    return rankingItem != nullptr &&
           ColumnsOf(rankingItem->get_RankingType())->get_OperationRankFieldTypeList()->Contains(FieldType);
}

// The hide event comes first because it also reaches this cell; raised after ShowMenu, it would
// close the menu just opened.
void RankFieldController::ClickHandler(GameObject*)
{
    HideMenus(this);
    if (rankingItem == nullptr)
        return;
    // Arena cells fetch the team, as their row does, and return before the menu test, so no menu
    // opens in that ranking.
    if (rankingItem->get_RankingType() == ZuvRankType::COLOSSEO_RANK)
        return RankingUtil::GetPlayerFormation(rankingItem);
    if (IsOperationField())
        ShowMenu(ColumnsOf(rankingItem->get_RankingType())->get_MenuTypeList());
}

// A choice made in any cell's menu arrives here, and only a cell whose own menu is showing acts on
// it.
void RankFieldController::ClickMenuHandler(MenuInfo* info)
{
    if (menu == nullptr || !menu->get_activeSelf())
        return;
    // Closed before the choice is examined, so the menu goes away even for a choice that is not
    // handled below.
    SetShown(menu, false);
    MenuEventArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr || !IsOperationField())
        return;
    // A secret chat takes the text of the clicked column, while joining a union takes the entry's
    // UnionID field, whichever column was clicked. Other menu types end here without an operation.
    System::Object* value = nullptr;
    if (args->Type == MenuType::SECRET_CHAT)
        value = RankingItem::TextOf(Kelto::NotNull(rankingItem)->FindField(FieldType));
    else if (args->Type == MenuType::JOIN_UNION)
        value = Kelto::NotNull(rankingItem)->FindField(RankingFieldType::UnionID);
    else
        return;
    // The delegate is static, so one that is set replaces the default operation for all cells at
    // once.
    if (operation != nullptr)
        operation->Invoke(args->Type, value);
    else
        MenuTypes::DoOperation(args->Type, value);
}
}  // namespace vask::zuv::ranking

KELTO_DEFINE(vask::zuv::ranking::RankController)
KELTO_DEFINE(vask::zuv::ranking::RankInfoController)
KELTO_DEFINE(vask::zuv::ranking::RankTitleController)
KELTO_DEFINE(vask::zuv::ranking::RankItemController)
KELTO_DEFINE(vask::zuv::ranking::RankFieldController)
