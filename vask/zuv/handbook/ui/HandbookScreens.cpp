/*
 * Shows the handbook: three tabs of cards for generals, equipment and totems, with a count of how
 * many the player has. The panel controller handles the tabs and hands the work to the list panel,
 * which sorts the rows, fills one card per row and sets the progress bar. General and totem cards
 * are filled at once from the roster. The equipment tab first asks the server, and its cards are
 * filled when the reply raises the handbook's change event. Cards are used again for other rows,
 * so a card's update has to set every part anew; a click on a card loads a box with the details.
 */
#include "vask/zuv/handbook/ui/HandbookScreens.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/screens/FighterPanels.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/handbook/Handbook.h"
#include "vask/zuv/handbook/ui/ZuvHandbookScreensLiterals.h"
#include "vask/zuv/main/tips/HandBookBox.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"
#include "vask/zuv/modules/package/PackagesGoods.h"

namespace vask::zuv::handbook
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

// Gives null both for a missing object and for a missing component, so callers need one test for
// the two cases.
template <class C>
C* PartOf(GameObject* obj)
{
    return obj != nullptr ? obj->GetComponent<C>() : nullptr;
}

// A tab without a toggle counts as off.
bool IsOn(GameObject* tab)
{
    auto* toggle = PartOf<vask::widgets::UIToggle>(tab);
    return toggle != nullptr && toggle->get_value();
}

// Text goes only to an object that has a label; any other object is left as it is.
void Write(GameObject* obj, const std::string& text, ZuvColor color)
{
    if (PartOf<vask::widgets::UILabel>(obj) != nullptr)
        ZuvLudraUtil::SetLabelText(obj, Kelto::Str(text), color, Effect::Shadow);
}

void Tint(GameObject* obj, ZuvColor color)
{
    if (auto* widget = PartOf<vask::widgets::UIWidget>(obj))
        widget->set_color(basal::domain::ZuvColors::GetColor(color));
}

// The icon is left unchanged when the sprite, the model or the icon manager is missing.
void ShowIcon(GameObject* obj, basal::domain::ItemModel* model)
{
    auto* sprite = PartOf<vask::widgets::UISprite>(obj);
    if (sprite != nullptr && model != nullptr && Zuv::IconManager != nullptr)
        Zuv::IconManager->GetUIIcon(sprite, model);
}

fighter::FighterOwner* Roster()
{
    return Kelto::NotNull(DomainUtil::GD<fighter::FighterOwner>());
}

// The roster's fighter of the item id, or none.
fighter::Fighter* OwnedOf(int32_t itemID)
{
    // A linear search through the whole roster. Each fighter card runs it twice per update, once
    // for the adept and once for the grey tint.
    fighter::FighterOwner::FighterList* all = Roster()->GetAllFighter();
    for (int32_t i = 0; all != nullptr && i < all->get_Count(); ++i)
        if (fighter::Fighter* held = all->get_Item(i); held != nullptr && held->get_ItemID() == itemID)
            return held;
    return nullptr;
}

// An insertion sort, stable, by the comparison.
template <class List, class Compare>
void SortBy(List* list, Compare compare)
{
    // Sorts in place: the part before i is already in order, and the item at i moves left to its
    // place. Levels 30, 10, 20 become 10, 30, 20 after the first pass and 10, 20, 30 after the
    // second.
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        auto moving = list->get_Item(i);
        int32_t j = i;
        // Strictly greater, so that an item stops behind its equals. With >= here, rows of the
        // same level would change places.
        for (; j > 0 && compare(list->get_Item(j - 1), moving) > 0; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
}
}  // namespace

// --- the list panel

void HandbookListPanelController::Awake()
{
    SetOnClick(prevBtn, Click::Bind<&HandbookListPanelController::OnClickPrevBtnHandler>(this));
    SetOnClick(nextBtn, Click::Bind<&HandbookListPanelController::OnClickNextBtnHandler>(this));
}

// The amount is passed on as given, and without a scroll view component nothing happens.
void HandbookListPanelController::ScrollPanel(float delta)
{
    if (auto* scroll = PartOf<vask::widgets::UIScrollView>(scrollView))
    {
        scroll->Press(false);
        scroll->Scroll(delta);
    }
}

// Brings the list back to page 1 with 8 cards a page. It runs before a tab is filled, so no card
// or scroll position of the former tab remains, and TotalPage has its page size.
void HandbookListPanelController::Reset()
{
    Page = 1;
    OnePageNum = 8;
    HideAllItem();
    ResetScrollBar();
}

// The scroll position is held in two places, the panel's clip offset and the scroll view's own
// position. Both return to zero together, as resetting only one would leave the visible window and
// the cards out of line.
void HandbookListPanelController::ResetScrollBar()
{
    if (scrollView == nullptr)
        return;
    if (auto* panel = scrollView->GetComponent<vask::widgets::UIPanel>())
        panel->set_clipOffset(LudraEngine::Vector2(0, 0));
    scrollView->get_transform()->set_localPosition(LudraEngine::Vector3(0, 0, 0));
}

// Fighter cards and equipment cards share one grid, so both lists are hidden whichever tab comes
// next. A list is null until its tab is first filled. The casts turn the members into plain
// pointers of one type, which the braced list needs.
void HandbookListPanelController::HideAllItem()
{
    for (ObjectList* list : {static_cast<ObjectList*>(fighterItemList), static_cast<ObjectList*>(equipItemList)})
        for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
            list->get_Item(i)->SetActive(false);
}

// Fills the list for generals or totems. The item type selects the rows, one card for each, while
// the fighter type selects the owned fighters for the count; the two arguments must name the same
// kind.
void HandbookListPanelController::SetFighterOrTotemData(basal::domain::ZuvItemType itemType, basal::domain::FighterType fighterType)
{
    HideAllItem();
    fighter::FighterOwner::Models* rows = Kelto::NotNull(GetFighterOwner())->GetFighterModelList(itemType);
    SortBy(rows, [this](fighter::FighterModel* a, fighter::FighterModel* b) { return CompareByID(a, b); });
    const int32_t count = rows->get_Count();
    // The former list goes in and the returned one takes its place. Generals and totems use this
    // same list, so a card may have shown another row before.
    fighterItemList = ZuvLudraUtil::GetShowGameObjectList(Kelto::NotNull(fighterItem), count, fighterItemList, grid, false);
    if (auto* layout = PartOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    // Card and row are paired by index, so the rows must be sorted before this loop for the cards
    // to stand in order of id.
    for (int32_t i = 0; i < count; ++i)
        if (auto* card = fighterItemList->get_Item(i)->GetComponent<HandbookFighterController>())
            card->UpdateData(rows->get_Item(i));
    SetProgressBar(Kelto::NotNull(GetFighterOwner())->GetFighterList(fighterType)->get_Count(), count);
}

// Works like the fighter list but with its own cards and rows, in order of the level needed. Rows
// of equal level keep the order they came in, because the sort is stable. The number owned comes
// from the collected set and not from the goods the player holds now.
void HandbookListPanelController::SetEquipData()
{
    HideAllItem();
    package::GoodsOwner::Models* rows = package::GoodsOwner::GetGoodsModelByType(package::GoodsType::EQUIP);
    SortBy(rows, [this](package::GoodsModel* a, package::GoodsModel* b) { return CompareByLevel(a, b); });
    const int32_t count = rows->get_Count();
    equipItemList = ZuvLudraUtil::GetShowGameObjectList(Kelto::NotNull(euqipItem), count, equipItemList, grid, false);
    if (auto* layout = PartOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    for (int32_t i = 0; i < count; ++i)
        if (auto* card = equipItemList->get_Item(i)->GetComponent<HandbookEquipController>())
            card->UpdateData(rows->get_Item(i));
    SetProgressBar(Kelto::NotNull(GetHandBookOwner())->HadGetedEquipNum(), count);
}

// Negative puts a first. The difference of two non-negative ids always fits an int32: 1013000002
// against 1037000054 gives -24000052, so the first id goes before the second.
int32_t HandbookListPanelController::CompareByID(fighter::FighterModel* a, fighter::FighterModel* b)
{
    return Kelto::NotNull(a)->get_ItemID() - Kelto::NotNull(b)->get_ItemID();
}

// Lower levels come first, and equal levels give 0, which leaves the two rows as they were.
int32_t HandbookListPanelController::CompareByLevel(package::GoodsModel* a, package::GoodsModel* b)
{
    return Kelto::NotNull(a)->UseLevel - Kelto::NotNull(b)->UseLevel;
}

// Counts the rows of the tab that is on; with neither of the first two on, the totems are taken.
// The division rounds up: with 8 a page, 16 rows give 23 / 8 = 2 pages, 17 give 24 / 8 = 3 and
// none give 7 / 8 = 0. A page size of 0 gives no pages instead of a division by zero.
int32_t HandbookListPanelController::TotalPage()
{
    int32_t count = 0;
    if (IsOn(fightBtn))
        count =
            Kelto::NotNull(GetFighterOwner())->GetFighterModelList(basal::domain::ZuvItemType::GENERAL)->get_Count();
    else if (IsOn(equipBtn))
        count = package::GoodsOwner::GetGoodsModelByType(package::GoodsType::EQUIP)->get_Count();
    else
        count = Kelto::NotNull(GetFighterOwner())->GetFighterModelList(basal::domain::ZuvItemType::TOTEM)->get_Count();
    return OnePageNum > 0 ? (count + OnePageNum - 1) / OnePageNum : 0;
}

// May give null, so the callers in this class wrap the result in NotNull before they use it.
fighter::FighterOwner* HandbookListPanelController::GetFighterOwner()
{
    return DomainUtil::GD<fighter::FighterOwner>();
}

package::GoodsOwner* HandbookListPanelController::GetGoodsOwner()
{
    return DomainUtil::GD<package::GoodsOwner>();
}

HandBookOwner* HandbookListPanelController::GetHandBookOwner()
{
    return HandbookSOHandler::GetHandBookOwner();
}

// Writes the two numbers and sets the bar to their ratio. The casts matter, since 2 / 8 in whole
// numbers would be 0 and not 0.25; with no rows at all the bar is set to 0.
void HandbookListPanelController::SetProgressBar(int32_t had, int32_t total)
{
    if (PartOf<vask::widgets::UILabel>(valueLabel) != nullptr)
        ZuvLudraUtil::SetLabelText(valueLabel, Kelto::Str(std::to_string(had) + L::kHandbookProgressSeparator + std::to_string(total)),
                                   Effect::Shadow);
    if (auto* bar = PartOf<vask::widgets::UIProgressBar>(progressBar))
        bar->set_value(total > 0 ? static_cast<float>(had) / static_cast<float>(total) : 0.0f);
}

// --- the view

HandbookListPanelController* HandbookPanelController::List()
{
    // The view cannot do its work without the list panel, so a missing one is an error here,
    // unlike missing labels or buttons, which are passed over.
    return Kelto::NotNull(PartOf<HandbookListPanelController>(listPanel));
}

void HandbookPanelController::Awake()
{
    SetOnClick(closeBtn, Click::Bind<&HandbookPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(fighterBtn, Click::Bind<&HandbookPanelController::ClickFighterBtnHandler>(this));
    SetOnClick(equipBtn, Click::Bind<&HandbookPanelController::ClickEquipBtnHandler>(this));
    SetOnClick(totemBtn, Click::Bind<&HandbookPanelController::ClickTotemBtnHandler>(this));
    // Both events belong to shared objects that live longer than this screen. Each Add here needs
    // its Remove in OnDestroy.
    HandbookEvents::get_INS()->OnHandBooKOwnerChange->Add(
        HandbookEvents::E::Handler::Bind<&HandbookPanelController::UpdateHandler>(this));
    package::PackageEvents::get_INS()->onGoodsChanged->Add(
        package::PackageEvents::E<vask::core::EventArgs*>::Handler::Bind<&HandbookPanelController::GoodsChangeHandler>(this));
}

// Takes off both handlers added in Awake, named by the same method and object. If one stayed, a
// later reply or change of goods would call into a destroyed screen.
void HandbookPanelController::OnDestroy()
{
    HandbookEvents::get_INS()->OnHandBooKOwnerChange->Remove(
        HandbookEvents::E::Handler::Bind<&HandbookPanelController::UpdateHandler>(this));
    package::PackageEvents::get_INS()->onGoodsChanged->Remove(
        package::PackageEvents::E<vask::core::EventArgs*>::Handler::Bind<&HandbookPanelController::GoodsChangeHandler>(this));
}

void HandbookPanelController::Open()
{
    // Sets the toggle before anything else, because UpdateLabel and TotalPage read the toggles to
    // learn which tab is selected.
    if (auto* toggle = PartOf<vask::widgets::UIToggle>(fighterBtn))
        toggle->set_value(true);
    ResetData();
    UpdateFighterData();
    UpdateLabel();
}

// The reset comes first, so that it hides the old cards and not the ones just filled in.
void HandbookPanelController::ClickFighterBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_TABLE());
    ResetData();
    UpdateFighterData();
    UpdateLabel();
}

// Does not fill the list itself. The reset leaves it empty, the request goes out, and the cards
// appear when the reply reaches UpdateHandler through the change event.
void HandbookPanelController::ClickEquipBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_TABLE());
    ResetData();
    GetHandBookInfo();
    UpdateLabel();
}

void HandbookPanelController::ClickTotemBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_TABLE());
    ResetData();
    UpdateTotemData();
    UpdateLabel();
}

void HandbookPanelController::ResetData()
{
    List()->Reset();
}

// The item type picks the rows to show and the fighter type the owned ones to count, so the pair
// has to agree, as in UpdateTotemData.
void HandbookPanelController::UpdateFighterData()
{
    List()->SetFighterOrTotemData(basal::domain::ZuvItemType::GENERAL, basal::domain::FighterType::GENERAL);
}

void HandbookPanelController::UpdateTotemData()
{
    List()->SetFighterOrTotemData(basal::domain::ZuvItemType::TOTEM, basal::domain::FighterType::TOTEM);
}

void HandbookPanelController::UpdateEquipData()
{
    List()->SetEquipData();
}

// Leaving the handbook always leads to the player view, whichever view it was opened from.
void HandbookPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    views->CloseView(Kelto::Str(basal::ViewKeys::HANDBOOK_VIEW));
    views->OpenView(Kelto::Str(basal::ViewKeys::PLAYER_VIEW), nullptr);
}

// The event's argument is not needed: SetEquipData reads the collected set afresh from its owner.
void HandbookPanelController::UpdateHandler(ChangeInfo*)
{
    UpdateEquipData();
}

// The screen hears of changed goods from Awake until it is destroyed, also while the handbook is
// closed. Asking only when the view is open on the equipment tab keeps other changes from each
// sending a request.
void HandbookPanelController::GoodsChangeHandler(ChangeInfo*)
{
    basal::ViewManager* views = Zuv::get_ViewManager();
    basal::View* view = views != nullptr ? views->GetView(Kelto::Str(basal::ViewKeys::HANDBOOK_VIEW)) : nullptr;
    if (view != nullptr && view->get_State() == basal::ViewState::OPENED && IsOn(equipBtn))
        GetHandBookInfo();
}

// Nothing is returned here. HandbookSOHandler receives the reply, adds its ids to the collected
// set and raises the event that leads to UpdateHandler.
void HandbookPanelController::GetHandBookInfo()
{
    Kelto::NotNull(Zuv::GetService<server::HandBookService>())->GetHandBookInfO(nullptr);
}

void HandbookPanelController::UpdateLabel()
{
    // The order of the tests settles the choice: fighters before equipment, and totems when
    // neither is on. One tab is thus always taken as selected, even if no toggle is on.
    GameObject* selected = IsOn(fighterBtn) ? fighterBtn.Get() : IsOn(equipBtn) ? equipBtn.Get() : totemBtn.Get();
    for (GameObject* tab : {fighterBtn.Get(), equipBtn.Get(), totemBtn.Get()})
    {
        auto* label = tab != nullptr ? tab->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
        if (label != nullptr)
            label->set_color(basal::domain::ZuvColors::GetColor(tab == selected ? ZuvColor::WHITE : ZuvColor::PALE_WHITE));
    }
}

// --- a fighter or totem card

bool HandbookFighterController::HasFighter()
{
    // A card without a model counts as not owned.
    return fighterModel != nullptr && OwnedOf(fighterModel->get_ItemID()) != nullptr;
}

// The model is stored first, since the steps after it read it from the member. ChangeGrey comes
// last because UpdateName writes the name in white, which would undo the grey of a fighter not
// owned.
void HandbookFighterController::UpdateData(fighter::FighterModel* model)
{
    fighterModel = Kelto::NotNull(model);
    UpdateIcon();
    UpdateName();
    UpdateFightAdept();
    ChangeGrey();
}

void HandbookFighterController::UpdateIcon()
{
    ShowIcon(icon, Kelto::NotNull(fighterModel));
}

void HandbookFighterController::UpdateName()
{
    System::String* name = Kelto::NotNull(fighterModel)->get_Name();
    // A missing name is written as an empty text, so a card used before does not keep the name of
    // its former row.
    Write(nameLabel, name != nullptr ? name->ToUTF8() : std::string(), ZuvColor::WHITE);
}

// An owned fighter's own adept goes before the one in its row; without an owned one the row
// decides. Each mark is set to shown or hidden, so at most one is visible and none is left over
// from the former row.
void HandbookFighterController::UpdateFightAdept()
{
    fighter::Fighter* owned = OwnedOf(Kelto::NotNull(fighterModel)->get_ItemID());
    const basal::domain::FightAdept adept = owned != nullptr ? owned->get_Adept() : fighterModel->get_Adept();
    SetShown(shields, adept == basal::domain::FightAdept::SHIELDS);
    SetShown(aid, adept == basal::domain::FightAdept::AID);
    SetShown(outPut, adept == basal::domain::FightAdept::OUTPUT);
}

// Sets the tint in both cases, not only for grey. A card that was grey for its former row would
// otherwise stay grey for an owned fighter.
void HandbookFighterController::ChangeGrey()
{
    const ZuvColor grey = ZuvLudraUtil::GetGreyColor(!HasFighter());
    for (GameObject* part : {shields.Get(), aid.Get(), outPut.Get(), nameLabel.Get(), bg.Get(), icon.Get(), iconBg.Get()})
        Tint(part, grey);
}

// The list hides and shows cards by switching them active, so the click handler comes and goes
// with the card; OnDisable takes it off again.
void HandbookFighterController::OnEnable()
{
    SetOnClick(get_gameObject(), Click::Bind<&HandbookFighterController::ClickHandler>(this));
}

void HandbookFighterController::OnDisable()
{
    SetOnClick(get_gameObject(), nullptr);
}

// Only starts the loading of the box. The rest happens in the callback, which gets the loaded
// object.
void HandbookFighterController::ClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    using Loaded = basal::CallbackNoState<GameObject*>;
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(main::MainAssetBundleName::BOX_UI(), Kelto::Str(L::kHandBookBoxPrefab),
                           Kelto::New<Loaded>(Loaded::One::Bind<&HandbookFighterController::LoadFighterHandBookBoxCallback>(this)));
}

// Reads the card's model when the box arrives, not when the click was made. If the card was given
// another row in between, the box shows that row.
void HandbookFighterController::LoadFighterHandBookBoxCallback(GameObject* box)
{
    auto* shown = box != nullptr ? box->GetComponent<main::FighterHandBookBoxController>() : nullptr;
    if (shown == nullptr || fighterModel == nullptr)
        return;
    // The box is filled before the request to open it goes out, so it does not appear with empty
    // fields.
    shown->UpdateByData(fighterModel);
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(main::FighterHandBookBoxController::kBoxID, box));
}

// --- an equipment card

void HandbookEquipController::Start()
{
    SetOnClick(get_gameObject(), Click::Bind<&HandbookEquipController::ClickHandler>(this));
}

void HandbookEquipController::ClickHandler(GameObject*)
{
    // A card the player's level does not open yet gives neither a sound nor a box.
    if (!CheckLevel())
        return;
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    using Loaded = basal::CallbackNoState<GameObject*>;
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(fighter::FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterEquipBoxPrefab),
                           Kelto::New<Loaded>(Loaded::One::Bind<&HandbookEquipController::LoadEquipBoxCallback>(this)));
}

// The card holds a goods row but the box shows an equipment row, so the callback looks for the
// equipment whose related goods has the card's item id. The first match is shown and ends the
// search; without a match no box is opened.
void HandbookEquipController::LoadEquipBoxCallback(GameObject* box)
{
    auto* shown = box != nullptr ? box->GetComponent<fighter::EquipBoxController>() : nullptr;
    if (shown == nullptr || goodsModel == nullptr)
        return;
    auto* rows = Kelto::NotNull(DomainUtil::get_ItemModelOwner())->getModelList<package::EquipModel>(basal::domain::ZuvItemType::EQUIP);
    for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i)
    {
        package::EquipModel* row = rows->get_Item(i);
        package::GoodsModel* related = row != nullptr ? row->GetRelatedModel() : nullptr;
        if (related == nullptr || related->get_ItemID() != goodsModel->get_ItemID())
            continue;
        // The box takes a fighter's equipment, so one is made for display with only its row set.
        // It belongs to no fighter.
        auto* equip = Kelto::New<fighter::FighterEquip>();
        equip->Model = row;
        shown->UpdateByData(equip, false);
        MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(10000, box));
        return;
    }
}

// The needed level itself is enough: with a UseLevel of 30, level 30 opens the card and level 29
// does not. A card without goods counts as locked, so a true result also means that goodsModel is
// set.
bool HandbookEquipController::CheckLevel()
{
    return goodsModel != nullptr && basal::domain::DomainHost::GetPlayerLevel() >= goodsModel->UseLevel;
}

// Stores the goods before the steps that read them. The grey comes last, as UpdateName sets the
// name's colour and would cover it.
void HandbookEquipController::UpdateData(package::GoodsModel* model)
{
    goodsModel = Kelto::NotNull(model);
    UpdateIcon();
    UpdateName();
    ChangeGrey();
}

void HandbookEquipController::UpdateIcon()
{
    ShowIcon(icon, goodsModel);
    package::PackagesGoods::SetChipOrSoulStone(typeIcon, goodsModel);
    // A locked card hides both icons, shows the lock and gets the orange background whatever the
    // quality of its goods. Each part is set both ways, so a card can go from locked to open when
    // it is filled again.
    const bool open = CheckLevel();
    if (open)
        package::PackagesGoods::SetGoodsBg(iconBg, goodsModel);
    else if (iconBg != nullptr)
        ZuvLudraUtil::SetGoodsBg(iconBg, basal::domain::Quality::ORANGE);
    SetShown(icon, open);
    SetShown(typeIcon, open);
    SetShown(equipLockBg, !open);
}

void HandbookEquipController::UpdateName()
{
    // An open card shows its name in the colour of its quality. A locked one shows a text with the
    // level it needs, always in white; reading goodsModel there relies on UpdateData having set
    // it.
    if (CheckLevel())
        Write(nameLabel, goodsModel->get_Name() != nullptr ? goodsModel->get_Name()->ToUTF8() : std::string(),
              basal::domain::Qualitys::GetZuvColor(goodsModel->GetQuality()));
    else
    {
        System::Object* args[1] = {Kelto::Box(static_cast<int32_t>(goodsModel->UseLevel))};
        Write(nameLabel, Kelto::FormatComposite(Kelto::Str(L::kHandbookLockedFormat), args, 1)->ToUTF8(), ZuvColor::WHITE);
    }
}

// Grey marks equipment that the level allows but that was never collected. A locked card is not
// greyed, as the lock already sets it apart.
void HandbookEquipController::ChangeGrey()
{
    auto* collected = HandbookSOHandler::GetHandBookOwner();
    const bool grey = CheckLevel() && (collected == nullptr || !collected->CheckHadGeted(goodsModel->get_ItemID()));
    // The name is tinted only for grey. Tinting it in the other case as well would replace the
    // quality colour that UpdateName has just given it.
    if (grey)
        Tint(nameLabel, ZuvColor::GREY);
    const ZuvColor tint = ZuvLudraUtil::GetGreyColor(grey);
    for (GameObject* part : {bg.Get(), icon.Get(), typeIcon.Get(), iconBg.Get(), equipLockBg.Get()})
        Tint(part, tint);
}

// The results are dropped, as only the asking for each class counts. The list covers the widgets
// these screens look up on their objects, the controllers themselves and the parts of the fighter
// box, so a new component type used here belongs in it too.
void DeclareHandbookSceneClasses()
{
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<HandbookPanelController>();
    Kelto::ClassOf<HandbookListPanelController>();
    Kelto::ClassOf<HandbookFighterController>();
    Kelto::ClassOf<HandbookEquipController>();
    // The fighter card's box and its lines.
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<main::FighterHandBookBoxController>();
    Kelto::ClassOf<main::SkillInfoItemController>();
    Kelto::ClassOf<main::PathItemController>();
}
}  // namespace vask::zuv::handbook

KELTO_DEFINE(vask::zuv::handbook::HandbookListPanelController)
KELTO_DEFINE(vask::zuv::handbook::HandbookPanelController)
KELTO_DEFINE(vask::zuv::handbook::HandbookFighterController)
KELTO_DEFINE(vask::zuv::handbook::HandbookEquipController)
