// The guild panel, the guild list with its rows, the create box, the
// applicants with their rows and the VIP digits.
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/union/ui/UnionScreenParts.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/ZuvUnionUiLiterals.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"

namespace vask::zuv::union_
{
namespace
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using main::ZuvAudioName;
using ranking::RankingFieldType;
using ranking::RankingItem;
using screenparts::ComponentOf;
using screenparts::Relayout;
using screenparts::Succeeded;
using screenparts::Escaped;
using screenparts::Text;
using screenparts::Write;
using screenparts::WritePlain;
using Click = common::ClickHandler;
using Callback = server::ResponseCallback;

// The digits of a number as sprites named by the digit itself, each with the
// prefix, pooled from the template under the grid.
Objects* ShowDigits(GameObject* digit, GameObject* grid, Objects* pool, int64_t value, const std::string& prefix)
{
    // Without a template or a grid the pool goes back unchanged, so callers can assign the result
    // over their own pool in either case.
    if (digit == nullptr || grid == nullptr)
        return pool;
    // The text decides both the number of objects and their sprites: 305 asks for three objects
    // and gives them the prefix followed by 3, 0 and 5. A value of 0 still shows one digit.
    const std::string digits = std::to_string(value);
    pool = ZuvLudraUtil::GetShowGameObjectList(digit, static_cast<int32_t>(digits.size()), pool, grid, false);
    for (size_t i = 0; i < digits.size(); ++i)
        common::SetSprite(pool->get_Item(static_cast<int32_t>(i)), prefix + digits[i]);
    // Repositioning comes after the pool call, since the number of digits may have changed since
    // the last layout.
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    // The caller must store this as its pool and pass it in next time, so that the digit objects
    // are reused.
    return pool;
}

// Reads a ranking field as UTF-8 text. A field that can't be read throws a script exception, which
// becomes an empty string here, so one incomplete row doesn't stop the drawing of a list.
std::string FieldText(RankingItem* item, RankingFieldType type)
{
    try
    {
        return Text(item->GetFieldStr(type));
    }
    catch (const Kelto::ScriptThrow&)
    {
        return std::string();
    }
}

// As FieldText, for a 64-bit id. An unreadable field gives 0, the value that ApplyUnionID also
// uses for no application.
int64_t FieldId(RankingItem* item, RankingFieldType type)
{
    try
    {
        return item->GetField<int64_t>(type);
    }
    catch (const Kelto::ScriptThrow&)
    {
        return 0;
    }
}

// An unreadable rank gives 0, so SortByRank puts such a row ahead of rank 1 and the row shows the
// digit 0.
int32_t FieldRank(RankingItem* item)
{
    try
    {
        return item->GetField<int32_t>(RankingFieldType::Rank);
    }
    catch (const Kelto::ScriptThrow&)
    {
        return 0;
    }
}

// The announcement's cut from the properties; 0 or less (the key missing)
// cuts nothing.
int32_t NoticeCut()
{
    basal::Properties* values = Zuv::valueProperties;
    return values != nullptr ? values->GetInt(Kelto::Str(L::kUnionNoticeLengthKey), 0) : 0;
}

// Sorts in place by rising rank, so callers pass a list of their own. With ranks 3, 1, 2 the first
// pass shifts 3 right and gives 1, 3, 2, and the second gives 1, 2, 3. The comparison must stay
// strict, as a greater-or-equal test would swap equal ranks.
void SortByRank(ranking::Ranking::Items* list)
{
    // Insertion keeps the order of equal ranks and needs no comparer object.
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        RankingItem* item = list->get_Item(i);
        int32_t j = i - 1;
        while (j >= 0 && FieldRank(list->get_Item(j)) > FieldRank(item))
        {
            list->set_Item(j + 1, list->get_Item(j));
            --j;
        }
        list->set_Item(j + 1, item);
    }
}
}  // namespace

// --- The VIP digits.

void UnionVipInfoController::Start()
{
    uiGrid = ComponentOf<vask::widgets::UIGrid>(grid);
}

void UnionVipInfoController::Update()
{
    // The digits are rebuilt only after isChanged has been set, not on each Update.
    if (!isChanged)
        return;
    isChanged = false;
    itemList = ShowDigits(vipLevel, grid, itemList, level, L::kHeaderVIPPrefix);
}

// --- The guild panel.

void UnionPanelController::OnEnable()
{
    // Both halves start hidden. ShowPanel later picks one of them, depending on whether the player
    // has a guild.
    SetShown(unionListPanel, false);
    SetShown(unionInfoPanel, false);
    SetOnClick(backBtn, Click::Bind<&UnionPanelController::BackBtnHandler>(this));
    UnionEvents::get_INS()->onCreateUnionSucc->Add(UnionEvents::E::Handler::Bind<&UnionPanelController::CreateUnionSuccHandler>(this));
}

void UnionPanelController::OnDisable()
{
    // The delegate is built anew from the same method and object as in OnEnable. The two must stay
    // a matching pair, or the handler would remain subscribed after the panel is disabled.
    UnionEvents::get_INS()->onCreateUnionSucc->Remove(UnionEvents::E::Handler::Bind<&UnionPanelController::CreateUnionSuccHandler>(this));
}

// Returns a fresh list sorted by rank, and never null: without a ranking owner or without rows it
// is empty. The guild list calls it too, on ranking changes and after a search is left.
ranking::Ranking::Items* UnionPanelController::get_RankingItemList()
{
    auto* rankings = DomainUtil::GD<ranking::RankingOwner>();
    auto* list = Kelto::New<ranking::Ranking::Items>();
    if (rankings == nullptr)
        return list;
    ranking::Ranking::Items* rows = rankings->GetRankingItemList(ranking::ZuvRankType::UNION_RANK, nullptr);
    // The rows are copied because SortByRank reorders its argument, and the ranking owner's own
    // list must keep its order.
    for (int32_t i = 0; rows != nullptr && i < rows->get_Count(); ++i)
        list->Add(rows->get_Item(i));
    SortByRank(list);
    return list;
}

// Shows the info panel to a player with a guild and the list panel to one without. The ranking is
// copied and sorted only in the second case.
void UnionPanelController::ShowPanel(bool hasUnion)
{
    SetShown(unionInfoPanel, hasUnion);
    SetShown(unionListPanel, !hasUnion);
    if (hasUnion)
        return;
    if (auto* list = ComponentOf<UnionListPanelController>(unionListPanel))
        list->SetItemList(get_RankingItemList());
}

// Reached through the event that CreateCallback triggers after the server has accepted a new
// guild. That trigger passes null as its argument, so the handler must not read it.
void UnionPanelController::CreateUnionSuccHandler(PlainInfo*)
{
    SetShown(unionListPanel, false);
    SetShown(unionInfoPanel, false);
    ShowPanel(true);
}

void UnionPanelController::BackBtnHandler(GameObject*)
{
    // Closing runs as a fiber because ClosePanel yields once between resetting the tabs and
    // closing the view.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(ClosePanel()));
}

Kelto::Enumerator UnionPanelController::ClosePanel()
{
    // The coroutine goes through its own Ref rather than the bare this pointer, as its body
    // outlives the call that created it.
    Kelto::Ref<UnionPanelController> self = this;
    if (auto* tabs = ComponentOf<UnionInfoPanelController>(self->unionInfoPanel))
        tabs->ResetTab();
    // The tab reset belongs to the step before this yield, while the sound and the closing of the
    // view wait until the fiber is resumed.
    co_yield nullptr;
    screenparts::Sound(ZuvAudioName::COMMON_RETURN());
    screenparts::CloseView(ViewKeys::UNION_VIEW);
}

// --- The guild list.

void UnionListPanelController::ResetScroll()
{
    if (auto* view = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        view->ResetPosition();
}

// Brings the panel to its unsearched state: scrolled back, the hint in the label, the search
// button shown and the back button hidden. The hint text matters beyond its looks, because
// SeachBtnHandler compares the label with it to tell whether anything was typed.
void UnionListPanelController::OnEnable()
{
    ResetScroll();
    Write(inputLabel, Kelto::Str(L::kUnionSearchHint), ZuvColor::WHITE);
    SetOnClick(createBtn, Click::Bind<&UnionListPanelController::CreateBtnHandler>(this));
    SetOnClick(seachBtn, Click::Bind<&UnionListPanelController::SeachBtnHandler>(this));
    SetOnClick(backBtn, Click::Bind<&UnionListPanelController::BackBtnHandler>(this));
    SetOnClick(closeBtn, Click::Bind<&UnionListPanelController::CloseBtnHandler>(this));
    SetShown(seachBtn, true);
    SetShown(backBtn, false);
    ranking::RankingEvents::get_INS()->OnRankingChange->Add(
        ranking::RankingEvents::E::Handler::Bind<&UnionListPanelController::RankingChangeHandler>(this));
}

void UnionListPanelController::OnDisable()
{
    ranking::RankingEvents::get_INS()->OnRankingChange->Remove(
        ranking::RankingEvents::E::Handler::Bind<&UnionListPanelController::RankingChangeHandler>(this));
}

void UnionListPanelController::RankingChangeHandler(RankingInfo* info)
{
    // The event is raised with a ranking type, so changes to other rankings are ignored here.
    if (info != nullptr && info->Args != nullptr && info->Args->RankingType == ranking::ZuvRankType::UNION_RANK)
        SetItemList(UnionPanelController::get_RankingItemList());
}

// Puts the guilds the player has applied to first and the rest after them, each part by rank. For
// guilds A, B, C, D with ranks 1 to 4 and applications to D and B, the result is B, D, A, C. The
// list passed in is left as it was, and the result is a new list.
ranking::Ranking::Items* UnionListPanelController::CompareList(Items* list)
{
    Kelto::NotNull(list);
    player::Player* me = screenparts::Me();
    auto* applied = Kelto::New<Items>();
    auto* others = Kelto::New<Items>();
    if (!me->HasApplyUnion())
    {
        for (int32_t i = 0; i < list->get_Count(); ++i)
            others->Add(list->get_Item(i));
    }
    else
    {
        // By guild id, a later row of one id replacing an earlier one.
        auto* byId = Kelto::New<System::Collections::Generic::Dictionary<int64_t, RankingItem*>>();
        // Remembers the ids in the order they were first met. The rest is read back through it, so
        // rows of equal rank keep their incoming order without relying on how a dictionary
        // enumerates.
        auto* order = Kelto::New<System::Collections::Generic::List<int64_t>>();
        for (int32_t i = 0; i < list->get_Count(); ++i)
        {
            const int64_t id = FieldId(list->get_Item(i), RankingFieldType::UnionID);
            if (!byId->ContainsKey(id))
                order->Add(id);
            byId->set_Item(id, list->get_Item(i));
        }
        player::Player::Ids* ids = me->GetApplyUnionIDList();
        for (int32_t i = 0; i < ids->get_Count(); ++i)
        {
            const int64_t id = ids->get_Item(i);
            // The player may have applied to a guild that isn't among these rows, for example when
            // the list holds a single search result.
            if (!byId->ContainsKey(id))
                continue;
            applied->Add(byId->get_Item(id));
            // Taking the id out keeps the guild from appearing again among the others, and also
            // stops an id listed twice in the applications from adding a second row.
            byId->Remove(id);
        }
        for (int32_t i = 0; i < order->get_Count(); ++i)
            if (byId->ContainsKey(order->get_Item(i)))
                others->Add(byId->get_Item(order->get_Item(i)));
    }
    // The two parts are sorted before they are joined, since sorting the joined list would mix the
    // applied guilds back in among the others.
    SortByRank(applied);
    SortByRank(others);
    for (int32_t i = 0; i < others->get_Count(); ++i)
        applied->Add(others->get_Item(i));
    return applied;
}

// Shows the given rows, replacing what was listed before. It is the common end of opening the
// panel, a ranking change, a search and the return from one. The list must not be null, but may be
// empty.
void UnionListPanelController::SetItemList(Items* list)
{
    Items* rows = CompareList(list);
    if (listItem == nullptr || listItemGrid == nullptr)
        return;
    // The pool is asked for as many objects as there are rows and kept in itemList for the next
    // call, so row i and object i belong together below.
    itemList = ZuvLudraUtil::GetShowGameObjectList(listItem, rows->get_Count(), itemList, listItemGrid, false);
    if (auto* grid = ComponentOf<vask::widgets::UIGrid>(listItemGrid))
        grid->Reposition();
    player::Player::Ids* applied = screenparts::Me()->GetApplyUnionIDList();
    for (int32_t i = 0; i < rows->get_Count(); ++i)
    {
        auto* row = ComponentOf<UnionListItemController>(itemList->get_Item(i));
        if (row == nullptr)
            continue;
        const int64_t id = FieldId(rows->get_Item(i), RankingFieldType::UnionID);
        // The row gets the guild's id if the player has applied to it and 0 otherwise. Pooled rows
        // are reused for other guilds, so the 0 is needed to clear an earlier mark.
        row->ApplyUnionID = applied->Contains(id) ? id : 0;
        // Handed over after ApplyUnionID, so that the row has both values when its Update draws
        // it.
        row->set_RankingItem(rows->get_Item(i));
    }
}

void UnionListPanelController::SeachBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    if (inputLabel == nullptr)
        return;
    // The text is taken from the label and not from an input widget, which is why the hint has to
    // be ruled out as well as an empty text.
    System::String* name = ZuvLudraUtil::GetLabelText(inputLabel);
    // The hint is what the label shows before anything was typed.
    if (name == nullptr || name->get_Length() == 0 || Text(name) == L::kUnionSearchHint)
    {
        screenparts::Tip(L::kUnionSearchEmptyTip);
        return;
    }
    screenparts::Guild()->GetUnionRankInfo(name, Callback::Bind<&UnionListPanelController::SeachCallback>(this));
}

void UnionListPanelController::SeachCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    // The answer itself isn't read for the row: the guild found is picked up from the owner. If
    // there is none, the empty list clears the rows.
    auto* one = Kelto::New<Items>();
    if (RankingItem* found = screenparts::Owner()->SeachRankingItem)
        one->Add(found);
    ResetScroll();
    // While a search result is shown, the back button takes the place of the search button.
    // BackBtnHandler swaps them again.
    SetShown(seachBtn, false);
    SetShown(backBtn, true);
    SetItemList(one);
}

void UnionListPanelController::BackBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    SetShown(backBtn, false);
    SetShown(seachBtn, true);
    // The full list is asked for again, and the search result stays visible until BackCallback
    // gets a successful answer.
    screenparts::Guild()->GetUnion(Callback::Bind<&UnionListPanelController::BackCallback>(this));
}

void UnionListPanelController::BackCallback(basal::ZuvResponse* response)
{
    if (Succeeded(response))
        SetItemList(UnionPanelController::get_RankingItemList());
}

void UnionListPanelController::CreateBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::OpenView(ViewKeys::UNION_CREATE_VIEW, nullptr);
}

void UnionListPanelController::CloseBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLOSEUI());
    screenparts::ClosePopBox(this);
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(get_gameObject());
}

// --- A guild list row.

void UnionListItemController::Start()
{
    // The button is bound once here, while Update fills the row again for each guild it is given.
    // The handler therefore reads UnionID at the time of the click.
    SetOnClick(applyBtn, Click::Bind<&UnionListItemController::ApplyBtnHandler>(this));
    numUIGrid = ComponentOf<vask::widgets::UIGrid>(numGrid);
}

void UnionListItemController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // A ranking item must have been set before isChanged is raised, as a null one is not tolerated
    // here.
    RankingItem* item = Kelto::NotNull(rankingItem.Get());
    // Kept in the row because the apply and withdraw requests and their callbacks need it after
    // this redraw.
    UnionID = FieldId(item, RankingFieldType::UnionID);
    // Only the name is escaped, since it is free text whose symbols the label could otherwise take
    // for markup.
    Write(unionNameLabel,
          Escaped(Kelto::Str(FieldText(item, RankingFieldType::UnionName))) + L::kUnionLevelSeparator +
              FieldText(item, RankingFieldType::UnionLevel),
          ZuvColor::YELLOW);
    // The rank's digits are drawn with an empty prefix, so each sprite is named by the bare digit.
    numList = ShowDigits(num, numGrid, numList, FieldRank(item), std::string());
    WritePlain(leaderLabel,
               // The level's bracket is closed after it, so the text is not left open.
               std::string(L::kUnionLeaderPrefix) +
                   Escaped(Kelto::Str(FieldText(item, RankingFieldType::UnionChairman))) + L::kUnionLeaderOpen +
                   L::kUnionLeaderLevel + FieldText(item, RankingFieldType::UnionChairmanLevel) + ")",
               ZuvColor::BROWN);
    // Both counts stay text, as they are only shown and compared for equality further down.
    const std::string members = FieldText(item, RankingFieldType::UnionMemberNum);
    const std::string most = FieldText(item, RankingFieldType::MaxUnionMemberNum);
    WritePlain(memberLabel, std::string(L::kUnionMemberPrefix) + members + L::kUnionCountSeparator + most, ZuvColor::BROWN);
    // A notice that is empty or can't be read is replaced by the default one, which then goes
    // through the same cut.
    System::String* notice = Kelto::Str(FieldText(item, RankingFieldType::UnionNotice));
    if (notice->get_Length() == 0)
        notice = Kelto::Str(L::kUnionDefaultNotice);
    const int32_t cut = NoticeCut();
    // The cut comes before the escaping, so it counts the characters of the notice itself and
    // can't split an escape in two. With a cut of 5, a notice of 8 characters shows its first 5
    // and the ellipsis, while one of exactly 5 is shown whole.
    std::string shown = Escaped(cut > 0 && notice->get_Length() > cut ? notice->Substring(0, cut) : notice);
    if (cut > 0 && notice->get_Length() > cut)
        shown += L::kUnionEllipsis;
    WritePlain(announcement, std::string(L::kUnionAnnouncementPrefix) + shown, ZuvColor::BROWN);
    if (applyBtn == nullptr)
        return;
    // The button is offered to players without a guild while the guild has room: 29 of 30 shows it
    // and 30 of 30 hides it. If both counts are unreadable, the two empty texts are equal and the
    // button is hidden too.
    const bool open = !screenparts::Me()->HasUnion() && members != most;
    SetShown(applyBtn, open);
    if (open)
        Write(applyBtnLabel, Kelto::Str(get_IsApply() ? L::kUnionWithdrawCaption : L::kUnionApplyCaption), ZuvColor::WHITE);
}

void UnionListItemController::ApplyBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    // The caption doubles as the state that decides which request is sent. Whoever writes this
    // label must use exactly one of the two captions, since any other text counts as an
    // application.
    if (Text(ZuvLudraUtil::GetLabelText(applyBtnLabel)) == L::kUnionWithdrawCaption)
        screenparts::Guild()->WithdrawApplication(UnionID, Callback::Bind<&UnionListItemController::WithdrawCallback>(this));
    else
        screenparts::Guild()->Apply(UnionID, Callback::Bind<&UnionListItemController::ApplyCallback>(this));
}

void UnionListItemController::ApplyCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    // The new caption turns the next click into a withdrawal, without waiting for the row to be
    // redrawn.
    Write(applyBtnLabel, Kelto::Str(L::kUnionWithdrawCaption), ZuvColor::WHITE);
    ApplyUnionID = UnionID;
    // The player's own list is updated as well, because CompareList and SetItemList read it when
    // the rows are next built.
    screenparts::Me()->AddApplyUnionID(UnionID);
}

void UnionListItemController::WithdrawCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    Write(applyBtnLabel, Kelto::Str(L::kUnionApplyCaption), ZuvColor::WHITE);
    ApplyUnionID = 0;
}

// --- The create box.

void CreateUnionPanelController::Start()
{
    SetOnClick(closeBtn, Click::Bind<&CreateUnionPanelController::CloseBtnHandler>(this));
    SetOnClick(diamondCreateBtn, Click::Bind<&CreateUnionPanelController::CreateBtnHandler>(this));
    // Looked up once and possibly null, so the methods below test it before use.
    inputUII = ComponentOf<vask::widgets::UIInput>(input);
    if (inputUII != nullptr)
        inputUII->set_defaultText(Kelto::Str(L::kUnionNameHint));
    Write(nameDescLabel, Kelto::Str(L::kUnionNameRules), ZuvColor::WHITE);
    // The cost is written directly and not through Write, because Write always passes a colour and
    // this overload takes none.
    if (ComponentOf<vask::widgets::UILabel>(diamondCostLabel) != nullptr)
        ZuvLudraUtil::SetLabelText(diamondCostLabel, Kelto::Str(L::kUnionCreateCost), vask::widgets::UILabel::Effect::Shadow);
    // The longest name allowed is the same as for role names. It is read here once, so OnSulbMit
    // relies on Start having run.
    maxLen = role::RoleNameProvider::GetMaxLength();
}

// Ends the typing and brings the name down to the allowed length. CreateBtnHandler calls it as
// well, so a name passes through here before it is sent.
void CreateUnionPanelController::OnSulbMit()
{
    if (inputUII == nullptr)
        return;
    System::String* value = inputUII->get_value();
    inputUII->RemoveFocus();
    // A length of 0 or less (the key missing) cuts nothing.
    if (value != nullptr && maxLen > 0 && value->get_Length() > maxLen)
    {
        // The cursor is moved before the shorter value is set, so that it doesn't point past the
        // new end. With a maximum of 6 and 9 characters typed, it goes to 6.
        inputUII->set_cursorPosition(maxLen);
        value = role::RoleNaming::CutToMaxLength(value, maxLen);
    }
    // Written back even when nothing was cut, so the field and the value read by CreateBtnHandler
    // agree.
    inputUII->set_value(value);
}

void CreateUnionPanelController::CreateBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::UNION_CREATE());
    constexpr int32_t kCreateActionID = 1014011000;
    // A name still being typed is taken as if submitted, cut to the longest
    // allowed, so that the server never gets one past it.
    OnSulbMit();
    System::String* name = inputUII != nullptr ? inputUII->get_value() : nullptr;
    if (name == nullptr || name->get_Length() == 0)
    {
        screenparts::Tip(L::kUnionNameHint);
        return;
    }
    // A name containing a blocked word ends the attempt before any request is made, and the box
    // stays open for another name.
    if (main::ShieldWordUtil::CheckContainShieldWord(name, true))
        return;
    screenparts::Guild()->Create(name, kCreateActionID, Callback::Bind<&CreateUnionPanelController::CreateCallback>(this));
}

void CreateUnionPanelController::CreateCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    // The guild panel is told first, so that it has already switched to the guild's info when this
    // view closes. A failed answer leaves the box open.
    UnionEvents::get_INS()->onCreateUnionSucc->Trigger(this, nullptr);
    screenparts::CloseView(ViewKeys::UNION_CREATE_VIEW);
}

void CreateUnionPanelController::CloseBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::CloseView(ViewKeys::UNION_CREATE_VIEW);
}

// --- The applicants.

void UnionApplyPanelController::Start()
{
    SetOnClick(closeBtn, Click::Bind<&UnionApplyPanelController::CloseBtnHandler>(this));
    // Subscribed from Start to OnDestroy rather than on enabling, so the panel goes on following
    // the applicant list while it is disabled.
    UnionEvents::get_INS()->onRefreshUnionApplicantList->Add(UnionEvents::E::Handler::Bind<&UnionApplyPanelController::RefreshHandler>(this));
    applyListUIGrid = ComponentOf<vask::widgets::UIGrid>(applyListGrid);
}

void UnionApplyPanelController::OnDestroy()
{
    UnionEvents::get_INS()->onRefreshUnionApplicantList->Remove(
        UnionEvents::E::Handler::Bind<&UnionApplyPanelController::RefreshHandler>(this));
}

void UnionApplyPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    UnionOwner::Applicants* applicants = unionApplicantPlayerList;
    // A missing list counts as an empty one, so the rows below are still brought down to none.
    const int32_t count = applicants != nullptr ? applicants->get_Count() : 0;
    if (applyListItem == nullptr || applyListGrid == nullptr)
        return;
    itemList = ZuvLudraUtil::GetShowGameObjectList(applyListItem, count, itemList, applyListGrid, false);
    if (applyListUIGrid != nullptr)
        applyListUIGrid->Reposition();
    // Objects without the row controller are passed over, and the index stays that of the
    // applicant.
    for (int32_t i = 0; i < count; ++i)
        if (auto* row = ComponentOf<UnionApplyListItemController>(itemList->get_Item(i)))
            row->set_UnionApplicantInfo(applicants->get_Item(i));
}

void UnionApplyPanelController::RefreshHandler(PlainInfo*)
{
    // The event carries no list. Whoever triggers it must have updated the owner beforehand,
    // because the applicants are read again from there.
    set_UnionApplicantPlayerList(screenparts::Owner()->GetUnionApplicantPlayerList());
}

void UnionApplyPanelController::CloseBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLOSEUI());
    screenparts::ClosePopBox(this);
}

void UnionApplyListItemController::Start()
{
    SetOnClick(agreeBtn, Click::Bind<&UnionApplyListItemController::AgreeBtnHandler>(this));
    SetOnClick(refuseBtn, Click::Bind<&UnionApplyListItemController::RefuseBtnHandler>(this));
    headController = ComponentOf<player::PlayerHeadController>(head);
    vipController = ComponentOf<UnionVipInfoController>(vip);
}

void UnionApplyListItemController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    UnionApplicantPlayer* applicant = Kelto::NotNull(unionApplicantInfo.Get());
    Write(nameLabel, Escaped(applicant->get_Name()), ZuvColor::GOLD);
    Write(levelLabel, std::to_string(applicant->get_Level()), ZuvColor::GOLD);
    Write(ranking, std::string(L::kUnionArenaRankPrefix) + std::to_string(applicant->ColoseoRank), ZuvColor::GOLD);
    // Looked up again if Start left it null or hasn't run yet, so the portrait doesn't depend on
    // the order of the two. The VIP digits below do the same.
    if (headController == nullptr)
        headController = ComponentOf<player::PlayerHeadController>(head);
    if (headController != nullptr)
        headController->SetIcon(applicant->GetHeadID(), true);
    if (vipController == nullptr)
        vipController = ComponentOf<UnionVipInfoController>(vip);
    if (vipController != nullptr)
        vipController->set_VipLevel(applicant->vipLevel);
}

void UnionApplyListItemController::RefuseBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    // The applicant is read at the time of the click, because a pooled row can be given another
    // one.
    screenparts::Guild()->RejectApplication(Kelto::NotNull(unionApplicantInfo.Get())->PlayerID,
                                           Callback::Bind<&UnionApplyListItemController::AnsweredCallback>(this));
}

void UnionApplyListItemController::AgreeBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::Guild()->Accept(Kelto::NotNull(unionApplicantInfo.Get())->PlayerID,
                                Callback::Bind<&UnionApplyListItemController::AcceptCallback>(this));
}

void UnionApplyListItemController::AnsweredCallback(basal::ZuvResponse* response)
{
    if (Succeeded(response))
        RemoveApplicant();
}

void UnionApplyListItemController::AcceptCallback(basal::ZuvResponse* response)
{
    // On success the applicant is removed locally, without fetching the list again.
    if (Succeeded(response))
    {
        RemoveApplicant();
        return;
    }
    // Someone else may have answered first: the server's list decides.
    screenparts::Guild()->GetApplicationList(Callback::Bind<&UnionApplyListItemController::RefetchCallback>(this));
}

void UnionApplyListItemController::RefetchCallback(basal::ZuvResponse* response)
{
    if (Succeeded(response))
        UnionEvents::get_INS()->onRefreshUnionApplicantList->Trigger(this, nullptr);
}

// Takes the applicant out of the owner's list and then triggers the refresh, in that order, since
// RefreshHandler reads the list back from the owner. The refresh is sent even when the row holds
// no applicant.
void UnionApplyListItemController::RemoveApplicant()
{
    if (UnionApplicantPlayer* applicant = unionApplicantInfo)
        screenparts::Owner()->RemoveApplicant(applicant->PlayerID);
    UnionEvents::get_INS()->onRefreshUnionApplicantList->Trigger(this, nullptr);
}
}  // namespace vask::zuv::union_

// Each controller defined above needs its entry here. The quoted name is separate from the C++
// type, so renaming a class doesn't change it.
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionVipInfoController, "", "UnionVipInfoController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionPanelController, "", "UnionPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionListPanelController, "", "UnionListPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionListItemController, "", "UnionListItemController")
KELTO_DEFINE_NAMED(vask::zuv::union_::CreateUnionPanelController, "", "CreateUnionPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionApplyPanelController, "", "UnionApplyPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionApplyListItemController, "", "UnionApplyListItemController")
