// The hub, the announcement board and the switch tab.
#include <string>

#include "LudraEngine/Bounds.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/ActivityEventHandler.h"
#include "vask/zuv/activity/SwitchValue.h"
#include "vask/zuv/activity/ui/ActivityScreens.h"
#include "vask/zuv/activity/ui/ActivityScreenSteps.h"
#include "vask/zuv/activity/ui/ZuvActivityUiLiterals.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/ui/MissionOperationTypes.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::activity
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using common::ZuvTabItemType;
using common::ZuvTabType;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using screensteps::Part;
using screensteps::SetScrollBar;
using screensteps::Write;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;

// The tab item of each kind in the group ACTIVITY.
ZuvTabItemType TabItemOf(ActivityType type)
{
    // Named kinds map to their own tab item. An unlisted kind numbered 12, for example, becomes
    // item 112, so AddTab still gets one entry for each button and the positions stay in step.
    switch (type)
    {
    case ActivityType::ANNOUNCEMENT: return ZuvTabItemType::ANNOUNCE;
    case ActivityType::SIGN: return ZuvTabItemType::SIGN;
    case ActivityType::OPEN_GIFT: return ZuvTabItemType::OPEN_GIFT;
    case ActivityType::LEVEL_GIFT: return ZuvTabItemType::LEVEL_GIFT;
    case ActivityType::FUND: return ZuvTabItemType::FUND;
    case ActivityType::OS_ENERGY: return ZuvTabItemType::ENERGY;
    case ActivityType::OS_CAMPAIGN: return ZuvTabItemType::CAMPAIGN;
    case ActivityType::SWITCH_ACTIVITY: return ZuvTabItemType::ACTIVITY_SWITCH;
    case ActivityType::ENERGY_ACTIVITY: return ZuvTabItemType::ENERGY_ACTIVITY;
    case ActivityType::ACCUMULATE_CONSUME_ACTIVITY: return ZuvTabItemType::ACCUMULATE_CONSUME_ACTIVITY;
    case ActivityType::ACCUMULATE_LOGIN_ACTIVITY: return ZuvTabItemType::ACCUMULATE_LOGIN_ACTIVITY;
    default:
        // The kinds without an item of their own: one past the named ones,
        // by their number, so that each still has an item of the group.
        return static_cast<ZuvTabItemType>(100 + static_cast<int32_t>(type));
    }
}

// The mission packs whose windows the activities show, asked for in this
// order.
constexpr int32_t kActivityPackTypes[] = {3, 4};

int32_t Held(ResourcesType type)
{
    // Without a resource owner the amount reads as 0, so the labels still get a number.
    auto* owner = DomainUtil::get_ResourceOwner();
    return owner != nullptr ? owner->GetResourceNum(type) : 0;
}

}  // namespace

std::string ActivityDateText(int64_t serverMilliseconds)
{
    // The server's time is read as UTC and moved to the device's zone before month and day are
    // taken, so the day can differ from the server's: 20:00 UTC on the 14th is 04:00 on the 15th
    // at UTC+8, and 15 is shown. Neither number is padded, so March gives "3".
    const System::DateTime local =
        System::DateTime::FromUnixTimeMilliseconds(serverMilliseconds, System::DateTimeKind::Utc).ToLocalTime();
    return std::to_string(local.get_Month()) + L::kActivityCountSeparator + std::to_string(local.get_Day()) +
           L::kActivityDayMark + basal::CommonUtil::GetTimeTextByFormat_3(serverMilliseconds)->ToUTF8();
}

// --- ActivityMenuButton -----------------------------------------------------------

void ActivityMenuButton::Start()
{
    SetOnClick(get_gameObject(), Click::Bind<&ActivityMenuButton::OnClickHandler>(this));
}

void ActivityMenuButton::OnClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_OPENUI());
    // The button opens nothing itself. It raises the manor's menu event with its menuType number
    // cast to the menu enum, and leaves the reaction to that event's listeners.
    manor::ManorEvents::get_INS()->onManorMenuClick->Trigger(
        this, manor::ManorMenuArgs::Create(manor::ManorMenuInfo::Create(static_cast<manor::ManorMenuType>(menuType))));
}

// --- ActivityController -----------------------------------------------------------

void ActivityController::Awake()
{
    if (btnList == nullptr)
        btnList = Kelto::New<Objects>();
    // When the prefab gives no kinds, the three lists are derived from the buttons. Kinds, tip
    // types and red dots then share their index with btnList, and the rest of this class relies on
    // that.
    if (typeList == nullptr || typeList->get_Count() == 0)
    {
        typeList = Kelto::New<Types>();
        contentTipTypeList = Kelto::New<TipTypes>();
        redPointList = Kelto::New<Objects>();
        for (int32_t i = 0; i < btnList->get_Count(); ++i)
        {
            auto* tab = Part<ActivityTabButton>(btnList->get_Item(i));
            // A button without a tab component still adds an entry to each list. Skipping it would
            // shift the later entries, and a click on button i would select another button's kind.
            typeList->Add(tab != nullptr ? tab->activityType : ActivityType::ANNOUNCEMENT);
            contentTipTypeList->Add(tab != nullptr ? tab->contentTipType : contentTip::ContentTipType::DEFAULT);
            redPointList->Add(tab != nullptr ? tab->redPoint.Get() : nullptr);
        }
    }
    // Covers a prefab that gave the kinds but not these lists: UpdateRedPoint then finds nothing
    // to do instead of a null.
    if (contentTipTypeList == nullptr)
        contentTipTypeList = Kelto::New<TipTypes>();
    if (redPointList == nullptr)
        redPointList = Kelto::New<Objects>();
    auto* items = Kelto::New<common::ZuvTab::ItemTypeList>();
    // The items are added in typeList order, so a position in typeList is also the position
    // SelectTab expects in the tab manager's group.
    for (int32_t i = 0; i < typeList->get_Count(); ++i)
        items->Add(TabItemOf(typeList->get_Item(i)));
    main::ZuvTabManager::Get()->AddTab(ZuvTabType::ACTIVITY, items);
    ActivityEventHandler::SetTabChoice(
        ActivityEventHandler::TabChoice::FromLambda([self = Kelto::Ref<ActivityController>(this)](ActivityType type) {
            self->DirectSelectTab(type);
        }));
}

void ActivityController::OnDestroy()
{
    ActivityEventHandler::SetTabChoice(nullptr);
}

void ActivityController::OnEnable()
{
    UpdateCoin();
    UpdateDiamond();
    AddHandler();
    UpdateRedPoint();
    // The choice of a tab is left to the next Update. Until then DirectSelectTab can clear this
    // flag and put its own choice in place.
    open = true;
    GetActivityTime();
    GetActivitySwitch();
}

void ActivityController::OnDisable()
{
    // Undoes the Listen(true) that OnEnable reaches through AddHandler; without it, each reopening
    // would add the four handlers once more.
    Listen(false);
}

void ActivityController::AddHandler()
{
    SetOnClick(buyCoin, Click::Bind<&ActivityController::OnClickBuyCoinHandler>(this));
    SetOnClick(buyDiamond, Click::Bind<&ActivityController::OnClickBuyDiamondHandler>(this));
    SetOnClick(closeBtn, Click::Bind<&ActivityController::CloseHandler>(this));
    for (int32_t i = 0; btnList != nullptr && i < btnList->get_Count(); ++i)
        SetOnClick(btnList->get_Item(i), Click::Bind<&ActivityController::ClickBtnHandler>(this));
    Listen(true);
}

void ActivityController::Listen(bool on)
{
    // The handlers are bound afresh on each call, so removal relies on two binds of the same
    // method and object comparing equal. An event added to one branch needs its twin in the other.
    auto* resource = MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&ActivityController::OnResourceChangedHandler>(this);
    auto* tip = contentTip::ContentTipEvents::E::Handler::Bind<&ActivityController::ContentTipHandler>(this);
    auto* sign = ActivityEventsEx::E::Handler::Bind<&ActivityController::SignOwnerChange>(this);
    auto* missions = ActivityEventsEx::E::Handler::Bind<&ActivityController::MissionOwnerChange>(this);
    mission::MissionEventsEx::OwnerChange* missionEvent =
        mission::MissionEventsEx::GetOnMissionOwnerChange(mission::MissionEvents::get_INS());
    if (on)
    {
        MainEvents::get_INS()->onResourceChanged->Add(resource);
        contentTip::ContentTipEvents::get_INS()->onContentTip->Add(tip);
        ActivityEventsEx::GetOnSignOwnerChange()->Add(sign);
        missionEvent->Add(missions);
        return;
    }
    MainEvents::get_INS()->onResourceChanged->Remove(resource);
    contentTip::ContentTipEvents::get_INS()->onContentTip->Remove(tip);
    ActivityEventsEx::GetOnSignOwnerChange()->Remove(sign);
    missionEvent->Remove(missions);
}

void ActivityController::Update()
{
    if (open)
    {
        // Cleared before the work, so the selection runs once for each time the hub is enabled and
        // not on every frame.
        open = false;
        SelectActivity();
        CheckOpen();
    }
    // Set by the UpdateScrollBar fiber some time after a tab was selected; the scroll view is
    // moved here, once, and the flag is dropped.
    if (updateScrollBar)
    {
        updateScrollBar = false;
        if (auto* scroll = Part<vask::widgets::UIScrollView>(btnScrollView))
            scroll->UpdatePosition();
    }
}

ActivityController::Types* ActivityController::get_OpenTypeList()
{
    // A new list on each call, in typeList order. Positions in it count open kinds only and must
    // not be used as button or tab positions.
    auto* open = Kelto::New<Types>();
    for (int32_t i = 0; typeList != nullptr && i < typeList->get_Count(); ++i)
        if (ActivityTypes::IsOpen(typeList->get_Item(i)))
            open->Add(typeList->get_Item(i));
    return open;
}

void ActivityController::SelectActivity()
{
    // A switch tab that was selected before is kept while it is open, ahead of any tab with a red
    // dot. Other remembered tabs get no such treatment.
    if (main::ZuvTabManager::Get()->GetSelectedItemType(ZuvTabType::ACTIVITY) == ZuvTabItemType::ACTIVITY_SWITCH &&
        ActivityTypes::IsOpen(ActivityType::SWITCH_ACTIVITY))
    {
        SelectTab(ActivityType::SWITCH_ACTIVITY);
        return;
    }
    for (int32_t i = 0; typeList != nullptr && i < typeList->get_Count(); ++i)
    {
        const ActivityType type = typeList->get_Item(i);
        // The first kind in button order that is both open and has something to show wins. If none
        // does, no tab is selected here and the tab manager's selection stands.
        if (ActivityTypes::IsOpen(type) && ActivityTypes::IsShowTip(type))
        {
            SelectTab(type);
            return;
        }
    }
}

void ActivityController::SelectTab(ActivityType type)
{
    if (!ActivityTypes::IsOpen(type) || typeList == nullptr)
        return;
    // Two positions are used here: p among all kinds, which the tab manager needs, and q further
    // down among the open ones, which decides how far to scroll, as closed kinds have their
    // buttons hidden.
    const int32_t p = typeList->IndexOf(type);
    if (p < 0)
        return;
    main::ZuvTabManager::Get()->SelectTab(ZuvTabType::ACTIVITY, p);
    PlaySound(ZuvAudioName::COMMON_TABLE());
    Types* open = get_OpenTypeList();
    const int32_t q = open->IndexOf(type);
    // The scroll value is the share of open buttons in front of this one: the third of five open
    // kinds has q = 2 and v = 0.4. The casts keep the fraction, and the count is at least 1
    // because the kind passed the open test.
    float v = static_cast<float>(q) / static_cast<float>(open->get_Count());
    // The first button keeps an exact 0 so that the list rests at its very start; the nudge is
    // added to the others.
    if (v != 0.0f)
        v += kScrollNudge;
    SetScrollBar(btnScrollBar, v);
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(UpdateScrollBar()), kSettleSeconds);
}

void ActivityController::CheckOpen()
{
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(SetBtnActive()), kSettleSeconds);
}

void ActivityController::DirectSelectTab(ActivityType type)
{
    // Without this, the next Update would run SelectActivity and could replace the tab asked for.
    // As Update then also skips CheckOpen, it is called here, even when SelectTab turned the kind
    // down for not being open.
    open = false;
    SelectTab(type);
    CheckOpen();
}

Kelto::Enumerator ActivityController::SetBtnActive()
{
    // The fiber goes on after this call has returned, so it holds its own reference and reaches
    // every member through self.
    Kelto::Ref<ActivityController> self = this;
    co_yield nullptr;
    // The hub may have been destroyed while the fiber waited. The reference keeps the script
    // object, so the engine's own liveness test is what tells.
    if (!LudraEngine::Object::op_Implicit(self.Get()))
        co_return;
    // Typed lists from the prefab may be longer or shorter than the button list; indexes that are
    // not in both are passed over.
    for (int32_t i = 0; self->typeList != nullptr && i < self->typeList->get_Count(); ++i)
        if (self->btnList != nullptr && i < self->btnList->get_Count())
            SetShown(self->btnList->get_Item(i), ActivityTypes::IsOpen(self->typeList->get_Item(i)));
    // Laid out after the buttons were shown or hidden, so that the grid arranges the final set.
    if (auto* grid = Part<vask::widgets::UIGrid>(self->btnGrid))
        grid->Reposition();
}

Kelto::Enumerator ActivityController::UpdateScrollBar()
{
    Kelto::Ref<ActivityController> self = this;
    co_yield nullptr;
    // The fiber only raises the flag, and Update does the scrolling in a later pass, after the
    // scroll bar value has been written.
    if (LudraEngine::Object::op_Implicit(self.Get()))
        self->updateScrollBar = true;
}

void ActivityController::UpdateCoin()
{
    Write(coinLabel, Kelto::Str(std::to_string(Held(ResourcesType::COIN))), ZuvColor::YELLOW);
}

void ActivityController::UpdateDiamond()
{
    Write(diamondLabel, Kelto::Str(std::to_string(Held(ResourcesType::DIAMOND))), ZuvColor::BLUE);
}

void ActivityController::UpdateRedPoint()
{
    for (int32_t i = 0; contentTipTypeList != nullptr && i < contentTipTypeList->get_Count(); ++i)
    {
        GameObject* button = btnList != nullptr && i < btnList->get_Count() ? btnList->get_Item(i) : nullptr;
        // A dot is updated only when its button is alive and active and the dot list reaches this
        // index. A hidden button keeps its dot as it was.
        if (!screensteps::Alive(button) || !button->get_activeSelf() || redPointList == nullptr || i >= redPointList->get_Count())
            continue;
        SetShown(redPointList->get_Item(i), contentTip::ZuvContentTipTypes::IsShowTip(contentTipTypeList->get_Item(i)));
    }
}

void ActivityController::ContentTipHandler(TipInfo* info)
{
    contentTip::ContentTipEventArgs* args = Kelto::NotNull(info)->Args;
    // Tips of kinds the hub has no button for are ignored; a matching one refreshes the whole row
    // of dots, not just its own.
    if (args != nullptr && contentTipTypeList != nullptr && contentTipTypeList->Contains(args->Type))
        UpdateRedPoint();
}

void ActivityController::OnResourceChangedHandler(ResourceInfo* info)
{
    ResourceChangedArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr)
        return;
    if (args->GetResourcesType() == ResourcesType::COIN)
        UpdateCoin();
    else if (args->GetResourcesType() == ResourcesType::DIAMOND)
        UpdateDiamond();
}

void ActivityController::GetActivityTime()
{
    // The service must exist here, unlike the optional owners elsewhere in this class. The
    // requests pass no callback; the hub hears of changed missions through the event Listen
    // subscribes to.
    auto* missions = Kelto::NotNull(Zuv::GetService<server::MissionService>());
    for (int32_t pack : kActivityPackTypes)
        missions->GetMissionPack(pack, nullptr);
}

void ActivityController::GetActivitySwitch()
{
    Kelto::NotNull(Zuv::GetService<server::ActivityService>())->GetActivitySwitches(nullptr);
}

void ActivityController::OnClickBuyCoinHandler(GameObject*)
{
    // The confirm box takes its arguments as an object array, so the resource kind travels boxed
    // as the single entry.
    auto* params = Kelto::Array<System::Object*>::New(1);
    (*params)[0] = Kelto::Box(ResourcesType::COIN);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}

void ActivityController::OnClickBuyDiamondHandler(GameObject*)
{
    // With no VIP owner the click does nothing.
    if (auto* vip = DomainUtil::GD<player::VIPOwner>())
        vip->OpenVIPView(player::VIPViewType::VIP);
}

void ActivityController::CloseHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RETURN());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::ACTIVITY_VIEW));
}

void ActivityController::ClickBtnHandler(GameObject* obj)
{
    PlaySound(ZuvAudioName::COMMON_TABLE());
    // The button's place in btnList serves directly as the tab position. An object that is not in
    // the list gives -1, and the click then plays its sound and changes nothing. Unlike SelectTab,
    // a click does not move the scroll bar, as the button is already in view.
    const int32_t index = btnList != nullptr ? btnList->IndexOf(obj) : -1;
    if (index >= 0)
        main::ZuvTabManager::Get()->SelectTab(ZuvTabType::ACTIVITY, index);
}

// --- The announcement board -------------------------------------------------------

void AnnouncementItemController::UpdateData(Announcement* row)
{
    Kelto::NotNull(row);
    Write(title, row->Title, ZuvColor::GOLD, Effect::Shadow);
    Write(desc, row->Content, ZuvColor::WHITE, Effect::Shadow);
    // Comes after the content was written, because the height is measured from the text now in the
    // label.
    UpdateHeight();
}

void AnnouncementItemController::UpdateHeight()
{
    auto* text = Part<vask::widgets::UILabel>(desc);
    auto* background = Part<vask::widgets::UIWidget>(bg);
    if (text == nullptr || background == nullptr)
        return;
    const LudraEngine::Bounds bounds = text->CalculateBounds();
    // The fraction is cut off before the padding is added: a text 83.6 high gives 83 + kPadding.
    background->set_height(static_cast<int32_t>(bounds.get_size().y) + kPadding);
}

int32_t AnnouncementItemController::get_Height()
{
    auto* background = Part<vask::widgets::UIWidget>(bg);
    return background != nullptr ? background->get_height() : 0;
}

void AnnouncementController::Awake()
{
    // This object is the pattern the rows are made from, so it is hidden and does not stand in the
    // list as an empty row.
    SetShown(item, false);
}

void AnnouncementController::OnEnable()
{
    UpdateAnnouncement();
    // The scroll position is reset after the rows were rebuilt and laid out, so it is worked out
    // from the new content.
    if (auto* scroll = Part<vask::widgets::UIScrollView>(scrollView))
        scroll->ResetPosition();
}

void AnnouncementController::UpdateAnnouncement()
{
    auto* owner = Kelto::NotNull(DomainUtil::GD<AnnouncementOwner>());
    AnnouncementOwner::Announcements* rows = owner->GetValidList();
    const int32_t n = rows->get_Count();
    // The rows of the last drawing are handed back in and the result replaces them, so reopening
    // the board need not start from nothing.
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, n, itemList, table, false);
    for (int32_t i = 0; i < n; ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<AnnouncementItemController>())->UpdateData(rows->get_Item(i));
    // The rows differ in height, and UpdateData has just set those heights; stacking them earlier
    // would use the old ones.
    if (auto* stack = Part<vask::widgets::UITable>(table))
        stack->Reposition();
    // Every row just drawn is reported to the owner as shown, so opening the board is enough to
    // mark them, whether or not the player scrolls down to each.
    auto* names = Kelto::New<AnnouncementOwner::Names>();
    for (int32_t i = 0; i < n; ++i)
        names->Add(rows->get_Item(i)->get_AnnounceLocalName());
    owner->UpdateShowedNameList(names);
}

// --- The switch tab ---------------------------------------------------------------

void ActivitySwitchItemController::Awake()
{
    SetOnClick(linkBtn, Click::Bind<&ActivitySwitchItemController::ClickLinkHandler>(this));
}

void ActivitySwitchItemController::UpdateData(ActivitySwitch* item)
{
    // Set before the two updates below, which read it and return at once while it is null. The
    // model is used without a test, as ActivitySwitchController passes on only switches that have
    // one.
    shown = Kelto::NotNull(item);
    Write(title, item->get_Model()->Name, ZuvColor::WHITE);
    UpdateTime();
    UpdateIntroduce();
}

void ActivitySwitchItemController::UpdateTime()
{
    if (shown == nullptr)
        return;
    Write(timeLabel, Kelto::Str(""), ZuvColor::WHITE);
    Write(timeLabel,
          Kelto::Str(std::string(L::kActivityTimeCaption) + ActivityDateText(shown->OpenTime) + L::kActivityDateRange +
                     ActivityDateText(shown->CloseTime)),
          ZuvColor::WHITE);
}

void ActivitySwitchItemController::UpdateIntroduce()
{
    if (shown == nullptr)
        return;
    System::String* introduce = shown->get_Model()->Introduce;
    std::string text = introduce != nullptr ? introduce->ToUTF8() : std::string();
    // A value of 0.85 is put into the text as 8 and one of 1.5 as 1.5.
    const std::string value = SwitchValueText(shown->Value);
    const std::string placeholder = L::kSwitchValuePlaceholder;
    // Each occurrence is replaced. The search resumes behind the inserted figure and not at it, so
    // inserted text is not scanned again and the loop ends.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    if (auto* label = Part<vask::widgets::UILabel>(descLabel))
        label->set_text(Kelto::Str(L::kSwitchIntroCaption + text));
}

void ActivitySwitchItemController::ClickLinkHandler(GameObject*)
{
    if (shown == nullptr)
        return;
    const int32_t level = shown->get_OpenLevel();
    // The level itself is enough: for a switch that opens at 10, a level 9 player gets the tip and
    // a level 10 player goes on to the operation.
    if (basal::domain::DomainHost::GetPlayerLevel() < level)
    {
        ZuvLudraUtil::ShowLabelTip(Kelto::Str(std::to_string(level) + L::kSwitchLevelTip));
        return;
    }
    mission::MissionOperationTypes::DoOperation(shown->get_MissionOperationType(), shown->get_Model()->OperationParam);
}

void ActivitySwitchController::OnEnable()
{
    // Subscribed before the request goes out, so the change its reply brings finds this tab
    // listening.
    ActivityEventsEx::GetOnSwitchOwnerChanged()->Add(
        ActivityEventsEx::E::Handler::Bind<&ActivitySwitchController::OnSwitchOwnerChanged>(this));
    // Draws what the owner holds now, so the tab is not blank while the request is on its way.
    UpdateData();
    SetScrollBar(scrollBar, 0.0f);
    RequestData();
}

void ActivitySwitchController::OnDisable()
{
    // Removes the handler OnEnable added, so a closed tab does not redraw and a reopened one does
    // not redraw twice.
    ActivityEventsEx::GetOnSwitchOwnerChanged()->Remove(
        ActivityEventsEx::E::Handler::Bind<&ActivitySwitchController::OnSwitchOwnerChanged>(this));
}

void ActivitySwitchController::RequestData()
{
    Kelto::NotNull(Zuv::GetService<server::ActivityService>())->GetActivitySwitches(nullptr);
}

void ActivitySwitchController::UpdateData()
{
    auto* owner = Kelto::NotNull(DomainUtil::GD<ActivitySwitchOwner>());
    // The work takes two passes: first the switches that can be drawn are gathered, then the rows
    // are made for exactly that number.
    ActivitySwitchOwner::Switches* open = owner->GetOpenSwitchList();
    auto* drawn = Kelto::New<ActivitySwitchOwner::Switches>();
    basal::domain::ItemModelOwner* registry = DomainUtil::get_ItemModelOwner();
    for (int32_t i = 0; i < open->get_Count(); ++i)
    {
        basal::domain::ItemModel* model = nullptr;
        // A switch without a model is left out because its row would read the model's name and
        // introduction. With no registry at all, each open switch is logged and the tab stays
        // empty.
        if (registry != nullptr && registry->TryGetModel(open->get_Item(i)->ItemID, model) && model != nullptr)
            drawn->Add(open->get_Item(i));
        else
            LudraEngine::Debug::LogWarning(Kelto::Str("The activity switch " + std::to_string(open->get_Item(i)->ItemID) +
                                                      " has no row in the switch table: not listed"));
    }
    // Counts the drawable switches, not the open ones: with four open and one lacking a table row,
    // three rows are made and no blank one is left at the end.
    const int32_t n = drawn->get_Count();
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, n, itemList, grid, false);
    for (int32_t i = 0; i < n; ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<ActivitySwitchItemController>())->UpdateData(drawn->get_Item(i));
    // The grid is arranged last, when the number of shown rows is settled.
    if (auto* rows = Part<vask::widgets::UIGrid>(grid))
        rows->Reposition();
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::ActivityTabButton)
KELTO_DEFINE(vask::zuv::activity::ActivityMenuButton)
KELTO_DEFINE(vask::zuv::activity::ActivityController)
KELTO_DEFINE(vask::zuv::activity::AnnouncementItemController)
KELTO_DEFINE(vask::zuv::activity::AnnouncementController)
KELTO_DEFINE(vask::zuv::activity::ActivitySwitchItemController)
KELTO_DEFINE(vask::zuv::activity::ActivitySwitchController)
