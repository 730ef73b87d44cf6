// The sign-in calendar, the opening gift, the growth funds, the first charge
// and the mission activities.
#include <algorithm>
#include <cctype>
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/activity/ActivityConfig.h"
#include "vask/zuv/activity/ActivityEventHandler.h"
#include "vask/zuv/activity/ui/ActivityScreens.h"
#include "vask/zuv/activity/ui/ActivityScreenSteps.h"
#include "vask/zuv/activity/ui/ZuvActivityUiLiterals.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::activity
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::Award;
using basal::domain::AwardPack;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using common::SetSprite;
using LudraEngine::GameObject;
using main::CommonIconController;
using main::ZuvAudioName;
using mission::MissionState;
using screensteps::Part;
using screensteps::SetScrollBar;
using screensteps::Write;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;
using GuideHandler = MainEvents::E<GuideOperateArgs*>::Handler;

// Label writers and tip calls here take a System::String, so text built with std::string passes
// through this on its way out.
System::String* Text(const std::string& text)
{
    return Kelto::Str(text);
}

// The sign-in rows display a single award out of the pack, the one at index 0. The HasAward test
// comes before the index, so an absent or empty pack gives null and callers must test for it.
Award* FirstAward(AwardPack* pack)
{
    if (pack == nullptr || !pack->HasAward())
        return nullptr;
    return pack->GetAwardList()->get_Item(0);
}


// Called after a grid has been laid out again, so that the scroll view takes account of the cells'
// new places. A view without a UIScrollView is passed over.
void SettleScroll(GameObject* view)
{
    if (auto* scroll = Part<vask::widgets::UIScrollView>(view))
        scroll->UpdatePosition();
}

// Cells that were added, shown or hidden keep their old places until the grid lays them out, so
// the fill methods call this last, once the number of cells is settled.
void Reposition(GameObject* grid)
{
    if (auto* cells = Part<vask::widgets::UIGrid>(grid))
        cells->Reposition();
}

// A kind's member name in lower case: the title sprites' names.
std::string LowerName(ActivityType type)
{
    System::String* name = util::Enums::GetName(type);
    // A value with no member name falls back to its number, so a kind of 42 without a name would
    // give "42" rather than a null string.
    std::string text = name != nullptr ? name->ToUTF8() : std::to_string(static_cast<int32_t>(type));
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One icon a shown award under the grid, each with its count and its own tip.
CommonIconController::Objects* ShowAwardIcons(GameObject* icon, GameObject* grid, CommonIconController::Objects* list,
                                              System::Collections::Generic::List<Award*>* awards)
{
    // A null award list counts as zero awards, and the pool call still runs with 0, so the icons
    // of an earlier fill are dealt with as well.
    const int32_t n = awards != nullptr ? awards->get_Count() : 0;
    // The pool may hand back a different list from the one passed in. The caller has to store the
    // returned list and pass it in next time, as the itemList assignments do.
    list = ZuvLudraUtil::GetShowGameObjectList(icon, n, list, grid, false);
    for (int32_t i = 0; i < n; ++i)
        if (auto* shown = list->get_Item(i)->GetComponent<CommonIconController>())
        {
            shown->set_ShowNum(true);
            shown->SetListener(true);
            shown->UpdateData(awards->get_Item(i));
        }
    Reposition(grid);
    return list;
}

// This greys a button through its UIButton and leaves it visible; hiding is SetShown's job. The
// rows use both, for example a gift that is not yet due shows its button but disabled.
void SetButtonEnabled(GameObject* button, bool enabled)
{
    if (auto* uib = Part<vask::widgets::UIButton>(button))
        uib->set_isEnabled(enabled);
}

// Going through NotNull here means the callers can use the owner without a test of their own. The
// fund code has its own accessor of the same kind.
SignOwner* DailySigns()
{
    return Kelto::NotNull(DomainUtil::GD<SignOwner>());
}

mission::MissionOwner* Missions()
{
    return Kelto::NotNull(DomainUtil::GD<mission::MissionOwner>());
}

// A guide event goes to all its subscribers, so each handler asks here whether the operation is
// the one it serves. Arguments may be null and then count as a no.
bool GuideAsks(MainEvents::E<GuideOperateArgs*>::Info* info, basal::ZuvOperationType type)
{
    GuideOperateArgs* args = Kelto::NotNull(info)->Args;
    return args != nullptr && args->get_Type() == type;
}
}  // namespace

// --- The sign-in calendar -----------------------------------------------------

void SignItemController::Awake()
{
    if (auto* shown = Part<CommonIconController>(icon))
    {
        shown->set_ShowNum(true);
        // The icon's own listener stays off because the row binds its ClickHandler to the icon in
        // Start. One handler then decides between claiming the award and showing the tip.
        shown->SetListener(false);
    }
}

void SignItemController::Start()
{
    // The row, its icon and the claim button share one handler, so a press on any of them does the
    // same thing. What happens depends on the sign's state and not on the object pressed.
    SetOnClick(get_gameObject(), Click::Bind<&SignItemController::ClickHandler>(this));
    SetOnClick(icon, Click::Bind<&SignItemController::ClickHandler>(this));
    SetOnClick(getBtn, Click::Bind<&SignItemController::ClickHandler>(this));
}

void SignItemController::OnEnable()
{
    // The subscription lasts only while the row is enabled. OnDisable must remove the same method
    // on the same object, or a hidden row would go on answering the guide.
    MainEvents::get_INS()->onGuideOperate->Add(GuideHandler::Bind<&SignItemController::GuideOperateHandler>(this));
}

void SignItemController::OnDisable()
{
    MainEvents::get_INS()->onGuideOperate->Remove(GuideHandler::Bind<&SignItemController::GuideOperateHandler>(this));
}

void SignItemController::UpdateData(Sign* row)
{
    // The row is kept for the later clicks, the guide and ChangeColor. It has to be set before
    // ChangeColor runs at the end, since that returns at once without a sign.
    sign = Kelto::NotNull(row);
    SetShown(getBtn, row->get_CanGetAward());
    SetShown(doneMark, row->get_Rewarded());
    if (Award* first = FirstAward(row->AwardPack))
        if (auto* shown = Part<CommonIconController>(icon))
            shown->UpdateData(first);
    SetSprite(vipBadge, L::kSignVipBadgePrefix + std::to_string(row->DoubleAwardVipLevel));
    // A level of -1 means the day has no VIP doubling. The sprite name made just above is then
    // meaningless, and hiding the badge keeps it from being seen.
    SetShown(vipBadge, row->DoubleAwardVipLevel != -1);
    ChangeColor();
}

void SignItemController::ChangeColor()
{
    if (sign == nullptr)
        return;
    // A claimed day is tinted grey and any other day white. White has to be set explicitly,
    // because a pooled row may still carry the grey of the sign it showed before.
    const LudraEngine::Color tint = basal::domain::ZuvColors::GetColor(sign->get_Rewarded() ? ZuvColor::GREY : ZuvColor::WHITE);
    if (auto* badge = Part<vask::widgets::UIWidget>(vipBadge))
        badge->set_color(tint);
    if (auto* shown = Part<CommonIconController>(icon))
        shown->ChangeColor(tint);
}

// A claimable day opens the award box, and any other day shows a tip for its first award with the
// day's number. The object argument is ignored, which is why the guide can call this with null.
void SignItemController::ClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    if (sign == nullptr)
        return;
    if (sign->get_CanGetAward())
    {
        using Loaded = basal::CallbackNoState<GameObject*>;
        // The box arrives through LoadCallback, so nothing is opened here. The return that follows
        // keeps the tip from showing as well.
        Kelto::NotNull(Zuv::get_AS())
            ->Load<GameObject>(ActivityAssetBundleName::get_ACTIVITY(), Kelto::Str(L::kSignAwardPrefab),
                               Kelto::New<Loaded>(Loaded::One::Bind<&SignItemController::LoadCallback>(this)));
        return;
    }
    Award* first = FirstAward(sign->AwardPack);
    if (first == nullptr)
        return;
    main::ToolTipsManager::GetInstance()->ShowTips(first->get_ItemID(),
                                                   Text(L::kSignTipText + std::to_string(sign->SignNum)));
}

void SignItemController::LoadCallback(GameObject* obj)
{
    // A load that yields no object opens nothing. The sign is tested again because this runs as a
    // callback, apart from the click that started it.
    if (obj == nullptr || sign == nullptr)
        return;
    // The box is filled before the open request is raised, so it already has its sign when it is
    // shown.
    if (auto* box = obj->GetComponent<SignAwardController>())
        box->UpdateData(sign);
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(SignAwardController::kBoxID, obj));
}

void SignItemController::GuideOperateHandler(GuideInfo* info)
{
    // All enabled calendar rows hear this event. The comparison below lets just the row holding
    // the first sign of the owner's list respond, so the guide opens one box and not one for each
    // day.
    if (!GuideAsks(info, basal::ZuvOperationType::OPEN_SIGN_VIEW) || sign == nullptr)
        return;
    SignOwner::Signs* rows = DailySigns()->GetSignList();
    // The count is tested first, so an empty sign list does not reach index 0. The match is by
    // ItemID and not by object, so it still holds if the list was rebuilt with new Sign objects.
    if (rows->get_Count() > 0 && rows->get_Item(0)->ItemID == sign->ItemID)
        ClickHandler(nullptr);
}

void SignAwardController::Awake()
{
    if (auto* shown = Part<CommonIconController>(icon))
    {
        // The count is off on this icon because the name line below it already spells out the
        // number of items.
        shown->set_ShowNum(false);
        shown->SetListener(false);
    }
}

void SignAwardController::Start()
{
    SetOnClick(getBtn, Click::Bind<&SignAwardController::GetAwardHandler>(this));
}

void SignAwardController::OnEnable()
{
    MainEvents::get_INS()->onGuideOperate->Add(GuideHandler::Bind<&SignAwardController::GuideOperateHandler>(this));
}

void SignAwardController::OnDisable()
{
    MainEvents::get_INS()->onGuideOperate->Remove(GuideHandler::Bind<&SignAwardController::GuideOperateHandler>(this));
}

// Called by the calendar row once the box has loaded. It builds two lines, the award with its
// count and the VIP condition, both from the Sign and its first award.
void SignAwardController::UpdateData(Sign* row)
{
    sign = Kelto::NotNull(row);
    Award* first = FirstAward(row->AwardPack);
    if (first != nullptr)
        if (auto* shown = Part<CommonIconController>(icon))
            shown->UpdateData(first);
    System::String* name = first != nullptr ? first->get_Name() : nullptr;
    // With no award the name is empty and the count 0, so the line is still well formed. The
    // doubling text is added before the closing part, which therefore ends the line in both cases.
    std::string line = std::string(L::kSignAwardName[0]) + (name != nullptr ? name->ToUTF8() : std::string()) +
                       L::kSignAwardName[1] + std::to_string(first != nullptr ? first->get_Num() : 0);
    if (row->get_DoubleAward())
        line += L::kSignAwardDoubled;
    Write(nameLabel, Text(line + L::kSignAwardClosing), ZuvColor::WHITE);
    std::string condition;
    // There are three cases. If the award is doubled, the line names the player's own VIP level.
    // If it is not doubled but the day has a doubling level, it names that level as the one
    // needed. With -1 the string stays empty. A day that doubles at 3 thus shows 5 to a VIP 5
    // whose award is doubled, and 3 to a player whose award is not.
    if (row->get_DoubleAward())
        condition = L::kSignVipCondition[0] + std::to_string(basal::domain::DomainHost::GetVipLevel()) + L::kSignVipDoubled;
    else if (row->DoubleAwardVipLevel != -1)
        condition = L::kSignVipCondition[0] + std::to_string(row->DoubleAwardVipLevel) + L::kSignVipCondition[1];
    Write(conditionLabel, Text(condition), ZuvColor::YELLOW);
}

void SignAwardController::GetAwardHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_RECEIVE());
    if (sign == nullptr)
        return;
    // The claim is sent with no callback and the box closes straight away, without waiting for the
    // answer. SignController listens for changes of the sign owner on its own.
    Kelto::NotNull(Zuv::GetService<server::SignService>())->GetSignReward(sign->ItemID, nullptr);
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kBoxID));
}

void SignAwardController::GuideOperateHandler(GuideInfo* info)
{
    // The guide takes the same path as a press on the button, including the sound and the closing
    // of the box.
    if (GuideAsks(info, basal::ZuvOperationType::GET_SIGN_AWARD))
        GetAwardHandler(nullptr);
}

void SignDescController::Start()
{
    // The click is bound to the whole rules box, so a press on the object itself closes it.
    SetOnClick(get_gameObject(), Click::Bind<&SignDescController::OnClickHandler>(this));
    Write(label, Kelto::Str(L::kSignRules), ZuvColor::WHITE, Effect::Shadow);
}

void SignDescController::OnClickHandler(GameObject*)
{
    // The rules box is opened under the award box's ID by SignController::LoadCallback, so it has
    // to be closed under that same ID.
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(SignAwardController::kBoxID));
}

void SignController::Awake()
{
    // Both objects are templates handed to the pool call in UpdateData. They are hidden so that
    // they don't appear as extra cells beside the filled ones.
    SetShown(item, false);
    SetShown(monthItem, false);
}

void SignController::OnEnable()
{
    SetOnClick(descBtn, Click::Bind<&SignController::ShowDesc>(this));
    ActivityEventsEx::GetOnSignOwnerChange()->Add(ActivityEventsEx::E::Handler::Bind<&SignController::OnSignOwnerChange>(this));
    SetScrollBar(scrollBar, 0.0f);
    // The calendar is drawn from the data already held before the record is requested, so the
    // screen has content while the request is under way.
    UpdateData();
    Kelto::NotNull(Zuv::GetService<server::SignService>())->GetSignRecord(SignOwner::kSignKind, nullptr);
}

void SignController::OnDisable()
{
    // A teardown may have destroyed the button first.
    if (screensteps::Alive(descBtn))
        SetOnClick(descBtn, nullptr);
    ActivityEventsEx::GetOnSignOwnerChange()->Remove(
        ActivityEventsEx::E::Handler::Bind<&SignController::OnSignOwnerChange>(this));
}

// Redraws the whole calendar: the count of signed days, one cell a sign, and the month as digit
// sprites. It can be run again at will, since the pool lists are passed back in and reused.
void SignController::UpdateData()
{
    SignOwner* owner = DailySigns();
    Write(descLabel, Text(L::kSignCountText[0] + std::to_string(owner->SignNum) + L::kSignCountText[1]), ZuvColor::WHITE);
    SignOwner::Signs* rows = owner->GetSignList();
    const int32_t n = rows->get_Count();
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, n, itemList, grid, false);
    for (int32_t i = 0; i < n; ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<SignItemController>())->UpdateData(rows->get_Item(i));
    Reposition(grid);
    // The order matters here: the cells are filled, then the grid places them, and only then does
    // the scroll view measure the result.
    SettleScroll(scrollView);
    // The month comes from the server's clock and not the device's, so a wrong local date does not
    // change it. It is drawn one sprite a digit: month 12 takes two cells, "1" and "2", and month
    // 7 takes one.
    const std::string month = std::to_string(ZuvClock::GetServerDateTime().get_Month());
    monthList = ZuvLudraUtil::GetShowGameObjectList(monthItem, static_cast<int32_t>(month.size()), monthList, monthGrid, false);
    for (size_t i = 0; i < month.size(); ++i)
        SetSprite(monthList->get_Item(static_cast<int32_t>(i)), std::string(1, month[i]));
    Reposition(monthGrid);
}

void SignController::ShowDesc(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    using Loaded = basal::CallbackNoState<GameObject*>;
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(ActivityAssetBundleName::get_ACTIVITY(), Kelto::Str(L::kSignDescPrefab),
                           Kelto::New<Loaded>(Loaded::One::Bind<&SignController::LoadCallback>(this)));
}

void SignController::LoadCallback(GameObject* obj)
{
    // A failed load leaves the calendar as it is. The box needs no data from here, as
    // SignDescController writes its text in its own Start.
    if (obj != nullptr)
        MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(SignAwardController::kBoxID, obj));
}

// --- The opening gift -------------------------------------------------------------

void OpenGiftItemController::Start()
{
    SetOnClick(getBtn, Click::Bind<&OpenGiftItemController::GetAwardHandler>(this));
}

// The row compares its own day number with signNum, the owner's count of signed days. Claimed rows
// show the mark; the others show the button and the progress text.
void OpenGiftItemController::UpdateData(Sign* row, int32_t signNum)
{
    sign = Kelto::NotNull(row);
    const bool rewarded = row->get_Rewarded();
    SetShown(doneMark, rewarded);
    SetShown(getBtn, !rewarded);
    // An unclaimed gift keeps its button in view, but it can be pressed only once the award may be
    // claimed.
    SetButtonEnabled(getBtn, row->get_CanGetAward());
    SetShown(conditionLabel, !rewarded);
    Write(title, Text(L::kOpenGiftTitle[0] + std::to_string(row->SignNum) + L::kOpenGiftTitle[1]), ZuvColor::WHITE);
    // The first number is capped at the row's target. For a gift of day 7, a count of 3 shows 3
    // against 7, and a count of 9 shows 7 against 7 and not 9.
    Write(conditionLabel,
          Text(std::to_string(std::min(row->SignNum, signNum)) + L::kActivityCountSeparator +
               std::to_string(row->SignNum)),
          ZuvColor::WHITE);
    itemList = ShowAwardIcons(icon, grid, itemList, row->AwardPack != nullptr ? row->AwardPack->GetAwardList() : nullptr);
}

void OpenGiftItemController::GetAwardHandler(GameObject*)
{
    if (sign == nullptr)
        return;
    // No callback is passed. OpenGiftController listens for changes of its owner separately, so
    // this row does not redraw itself after the claim.
    Kelto::NotNull(Zuv::GetService<server::SignService>())->GetOpenServiceSignReward(sign->ItemID, nullptr);
    PlaySound(ZuvAudioName::COMMON_CLICK());
}

void OpenGiftController::Awake()
{
    SetShown(item, false);
}

void OpenGiftController::OnEnable()
{
    ActivityEventsEx::GetOnOpenGiftOwnerChange()->Add(
        ActivityEventsEx::E::Handler::Bind<&OpenGiftController::OnOpenGiftOwnerChange>(this));
    SetScrollBar(scrollBar, 0.0f);
    UpdateData();
    // This is the same service call that the calendar makes, and the kind is what tells the two
    // records apart.
    Kelto::NotNull(Zuv::GetService<server::SignService>())->GetSignRecord(SignOwner::kOpenGiftKind, nullptr);
}

void OpenGiftController::OnDisable()
{
    ActivityEventsEx::GetOnOpenGiftOwnerChange()->Remove(
        ActivityEventsEx::E::Handler::Bind<&OpenGiftController::OnOpenGiftOwnerChange>(this));
}

void OpenGiftController::UpdateData()
{
    SetSprite(titleSprite, LowerName(activityType));
    auto* owner = Kelto::NotNull(DomainUtil::GD<OpenGiftOwner>());
    SignOwner::Signs* rows = owner->GetSignList();
    // Sorting comes before the cells are filled because cell i takes row i. It reorders the very
    // list that GetSignList returned, not a copy made here.
    screensteps::SortInPlace(rows, [](Sign* a, Sign* b) { return OpenGiftSignComparer::Compare(a, b); });
    const int32_t n = rows->get_Count();
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, n, itemList, grid, false);
    for (int32_t i = 0; i < n; ++i)
        Kelto::NotNull(itemList->get_Item(i)->GetComponent<OpenGiftItemController>())->UpdateData(rows->get_Item(i), owner->SignNum);
    Reposition(grid);
    SettleScroll(scrollView);
}

// --- The growth funds ---------------------------------------------------------------

namespace
{
FundOwner* Funds()
{
    return Kelto::NotNull(DomainUtil::GD<FundOwner>());
}

// A player without a VIP owner counts as level 0, which falls below any positive VIP limit in the
// purchase check.
int32_t PlayerVip()
{
    auto* vip = DomainUtil::GD<player::VIPOwner>();
    return vip != nullptr ? vip->Level : 0;
}

System::String* Formatted(const char* format, System::Object* const* args, int32_t count)
{
    return Kelto::FormatComposite(Kelto::Str(format), args, count);
}

// The confirm box takes its arguments by position: the question, the delegate to run on consent,
// then an optional caption. Without a caption the array has two slots, so there is no null third
// entry.
void AskFirst(System::String* question, Kelto::Delegate<void()>* sure, System::String* caption = nullptr)
{
    auto* params = Kelto::Array<System::Object*>::New(caption != nullptr ? 3 : 2);
    (*params)[0] = question;
    (*params)[1] = sure;
    if (caption != nullptr)
        (*params)[2] = caption;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

// The rows of a fund, one shown a row (the list's own pooling).
System::Collections::Generic::List<GameObject*>* ShowFundRows(GameObject* item, GameObject* grid,
                                                              System::Collections::Generic::List<GameObject*>* list,
                                                              activity::Fund* fund)
{
    // Both the growth fund and the welfare fund fill their rows here. A fund with no award list
    // counts as having no rows, and the fund's buyed flag goes to each row, since it decides
    // whether a reached award can be claimed.
    Fund::Awards* rows = fund->AwardList;
    const int32_t n = rows != nullptr ? rows->get_Count() : 0;
    list = ZuvLudraUtil::GetShowGameObjectList(item, n, list, grid, false);
    for (int32_t i = 0; i < n; ++i)
        Kelto::NotNull(list->get_Item(i)->GetComponent<FundAwardItemController>())
            ->UpdateByData(rows->get_Item(i), fund->buyed);
    return list;
}

// The two layout parts are independent, and one that is absent is skipped. Both run after the rows
// are filled, because the layout depends on what is shown.
void RepositionRows(GameObject* grid, GameObject* table)
{
    Reposition(grid);
    if (auto* rows = Part<vask::widgets::UITable>(table))
        rows->Reposition();
}

// The quality grade of an award's item: from its resource row or its goods
// row; none for any other item.
bool QualityOf(Award* award, basal::domain::Quality& quality)
{
    // The result is reported by the return value, and quality is written only when it is true. A
    // resource or goods award whose model row is not found also ends in false.
    if (award->IsResource())
        if (auto* row = award->GetModel<basal::domain::ResourceModelImpl>())
        {
            quality = row->GetQuality();
            return true;
        }
    if (award->IsGoods())
        if (auto* row = award->GetModel<package::GoodsModel>())
        {
            quality = row->GetQuality();
            return true;
        }
    return false;
}
}  // namespace

void FundAwardItemController::Start()
{
    SetOnClick(bg, Click::Bind<&FundAwardItemController::OnClickBgHandler>(this));
    SetOnClick(gainBtn, Click::Bind<&FundAwardItemController::GainBtnClickHandler>(this));
}

void FundAwardItemController::OnClickBgHandler(GameObject*)
{
    // The tip is for the award's first item, not for the fund row itself. Before the first
    // UpdateByData there is no award and the press does nothing.
    Award* first = award != nullptr ? award->get_Model()->get_FirstAward() : nullptr;
    if (first != nullptr)
        main::ToolTipsManager::GetInstance()->ShowTips(first->get_ItemID(), Text(""));
}

void FundAwardItemController::UpdateByData(FundAward* row, bool buy)
{
    award = Kelto::NotNull(row);
    Write(infoLabel, row->get_InfoDesc(), ZuvColor::WHITE, Effect::Shadow);
    const int32_t current = row->get_CurrValue();
    const int32_t expect = row->get_ExpectValue();
    // Reaching the target exactly is enough. The shown progress is capped: 12 of 10 reads as 10
    // against 10 in green, while 6 of 10 stays as it is in yellow.
    const bool reached = current >= expect;
    Write(progressLabel,
          Text(std::to_string(reached ? expect : current) + L::kActivityCountSeparator + std::to_string(expect)),
          reached ? ZuvColor::GREEN : ZuvColor::YELLOW, Effect::Shadow);
    SetShown(gainContainer, !row->Gained);
    SetShown(gainedMark, row->Gained);
    // Claiming needs both the bought fund and the reached target. The button's container is hidden
    // separately once the award is gained.
    SetButtonEnabled(gainBtn, buy && reached);
    Award* first = row->get_Model()->get_FirstAward();
    basal::domain::Quality quality{};
    // Without a known quality the background keeps the sprite it has. The grade's name is lowered
    // because it forms the end of the sprite's name.
    if (first != nullptr && QualityOf(first, quality))
        SetSprite(bg, L::kFundQualityPrefix + util::Enums::GetName(quality)->ToLowerInvariant()->ToUTF8());
    // The previous icon was taken from the icon manager, so on a refill it is hidden and handed
    // back to the asset storage before a new one is requested. Without this, icons would pile up
    // under the container of a reused row.
    if (screensteps::Alive(icon))
    {
        icon->SetActive(false);
        if (basal::AssetStorage* storage = Zuv::get_AS())
            storage->Back(icon);
    }
    // The reference is dropped before the new request. If any of the conditions below fails, the
    // row holds no icon and not one it has already given back.
    icon = nullptr;
    auto* place = Part<vask::widgets::UIWidget>(iconContainer);
    if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && place != nullptr && first != nullptr)
    {
        // The icon is made to the container's width, height and depth, so that it fills the place
        // laid out for it and draws at the same depth.
        icon = icons->GetUIIcon(first->get_ItemID(), place->get_width(), place->get_height(), place->get_depth());
        if (screensteps::Alive(icon))
            ZuvLudraUtil::AddChildAndReset(icon, iconContainer);
    }
    Write(numLabel, Text(std::to_string(first != nullptr ? first->get_Num() : 0)), ZuvColor::WHITE, Effect::Shadow);
}

void FundAwardItemController::GainBtnClickHandler(GameObject*)
{
    if (award == nullptr)
        return;
    // The server needs both the fund's type and the award's ID, as the same service handles the
    // growth fund and the welfare fund.
    Kelto::NotNull(Zuv::GetService<server::FundService>())
        ->GainAward(static_cast<int32_t>(award->get_Model()->get_Type()), award->ItemID,
                    server::ResponseCallback::Bind<&FundAwardItemController::Callback>(this));
}

void FundAwardItemController::Callback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || award == nullptr)
        return;
    // The reward window takes a pack, so the award list of the model is wrapped in a new one. A
    // failed or empty response shows nothing.
    mission::MissionUtil::ShowGoodsReward(Kelto::New<AwardPack>(award->get_Model()->get_AwardList()));
}

void FundPanelController::OnEnable()
{
    // Setting both flags makes the first Update after enabling select the tab and work out the red
    // points, even if no owner event arrives.
    changed = true;
    ownerChanged = true;
    ActivityEventsEx::GetOnFundOwnerChanged()->Add(
        ActivityEventsEx::E::Handler::Bind<&FundPanelController::OnFundOwnerChanged>(this));
}

void FundPanelController::OnDisable()
{
    ActivityEventsEx::GetOnFundOwnerChanged()->Remove(
        ActivityEventsEx::E::Handler::Bind<&FundPanelController::OnFundOwnerChanged>(this));
}

void FundPanelController::Update()
{
    // The two flags are handled separately, so a fund change can refresh the red points without
    // forcing the player back to the first tab.
    if (changed)
    {
        changed = false;
        if (auto* toggle = Part<vask::widgets::UIToggle>(selectBtn))
            toggle->set_value(true);
    }
    if (ownerChanged)
    {
        ownerChanged = false;
        FundOwner* owner = Funds();
        SetShown(fundRedPoint, owner->HasFundAward());
        SetShown(welfareRedPoint, owner->HasWelfareAward());
    }
}

void FundController::OnEnable()
{
    // Nothing is drawn here. The flag leaves that to Update, which fills the panel once and then
    // stays idle until the flag is set again.
    changed = true;
    if (auto* scroll = Part<vask::widgets::UIScrollView>(scrollView))
        scroll->ResetPosition();
    SetOnClick(buyBtn, Click::Bind<&FundController::BuyBtnClickHandler>(this));
    ActivityEventsEx::GetOnFundOwnerChanged()->Add(
        ActivityEventsEx::E::Handler::Bind<&FundController::OnFundOwnerChanged>(this));
}

void FundController::OnDisable()
{
    ActivityEventsEx::GetOnFundOwnerChanged()->Remove(
        ActivityEventsEx::E::Handler::Bind<&FundController::OnFundOwnerChanged>(this));
}

void FundController::Update()
{
    if (!changed)
        return;
    // The flag is cleared before the work starts, so the early return on a null fund below does
    // not lead to a retry on each frame.
    changed = false;
    // The VIP level's first two digits; a third is not shown.
    const std::string level = std::to_string(PlayerVip());
    SetSprite(vipNum1, L::kFundVipDigitPrefix + level.substr(0, 1));
    // The second digit is hidden for levels 0 to 9. Level 12 uses the sprites for "1" and "2", and
    // level 7 only the first. The length test also keeps substr from being asked for a digit that
    // is not there.
    SetShown(vipNum2, level.size() >= 2);
    if (level.size() >= 2)
        SetSprite(vipNum2, L::kFundVipDigitPrefix + level.substr(1, 1));
    activity::Fund* fund = Funds()->Fund;
    if (fund == nullptr)
        return;
    Write(buyNumLabel, Text(L::kFundBuyNumText[0] + std::to_string(fund->BuyNum) + L::kFundBuyNumText[1]),
          ZuvColor::WHITE, Effect::Shadow);
    // The two containers are opposites, so either the bought state or the offer is visible, never
    // both.
    SetShown(buyedContainer, fund->buyed);
    SetShown(buyContainer, !fund->buyed);
    FundModel* model = fund->get_Model();
    const int32_t limit = model != nullptr ? model->VIPLimit : 0;
    // Only the VIP condition is wrapped in yellow. The rest of the sentence is added after it and
    // takes the label's white. A fund without a model shows a limit of 0.
    Write(buyInfoLabel,
          Text(ZuvLudraUtil::GetAndSetColorStr(Text(L::kSignVipCondition[0] + std::to_string(limit)), ZuvColor::YELLOW)
                   ->ToUTF8() +
               L::kFundBuyInfo),
          ZuvColor::WHITE, Effect::Shadow);
    const int32_t gained = fund->get_GainedDiamondNum();
    // The second figure is what is left to gain: with a total of 1000 and 300 gained, the line
    // gives 300 and 700.
    Write(awardInfoLabel,
          Text(L::kFundAwardSummary[0] + std::to_string(gained) + L::kFundAwardSummary[1] +
               std::to_string(fund->get_TotalDiamondNum() - gained) + L::kFundAwardSummary[2]),
          ZuvColor::WHITE, Effect::Shadow);
    itemList = ShowFundRows(item, grid, itemList, fund);
    RepositionRows(grid, table);
}

void FundController::BuyBtnClickHandler(GameObject*)
{
    PlaySound(ZuvAudioName::COMMON_CLICK());
    activity::Fund* fund = Funds()->Fund;
    FundModel* model = fund != nullptr ? fund->get_Model() : nullptr;
    if (model == nullptr)
        return;
    // A player below the limit is asked about charging and never reaches the price question. With
    // a limit of 2, level 1 is sent to the VIP screen and level 2 may go on to buy.
    if (PlayerVip() < model->VIPLimit)
    {
        const std::string question = L::kFundVipQuestion[0] + std::to_string(model->VIPLimit) + L::kFundVipQuestion[1];
        AskFirst(Text(question), Kelto::Delegate<void()>::Bind<&FundController::OpenVIPViewHandler>(this),
                 Text(L::kFundChargeCaption));
        return;
    }
    basal::domain::DemandResult* price = model->get_FirstResCost();
    // The amount comes first and the currency's name second, an order the format text relies on.
    // Both have a fallback, so a model without a cost gives 0 and an empty name.
    System::Object* args[2] = {Kelto::Box(price != nullptr ? price->GetExpectValue() : 0),
                               price != nullptr ? static_cast<System::Object*>(price->GetName()) : Text("")};
    AskFirst(Formatted(L::kFundPriceQuestion, args, 2),
             Kelto::Delegate<void()>::Bind<&FundController::SureBtnHandler>(this));
}

void FundController::SureBtnHandler()
{
    // This runs only on consent in the confirm box, so the purchase request is not sent by the
    // press on the buy button itself.
    Kelto::NotNull(Zuv::GetService<server::FundService>())
        ->Buy(server::ResponseCallback::Bind<&FundController::BuyCallback>(this));
}

void FundController::BuyCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    // This callback only reports the success. The panel's figures are redrawn through the changed
    // flag in Update.
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(
        this, TipBoxArgs::Create(Text(L::kFundBoughtTip), ZuvLudraUtil::kTipSeconds));
}

void FundController::OpenVIPViewHandler()
{
    // The hub closes first: a VIP screen whose root is kept opens at once
    // and covers the hub, which then could no longer be closed (only the
    // current panel closes).
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::ACTIVITY_VIEW));
    if (auto* vip = DomainUtil::GD<player::VIPOwner>())
        vip->OpenVIPView(player::VIPViewType::CHARGE);
}

void WelFareController::OnEnable()
{
    changed = true;
    ActivityEventsEx::GetOnFundOwnerChanged()->Add(
        ActivityEventsEx::E::Handler::Bind<&WelFareController::OnFundOwnerChanged>(this));
}

void WelFareController::OnDisable()
{
    ActivityEventsEx::GetOnFundOwnerChanged()->Remove(
        ActivityEventsEx::E::Handler::Bind<&WelFareController::OnFundOwnerChanged>(this));
}

void WelFareController::Update()
{
    if (!changed)
        return;
    changed = false;
    // The welfare tab reads WholeFund, while FundController reads Fund from the same owner. Both
    // hear the same owner event, and their rows are built by the same helper.
    activity::Fund* fund = Funds()->WholeFund;
    if (fund == nullptr)
        return;
    System::Object* args[1] = {Kelto::Box(fund->BuyNum)};
    Write(buyNumLabel, Formatted(L::kWelfareBuyNumText, args, 1), ZuvColor::WHITE, Effect::Shadow);
    itemList = ShowFundRows(item, grid, itemList, fund);
    RepositionRows(grid, table);
}

// --- The first charge --------------------------------------------------------------

mission::MissionModel* FirstChargePanelController::get_Model()
{
    // Finds the first-charge mission by its type and not by a fixed ID: the first mission model of
    // the type PAY_PLAN_ACTIVITY wins. The list is scanned on each call, and callers must handle
    // null, which comes back if no mission models are registered or none has that type.
    basal::domain::ItemModelOwner* registry = DomainUtil::get_ItemModelOwner();
    if (registry == nullptr || !registry->HasModelList(basal::domain::ZuvItemType::MISSION))
        return nullptr;
    basal::domain::ItemModelOwner::ModelList* models = registry->getModelList(basal::domain::ZuvItemType::MISSION);
    // The registry's list is typed for general item models, so each entry is cast and those that
    // are not mission models are skipped.
    for (int32_t i = 0; i < models->get_Count(); ++i)
        if (auto* model = dynamic_cast<mission::MissionModel*>(models->get_Item(i));
            model != nullptr && model->GetMissionType() == mission::MissionType::PAY_PLAN_ACTIVITY)
            return model;
    return nullptr;
}

void FirstChargePanelController::Start()
{
    uiGrid = Part<vask::widgets::UIGrid>(grid);
    SetShown(icon, false);
}

void FirstChargePanelController::OnEnable()
{
    SetOnClick(closeBtn, Click::Bind<&FirstChargePanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(chargeBtn, Click::Bind<&FirstChargePanelController::OnClickChargeBtnHandler>(this));
    SetOnClick(gainBtn, Click::Bind<&FirstChargePanelController::OnClickGainBtnHandler>(this));
    isChanged = true;
}

void FirstChargePanelController::Update()
{
    if (!isChanged)
        return;
    // A missing model ends this draw with the flag already cleared, so the next attempt waits
    // until isChanged is set again.
    isChanged = false;
    mission::MissionModel* model = get_Model();
    if (model == nullptr)
        return;
    mission::MissionOwner* owner = Missions();
    const int32_t id = model->get_ItemID();
    // The view expects the mission held; without it no button shows.
    mission::Mission* held = owner->HasMission(id) ? owner->GetMission(id) : nullptr;
    // The three widgets each follow one state of the mission: rewarded shows the mark, accepted
    // the charge button, finished the claim button.
    SetShown(gainImg, held != nullptr && held->get_Rewarded());
    SetShown(chargeBtn, held != nullptr && held->get_Accepted());
    SetShown(gainBtn, held != nullptr && held->get_Finished());
    System::Collections::Generic::List<Award*>* awards = model->GetAwardPack()->GetAwardList();
    const int32_t n = awards->get_Count();
    itemList = ZuvLudraUtil::GetShowGameObjectList(icon, n, itemList, grid, false);
    for (int32_t i = 0; i < n; ++i)
    {
        GameObject* shown = itemList->get_Item(i);
        if (auto* goods = shown->GetComponent<package::PackageIconController>())
        {
            goods->SetIcon(awards->get_Item(i), 1.0f);
            goods->SetNum(Text(std::to_string(awards->get_Item(i)->get_Num())), ZuvColor::WHITE);
        }
        // The click is bound on each fill, because the pool may have added icons that have no
        // handler yet.
        SetOnClick(shown, Click::Bind<&FirstChargePanelController::OnClickIconHandler>(this));
    }
    if (uiGrid != nullptr)
        uiGrid->Reposition();
    // Scrolling is switched on only when the awards overflow one line. With maxPerLine at 4, four
    // awards stay fixed and a fifth makes the view scroll. Without a grid there is no line length
    // to compare, and scrolling is off.
    if (uiSV != nullptr)
        uiSV->set_enabled(uiGrid != nullptr && n > uiGrid->maxPerLine);
}

void FirstChargePanelController::OnClickIconHandler(GameObject* obj)
{
    auto* goods = Part<package::PackageIconController>(obj);
    // The item ID is read from the pressed icon itself, so one handler serves the whole list
    // without knowing the index.
    if (goods != nullptr)
        main::ToolTipsManager::GetInstance()->ShowTips(goods->get_ItemID(), Kelto::Str(""));
}

void FirstChargePanelController::OnClickGainBtnHandler(GameObject*)
{
    mission::MissionModel* model = get_Model();
    // The model alone is not enough to claim, since it exists whether or not the player holds the
    // mission. The request goes out only if a mission of this type is held.
    if (model == nullptr || !Missions()->HasMissionOfType(mission::MissionType::PAY_PLAN_ACTIVITY))
        return;
    Kelto::NotNull(Zuv::GetService<server::MissionService>())
        ->ReceiveMissionReward(model->get_ItemID(),
                               server::ResponseCallback::Bind<&FirstChargePanelController::ReceiveMissionRewardCallback>(this));
}

void FirstChargePanelController::ReceiveMissionRewardCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    mission::MissionModel* model = get_Model();
    if (model != nullptr)
        mission::MissionUtil::ShowGoodsReward(model->GetAwardPack());
    // The answer may come after the panel has been destroyed. The reward above does not depend on
    // the panel's widgets, but the lines below do, so they are reached only while the object is
    // alive.
    if (!LudraEngine::Object::op_Implicit(this))
        return;
    // The widgets are set directly to the rewarded state, so the claim button disappears at once
    // instead of waiting for the next full draw.
    SetShown(gainImg, true);
    SetShown(chargeBtn, false);
    SetShown(gainBtn, false);
    // With the reward taken, the first-charge entry of the manor's activity menu is closed too.
    if (auto* city = DomainUtil::GD<manor::ManorActivityOwner>())
        city->SetOpen(static_cast<manor::ManorMenuType>(ActivityEventHandler::kFirstChargeMenu), false);
}

void FirstChargePanelController::OnClickChargeBtnHandler(GameObject*)
{
    if (auto* vip = DomainUtil::GD<player::VIPOwner>())
        vip->OpenVIPView(player::VIPViewType::CHARGE);
}

void FirstChargePanelController::OnClickCloseBtnHandler(GameObject*)
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ViewKeys::FIRST_CHARGE_VIEW));
}

// --- The mission activities ------------------------------------------------------

void MissionActivityItemController::Start()
{
    SetOnClick(getAwardBtn, Click::Bind<&MissionActivityItemController::GetAwardHandler>(this));
}

void MissionActivityItemController::UpdateData(mission::MissionModel* model, MissionState state,
                                               mission::MissionCondition* condition)
{
    // This has to be stored before SetCondition is called, because that method reads the mission's
    // type from it to decide whether the progress is visible.
    MissionModel = Kelto::NotNull(model);
    SetShown(finishIcon, state == MissionState::REWARDED);
    SetShown(getAwardBtn, state != MissionState::REWARDED);
    // The button is visible in any state but REWARDED, and can be pressed only in FINISHED, so an
    // unfinished mission shows it disabled.
    SetButtonEnabled(getAwardBtn, state == MissionState::FINISHED);
    Write(title, model->get_Name(), ZuvColor::WHITE);
    SetCondition(condition);
    // The awards that may be shown are copied to a new list, which leaves the model's own list
    // untouched and gives ShowAwardIcons a count that matches the icons.
    auto* shown = Kelto::New<System::Collections::Generic::List<Award*>>();
    System::Collections::Generic::List<Award*>* awards = model->GetAwardPack()->GetAwardList();
    for (int32_t i = 0; i < awards->get_Count(); ++i)
        if (awards->get_Item(i)->CanShowAward())
            shown->Add(awards->get_Item(i));
    itemList = ShowAwardIcons(icon, grid, itemList, shown);
}

void MissionActivityItemController::SetCondition(mission::MissionCondition* condition)
{
    // The text is cleared first, since a reused row may still hold the progress of another mission
    // and a null condition writes nothing over it.
    Write(conditionLabel, Kelto::Str(""), ZuvColor::WHITE);
    if (condition != nullptr)
        Write(conditionLabel,
              Text(std::to_string(condition->CurrentNum) + L::kActivityCountSeparator +
                   std::to_string(condition->ExpectNum)),
              ZuvColor::WHITE, Effect::Shadow);
    // Progress is hidden by default. It appears only if the properties hold a true value under the
    // key made from the prefix and the mission type's name, so visibility is set by type and not
    // by row.
    bool shown = false;
    if (MissionModel != nullptr)
        if (basal::Properties* properties = Zuv::GetPValue())
        {
            System::String* type = util::Enums::GetName(MissionModel->GetMissionType());
            shown = properties->GetBool(
                Text(L::kMissionConditionKeyPrefix + (type != nullptr ? type->ToUTF8() : std::string())), false);
        }
    SetShown(conditionLabel, shown);
}

void MissionActivityItemController::GetAwardHandler(GameObject*)
{
    if (MissionModel == nullptr)
        return;
    Kelto::NotNull(Zuv::GetService<server::MissionService>())->ReceiveMissionReward(MissionModel->get_ItemID(), nullptr);
    PlaySound(ZuvAudioName::COMMON_CLICK());
}

void MissionActivityController::Awake()
{
    SetShown(item, false);
}

void MissionActivityController::OnEnable()
{
    // The event belongs to the mission module, not to the activity events the other panels use, so
    // OnDisable has to remove the handler from that same source.
    mission::MissionEventsEx::GetOnMissionOwnerChange(mission::MissionEvents::get_INS())
        ->Add(ActivityEventsEx::E::Handler::Bind<&MissionActivityController::OnMissionOwnerChange>(this));
    UpdateData();
    SetScrollBar(scrollBar, 0.0f);
}

void MissionActivityController::OnDisable()
{
    mission::MissionEventsEx::GetOnMissionOwnerChange(mission::MissionEvents::get_INS())
        ->Remove(ActivityEventsEx::E::Handler::Bind<&MissionActivityController::OnMissionOwnerChange>(this));
}

// Builds one list out of two sources. The missions the player holds come first, sorted, and after
// them come the models of the same type that are not held, sorted by their own comparer.
void MissionActivityController::UpdateData()
{
    UpdateTime();
    SetSprite(titleWord, LowerName(activityType));
    mission::MissionOwner* owner = Missions();
    mission::MissionOwner::Missions* held = owner->GetMissionList(missionType);
    auto heldSorter = Kelto::New<mission::ActivityMissionComparer>();
    screensteps::SortInPlace(held, [heldSorter](mission::Mission* a, mission::Mission* b) { return heldSorter->Compare(a, b); });
    // A new list is filled here so that the sort below does not reorder the model owner's rows.
    auto* others = Kelto::New<mission::MissionModelOwner::Models>();
    if (auto* models = DomainUtil::GD<mission::MissionModelOwner>())
    {
        mission::MissionModelOwner::Models* rows = models->GetModelList(missionType);
        for (int32_t i = 0; i < rows->get_Count(); ++i)
        {
            bool isHeld = false;
            // The inner loop stops at the first match through its isHeld condition. A model whose
            // ID is among the held missions is left out, or the mission would appear twice.
            for (int32_t j = 0; j < held->get_Count() && !isHeld; ++j)
                isHeld = held->get_Item(j)->ItemID == rows->get_Item(i)->get_ItemID();
            if (!isHeld)
                others->Add(rows->get_Item(i));
        }
    }
    auto modelSorter = Kelto::New<mission::ActivityMissionModelComparer>();
    screensteps::SortInPlace(others,
                             [modelSorter](mission::MissionModel* a, mission::MissionModel* b) { return modelSorter->Compare(a, b); });
    const int32_t n = held->get_Count() + others->get_Count();
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, n, itemList, grid, false);
    for (int32_t i = 0; i < n; ++i)
    {
        auto* row = Kelto::NotNull(itemList->get_Item(i)->GetComponent<MissionActivityItemController>());
        // Cells below the held count take a mission, and the rest index into others from 0. With 3
        // held and 2 others, cell 3 takes others 0 and cell 4 takes others 1. Models that are not
        // held are drawn as already rewarded, with no progress.
        if (i < held->get_Count())
        {
            mission::Mission* one = held->get_Item(i);
            row->UpdateData(one->GetModel(), one->MissionState, one->GetFirstCondition());
        }
        else
            row->UpdateData(others->get_Item(i - held->get_Count()), MissionState::REWARDED, nullptr);
    }
    Reposition(grid);
}

void MissionActivityController::UpdateTime()
{
    // Clearing the label first means that no old dates remain if there is no pack for this mission
    // type.
    Write(timeLabel, Kelto::Str(""), ZuvColor::WHITE);
    mission::MissionPack* pack = Missions()->GetMissionPack(missionType);
    if (pack == nullptr)
        return;
    Write(timeLabel,
          Text(std::string(L::kActivityTimeCaption) + ActivityDateText(pack->StartTime) + L::kActivityDateRange +
               ActivityDateText(pack->CloseTime)),
          ZuvColor::WHITE);
}
}  // namespace vask::zuv::activity

// These lines stand outside the namespace, so the names are written in full. Each controller class
// implemented above has one entry.
KELTO_DEFINE(vask::zuv::activity::SignItemController)
KELTO_DEFINE(vask::zuv::activity::SignAwardController)
KELTO_DEFINE(vask::zuv::activity::SignDescController)
KELTO_DEFINE(vask::zuv::activity::SignController)
KELTO_DEFINE(vask::zuv::activity::OpenGiftItemController)
KELTO_DEFINE(vask::zuv::activity::OpenGiftController)
KELTO_DEFINE(vask::zuv::activity::FirstChargePanelController)
KELTO_DEFINE(vask::zuv::activity::MissionActivityItemController)
KELTO_DEFINE(vask::zuv::activity::MissionActivityController)
KELTO_DEFINE(vask::zuv::activity::FundAwardItemController)
KELTO_DEFINE(vask::zuv::activity::FundPanelController)
KELTO_DEFINE(vask::zuv::activity::FundController)
KELTO_DEFINE(vask::zuv::activity::WelFareController)
