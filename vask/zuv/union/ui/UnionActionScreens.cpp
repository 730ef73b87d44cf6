// The member action box with its buttons, the buildings tab with its
// donation rows, the feast and war rows and the activity explanation.
#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/Physics.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatEvents.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/manor/ManorTypes.h"
#include "vask/zuv/union/ui/UnionConfig.h"
#include "vask/zuv/union/ui/UnionScreenParts.h"
#include "vask/zuv/union/ui/UnionScreens.h"
#include "vask/zuv/union/ui/ZuvUnionUiLiterals.h"

namespace vask::zuv::union_
{
// A new action needs more than its line here: GetDesc raises for a value without a case, and
// Allowed must add it before the box can offer it.
KELTO_DEFINE_ENUM_MEMBERS(UnionActionType, ::Kelto::kGameAssembly, "", "UnionActionType",
                          Kelto::Member("CHECK", UnionActionType::CHECK), Kelto::Member("SECRET", UnionActionType::SECRET),
                          Kelto::Member("KICK", UnionActionType::KICK), Kelto::Member("APPOINT", UnionActionType::APPOINT),
                          Kelto::Member("RELIEVE", UnionActionType::RELIEVE), Kelto::Member("TRANSFER", UnionActionType::TRANSFER))
KELTO_DEFINE_ENUM_MEMBERS(UnionActivityType, ::Kelto::kGameAssembly, "", "UnionActivityType",
                          Kelto::Member("UNION_FEAST", UnionActivityType::UNION_FEAST),
                          Kelto::Member("UNION_WAR", UnionActivityType::UNION_WAR))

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
using manor::ManorMenuType;
using screenparts::ComponentOf;
using screenparts::Relayout;
using screenparts::Succeeded;
using screenparts::Text;
using screenparts::Write;
using Click = common::ClickHandler;
using Callback = server::ResponseCallback;
using Action = Kelto::Delegate<void()>;

// Holds the open flags of the guild's two activities: OpenBtnHandler reads the war's flag through
// it and HoldCallback sets the feast's. A missing owner stops at NotNull instead of reaching the
// callers.
manor::ManorActivityOwner* CityMenu()
{
    return Kelto::NotNull(DomainUtil::GD<manor::ManorActivityOwner>());
}

// Fills {0}, {1} and {2} of a format from a, b and c.
std::string Formatted(const char* format, System::Object* a, System::Object* b = nullptr, System::Object* c = nullptr)
{
    System::Object* args[3] = {a, b, c};
    // The last non-null argument decides how many are passed: a name alone gives 1, and a, b and c
    // give 3. A null b before a non-null c still counts, so the placeholders keep their positions.
    const int32_t count = c != nullptr ? 3 : b != nullptr ? 2 : 1;
    return Text(Kelto::FormatComposite(Kelto::Str(format), args, count));
}

// Writes the formation kind into the caller's bag as a boxed int32, so the bag must not be null
// and gains this key. The formation owner then opens from the same bag.
void OpenFormation(fighter::FormationID kind, basal::Attr* bag)
{
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(kind)));
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(bag);
}

// The resource whose held amount is the number of donations left. The donation row reads it when
// drawing its buttons and again when one is clicked.
constexpr int32_t kBuildTimes = static_cast<int32_t>(basal::domain::ResourcesType::UNION_BUILD_TIMES);
}  // namespace

// Stands outside the unnamed namespace so that other code can open the war defence formation as
// well; the war row's formation button comes through here too. Each call hands over a fresh bag.
void OpenUnionWarDefence()
{
    screenparts::Sound(ZuvAudioName::COMMON_OPENUI());
    OpenFormation(fighter::FormationID::UNION_WAR_DEF, Kelto::New<basal::Attr>());
}

// --- The actions.

System::String* UnionActionTypes::GetDesc(UnionActionType type)
{
    switch (type)
    {
    case UnionActionType::CHECK:
        return Kelto::Str("Look");
    case UnionActionType::SECRET:
        return Kelto::Str("Whisper");
    case UnionActionType::KICK:
        return Kelto::Str("Expel");
    case UnionActionType::APPOINT:
        return Kelto::Str("Appoint");
    case UnionActionType::RELIEVE:
        return Kelto::Str("Relieve");
    case UnionActionType::TRANSFER:
        return Kelto::Str("Hand over");
    }
    // The switch has no default, so a value outside the enumerators, such as a stray integer cast
    // to the type, ends here with its number in the message instead of giving a button an empty
    // label.
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("guild: no action of the value " +
                                                                     std::to_string(static_cast<int32_t>(type)));
}

System::String* UnionActivityTypes::GetDesc(UnionActivityType type)
{
    switch (type)
    {
    case UnionActivityType::UNION_FEAST:
        return Kelto::Str("Guild feast");
    case UnionActivityType::UNION_WAR:
        return Kelto::Str("Guild war");
    }
    Kelto::Raise<System::Collections::Generic::KeyNotFoundException>("guild: no activity of the value " +
                                                                     std::to_string(static_cast<int32_t>(type)));
}

// Builds the list in the order the buttons appear. Everyone gets CHECK and SECRET. A chairman
// looking at a plain member gets five entries (CHECK, SECRET, KICK, APPOINT, TRANSFER), while a
// vice chairman looking at the same member gets three, ending with KICK.
UnionActionTypes::Actions* UnionActionTypes::Allowed(UnionPosition own, int32_t memberPosition)
{
    auto* actions = Kelto::New<Actions>();
    actions->Add(UnionActionType::CHECK);
    actions->Add(UnionActionType::SECRET);
    // The position comes as a plain integer and is compared with just these two ranks. For any
    // other value, the chairman's own included, both flags stay false and the list keeps its two
    // common entries.
    const bool member = memberPosition == static_cast<int32_t>(UnionPosition::MEMBER);
    const bool vice = memberPosition == static_cast<int32_t>(UnionPosition::VICE_CHAIRMAN);
    if (own == UnionPosition::CHAIRMAN && (member || vice))
    {
        actions->Add(UnionActionType::KICK);
        // A plain member can be raised and a vice chairman lowered, so one list never holds both
        // APPOINT and RELIEVE.
        actions->Add(member ? UnionActionType::APPOINT : UnionActionType::RELIEVE);
        actions->Add(UnionActionType::TRANSFER);
    }
    else if (own == UnionPosition::VICE_CHAIRMAN && member)
        actions->Add(UnionActionType::KICK);
    return actions;
}

// Stores the action as well as its label, because BtnHandler later reads the action back from the
// clicked button.
void UnionActionBoxBtnController::set_UnionActionType(union_::UnionActionType value)
{
    unionActionType = value;
    Write(label, UnionActionTypes::GetDesc(value), ZuvColor::WHITE);
}

// Redraws only after a change was flagged, and clears the flag first, so frames without a change
// cost one test.
void UnionActionBoxController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    UnionActionTypes::Actions* actions = unionActionTypeList;
    // A list not yet set counts as empty: no buttons are asked for and the background shrinks to
    // height 0.
    const int32_t count = actions != nullptr ? actions->get_Count() : 0;
    if (btn != nullptr && grid != nullptr)
    {
        // The previous list goes in and the returned one replaces it, so itemList must not be
        // swapped for another list in between. Its first count entries are then paired by index
        // with the actions.
        itemList = ZuvLudraUtil::GetShowGameObjectList(btn, count, itemList, grid, false);
        Relayout(grid);
        for (int32_t i = 0; i < count; ++i)
        {
            GameObject* button = itemList->get_Item(i);
            if (auto* action = ComponentOf<UnionActionBoxBtnController>(button))
                action->set_UnionActionType(actions->get_Item(i));
            SetOnClick(button, Click::Bind<&UnionActionBoxController::BtnHandler>(this));
        }
    }
    // The background follows the number of actions even when the button prefab or the grid is
    // absent. With five actions it is five times kRowHeight.
    if (auto* back = ComponentOf<vask::widgets::UISprite>(bg))
        back->set_height(kRowHeight * count);
}

// Serves all buttons of the box and tells them apart by the action stored on the clicked one.
// Kicking, appointing and transferring first ask a question; relieving is sent at once.
void UnionActionBoxController::BtnHandler(GameObject* obj)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    auto* button = ComponentOf<UnionActionBoxBtnController>(obj);
    union_::UnionMemberInfo* who = UnionMemberInfo;
    if (button == nullptr || who == nullptr)
        return;
    // The action and the member are read before the box goes back to the asset storage, so the
    // switch below works from locals and not from the button.
    const UnionActionType action = button->get_UnionActionType();
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(get_gameObject());
    screenparts::ClosePopBox(this);
    // The escaped name is meant for the questions alone; the chat case passes the member's name
    // unescaped.
    System::Object* name = Kelto::Str(screenparts::Escaped(who->get_Name()));
    switch (action)
    {
    case UnionActionType::CHECK:
        screenparts::ClosePopBox(this);
        // The member view does not open here but in TeamCallback, once the reply has brought the
        // team's details.
        Kelto::NotNull(Zuv::GetService<server::FormationService>())
            ->GetColosseoTeamInfo(who->ID, Callback::Bind<&UnionActionBoxController::TeamCallback>(this));
        break;
    case UnionActionType::SECRET:
        screenparts::OpenView(ViewKeys::CHAT_VIEW, chat::OpenChatEventArgs::Create(chat::ChatChannelType::PERSON, who->get_Name()));
        screenparts::ClosePopBox(this);
        break;
    case UnionActionType::KICK:
        // The request is sent by SendKick when the question is confirmed. PlayerID is read only
        // then, so it must still hold the same member; the same goes for appointing and
        // transferring.
        screenparts::Confirm(Formatted(L::kUnionKickQuestion, name), Action::Bind<&UnionActionBoxController::SendKick>(this));
        break;
    case UnionActionType::APPOINT:
        screenparts::Confirm(Formatted(L::kUnionAppointQuestion, name), Action::Bind<&UnionActionBoxController::SendAppoint>(this));
        break;
    case UnionActionType::RELIEVE:
        screenparts::Guild()->Relieve(PlayerID, nullptr);
        break;
    case UnionActionType::TRANSFER:
        screenparts::Confirm(Formatted(L::kUnionTransferQuestion, name), Action::Bind<&UnionActionBoxController::SendTransfer>(this));
        break;
    }
}

// Copies the fetched team into the member record and opens the member view on that same record, so
// the list's own data is refreshed along with it.
void UnionActionBoxController::TeamCallback(basal::ZuvResponse* response)
{
    // The member is fetched again because the field may have been cleared while the request was on
    // its way.
    union_::UnionMemberInfo* who = UnionMemberInfo;
    if (!Succeeded(response) || who == nullptr)
        return;
    auto* team = response->GetDTO<dto::TeamInfoDTO>();
    if (team == nullptr)
        return;
    who->set_Gender(static_cast<basal::domain::Gender>(team->get_gender()));
    who->Head = team->get_head();
    who->set_Name(team->get_name());
    who->set_Level(team->get_level());
    // Only the first formation of the reply is used. With none in it, the record keeps the
    // formation it had, and the view still opens.
    if (team->get_formations() != nullptr && team->get_formations()->get_Count() > 0)
        who->Formation = fighter::FormationRecords::SetFormation(team->get_formations()->get_Item(0));
    screenparts::OpenView(ViewKeys::UNION_MEMBER_CHECK_VIEW, who);
}

void UnionActionBoxController::SendKick()
{
    screenparts::Guild()->Kick(PlayerID, nullptr);
}

void UnionActionBoxController::SendAppoint()
{
    // Appointing knows a single target rank, which is why the question needs no choice of
    // position.
    screenparts::Guild()->Appoint(PlayerID, static_cast<int32_t>(UnionPosition::VICE_CHAIRMAN), nullptr);
}

void UnionActionBoxController::SendTransfer()
{
    screenparts::Guild()->Transfer(PlayerID, nullptr);
}

// --- The buildings tab.

void UnionBuildInfoPanelController::Start()
{
    Write(descLabel, Kelto::Str(L::kUnionBuildDesc), ZuvColor::YELLOW);
}

void UnionBuildInfoPanelController::OnEnable()
{
    Listen(true);
}

void UnionBuildInfoPanelController::OnDisable()
{
    Listen(false);
}

// Adds or removes both handlers together, so OnEnable and OnDisable stay a matching pair and a
// hidden panel gets no events.
void UnionBuildInfoPanelController::Listen(bool on)
{
    UnionEvents* events = UnionEvents::get_INS();
    // The handlers are bound again for the removal, so Remove depends on a handler of the same
    // object and method counting as equal to the one added earlier.
    auto* changed = UnionEvents::E::Handler::Bind<&UnionBuildInfoPanelController::ChangedHandler>(this);
    auto* tip = UnionEvents::E::Handler::Bind<&UnionBuildInfoPanelController::BuildTipHandler>(this);
    if (on)
    {
        events->onChangedUnionInfoDomain->Add(changed);
        events->onBuildTip->Add(tip);
        return;
    }
    events->onChangedUnionInfoDomain->Remove(changed);
    events->onBuildTip->Remove(tip);
}

// Ignores the event's payload and takes the owner from the domain store, so the panel shows the
// current guild even if the owner object was replaced.
void UnionBuildInfoPanelController::ChangedHandler(PlainInfo*)
{
    set_UnionOwner(Zuv::GetDomain<union_::UnionOwner>());
}

void UnionBuildInfoPanelController::Update()
{
    UnionOwner* owner = unionOwner;
    // The flag is cleared only once an owner is there. A change flagged earlier therefore stays
    // pending and is drawn in the first frame that has one.
    if (!isChanged || owner == nullptr)
        return;
    isChanged = false;
    // Remembers the player's contribution at the time of drawing. BuildTipHandler subtracts it
    // from the later value to tell what a donation brought.
    OldAddContribution = UnionOwner::GetSelfContributionValue();
    Write(unionLevel, std::to_string(owner->Level) + L::kUnionLevelSuffix, ZuvColor::YELLOW);
    Write(buildLabel, std::to_string(owner->BuildExp), ZuvColor::YELLOW);
    Write(upgradeLabel, std::to_string(owner->MaxBuildExp), ZuvColor::YELLOW);
    UnionOwner::BuildModels* models = owner->GetUnionBuildModelList();
    // Without the row prefab or the grid the labels above are still up to date; only the donation
    // rows are left out.
    if (buildItem == nullptr || buildGrid == nullptr)
        return;
    itemList = ZuvLudraUtil::GetShowGameObjectList(buildItem, models->get_Count(), itemList, buildGrid, false);
    Relayout(buildGrid);
    for (int32_t i = 0; i < models->get_Count(); ++i)
        if (auto* row = ComponentOf<UnionBuildItemController>(itemList->get_Item(i)))
            row->set_UnionBuildModel(models->get_Item(i));
}

// Follows a successful donation: BuildCallback sends the row's game object as the event's sender,
// and the row found on it gives the model whose name and build points the tip shows.
void UnionBuildInfoPanelController::BuildTipHandler(PlainInfo* info)
{
    if (unionOwner == nullptr)
        return;
    auto* sender = info != nullptr ? Kelto::Cast<GameObject>(info->Sender.Get()) : nullptr;
    auto* row = ComponentOf<UnionBuildItemController>(sender);
    UnionBuildModel* model = row != nullptr ? row->unionBuildModel.Get() : nullptr;
    if (model == nullptr)
        return;
    // With 120 remembered at the last drawing and 150 held now, the tip reports 30. The value is
    // widened before the subtraction, so the difference is taken in 64 bits.
    const int64_t gain = static_cast<int64_t>(UnionOwner::GetSelfContributionValue()) - OldAddContribution;
    screenparts::Tip(Formatted(L::kUnionBuildTip, model->get_Name(), Kelto::Box(model->AddBuild), Kelto::Box(gain)));
    // Makes the next Update redraw the panel and take a new baseline; otherwise the next
    // donation's tip would count this gain again.
    isChanged = true;
}

// --- A donation row.

void UnionBuildItemController::Start()
{
    // Both buttons share one handler: the row's model, not the button clicked, decides which
    // donation is sent.
    SetOnClick(coinBuildBtn, Click::Bind<&UnionBuildItemController::BuildBtnHandler>(this));
    SetOnClick(diamondBuildBtn, Click::Bind<&UnionBuildItemController::BuildBtnHandler>(this));
}

void UnionBuildItemController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // A row must have its model before it is flagged as changed, since a null one stops here.
    UnionBuildModel* model = Kelto::NotNull(unionBuildModel.Get());
    const int32_t kind = static_cast<int32_t>(model->GetUnionBuildType());
    // The number of the build type completes both sprite names, so every type needs a title and an
    // icon sprite ending in its number.
    common::SetSprite(title, L::kUnionBuildTitlePrefix + std::to_string(kind));
    common::SetSprite(icon, L::kUnionBuildIconPrefix + std::to_string(kind));
    basal::domain::DemandResult* cost = model->GetFirstCostDemanResult();
    // The model's own description is the format: {0} is the cost, or 0 when the model has none,
    // {1} the guild's build points and {2} the player's contribution. The temporary string behind
    // c_str() lives until the whole statement ends.
    Write(desc,
          Formatted(Text(model->get_Desc()).c_str(), Kelto::Box(cost != nullptr ? cost->GetExpectValue() : 0), Kelto::Box(model->AddBuild),
                    Kelto::Box(model->AddContribution)),
          ZuvColor::WHITE);
    const int32_t left = screenparts::Held(kBuildTimes);
    // The collider decides whether clicks arrive and the state how the button looks, so both
    // follow the same count. With 0 left the collider is off and the look Disabled; with 1 it is
    // on and Normal.
    for (GameObject* button : {coinBuildBtn.Get(), diamondBuildBtn.Get()})
    {
        if (auto* collider = ComponentOf<LudraEngine::BoxCollider>(button))
            collider->set_enabled(left > 0);
        if (auto* look = ComponentOf<vask::widgets::UIButton>(button))
            look->SetState(left < 1 ? vask::widgets::UIButtonColor::State::Disabled : vask::widgets::UIButtonColor::State::Normal, true);
    }
    // The two conditions are opposites, so exactly one button is meant to show: coins for PRIMARY,
    // diamonds for every other type.
    SetShown(coinBuildBtn, model->GetUnionBuildType() == UnionBuildType::PRIMARY);
    SetShown(diamondBuildBtn, model->GetUnionBuildType() != UnionBuildType::PRIMARY);
}

void UnionBuildItemController::BuildBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    UnionBuildModel* model = unionBuildModel;
    // The count is checked again at the click, because it may have dropped since the row was last
    // drawn.
    if (screenparts::Held(kBuildTimes) <= 0 || model == nullptr)
        return;
    screenparts::Guild()->BuildUnion(model->GetBuildActionID(), Callback::Bind<&UnionBuildItemController::BuildCallback>(this));
}

void UnionBuildItemController::BuildCallback(basal::ZuvResponse* response)
{
    // The row reports only success and leaves the tip to the panel, which holds the contribution
    // baseline.
    if (Succeeded(response))
        UnionEvents::get_INS()->onBuildTip->Trigger(get_gameObject(), nullptr);
}

// --- The activity explanation.

void UnionActivityExplainController::set_Type(UnionActivityType value)
{
    type = value;
    Write(feastExplainLabel, Kelto::Str(L::kUnionFeastExplain), ZuvColor::YELLOW);
    Write(warExplainLabel, Kelto::Str(L::kUnionWarExplain), ZuvColor::YELLOW);
    SetShown(feastPanel, value == UnionActivityType::UNION_FEAST);
    SetShown(warPanel, value == UnionActivityType::UNION_WAR);
    // Puts the war text's scroll view back to its starting position, so the box does not open
    // where an earlier reader left it.
    if (auto* view = ComponentOf<vask::widgets::UIScrollView>(warScrollView))
        view->ResetPosition();
}

// --- An activity row.

void UnionActivityItemController::Start()
{
    Write(desc, Kelto::Str(type == UnionActivityType::UNION_FEAST ? L::kUnionFeastDesc : L::kUnionWarDesc), ZuvColor::BROWN);
}

// Asks for the feast's state every time the row is shown, as it may have changed while the row was
// hidden. A row of any other type is treated as the war row and gets the formation button instead.
void UnionActivityItemController::OnEnable()
{
    SetOnClick(descBtn, Click::Bind<&UnionActivityItemController::DescBtnHandler>(this));
    SetOnClick(openBtn, Click::Bind<&UnionActivityItemController::OpenBtnHandler>(this));
    if (type == UnionActivityType::UNION_FEAST)
        screenparts::Guild()->GetUnionFeast(Callback::Bind<&UnionActivityItemController::FeastCallback>(this));
    else
        SetOnClick(openFormationBtn, Click::Bind<&UnionActivityItemController::FormationBtnHandler>(this));
}

void UnionActivityItemController::SetOpenClickable(bool on)
{
    if (auto* collider = ComponentOf<LudraEngine::BoxCollider>(openBtn))
        collider->set_enabled(on);
}

// Takes the state from the guild owner, not from the reply itself, so the owner must be up to date
// by the time this callback runs.
void UnionActivityItemController::FeastCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    UnionOwner* owner = screenparts::Owner();
    // Not open gives the open text, open but not yet rewarded the join text, and open and rewarded
    // the joined text. Only the last switches the button off.
    const char* text = !owner->IsOpenFeast ? L::kUnionFeastOpenText : !owner->IsRewardedFeast ? L::kUnionFeastJoinText : L::kUnionFeastJoinedText;
    Write(openLabel, Kelto::Str(text), ZuvColor::WHITE);
    SetOpenClickable(!(owner->IsOpenFeast && owner->IsRewardedFeast));
}

// The war row just checks the city menu's flag and opens the view or shows a tip. The feast row
// acts on the state its label shows.
void UnionActivityItemController::OpenBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    if (type != UnionActivityType::UNION_FEAST)
    {
        if (!CityMenu()->IsOpen(ManorMenuType::UNION_WAR))
            ZuvLudraUtil::ShowLabelTip(Kelto::Str(L::kUnionWarClosedTip));
        else
            screenparts::OpenView(ViewKeys::UNION_WAR_VIEW, nullptr);
        return;
    }
    UnionOwner* owner = screenparts::Owner();
    // The label serves as the state: its text is compared with the same literals the callbacks
    // write. A label written with any other wording would fall through to the return below, and
    // clicks would do nothing.
    const std::string shown = Text(ZuvLudraUtil::GetLabelText(openLabel));
    if (shown == L::kUnionFeastJoinText)
    {
        screenparts::Guild()->Feasting(Callback::Bind<&UnionActivityItemController::FeastingCallback>(this));
        return;
    }
    if (shown != L::kUnionFeastOpenText)
        return;
    // Any member may join an open feast, but opening one is left to the chairman and the vice
    // chairman, so this check comes after the join case.
    if (!owner->SelfIsChairMan() && !owner->SelfIsViceChairMan())
    {
        screenparts::Tip(L::kUnionFeastLeadersTip);
        return;
    }
    basal::domain::DemandResult* cost = owner->FeastCost != nullptr ? owner->FeastCost->GetFirstCostDemandResult() : nullptr;
    if (cost == nullptr)
    {
        // Before the first feast reply the cost is unknown: nothing to confirm.
        if (!warnedNoCost)
            LudraEngine::Debug::LogWarning(Kelto::Str("guild: the feast's cost has not come yet; the open button waits for it"));
        warnedNoCost = true;
        return;
    }
    // Kept in the field because HoldConfirmed and HoldCallback run later and must use the very
    // amount the question named.
    FeastCost = cost->GetExpectValue();
    screenparts::Confirm(Formatted(L::kUnionFeastQuestion, Kelto::Box(FeastCost)), Action::Bind<&UnionActivityItemController::HoldConfirmed>(this));
}

void UnionActivityItemController::HoldConfirmed()
{
    // Compared at confirmation, so points spent while the question was open count. With a cost of
    // 500, 499 points give the tip and send nothing, while 500 are enough.
    if (screenparts::Owner()->BuildExp < FeastCost)
    {
        screenparts::Tip(L::kUnionFeastPointsTip);
        return;
    }
    screenparts::Guild()->HoldFeast(Callback::Bind<&UnionActivityItemController::HoldCallback>(this));
}

void UnionActivityItemController::HoldCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    CityMenu()->SetOpen(ManorMenuType::UNION_FEAST, true);
    screenparts::Tip(L::kUnionFeastOpenedTip);
    // Takes the cost off the local total after success, so 500 points less a cost of 500 leave 0
    // without waiting for fresh guild data.
    screenparts::Owner()->BuildExp -= FeastCost;
    // Moves the row on to its next state: with this text on the label, the next click joins the
    // feast instead of opening it.
    Write(openLabel, Kelto::Str(L::kUnionFeastJoinText), ZuvColor::WHITE);
}

void UnionActivityItemController::FeastingCallback(basal::ZuvResponse* response)
{
    if (!Succeeded(response))
        return;
    // Brings the row to the same end state FeastCallback gives a rewarded feast: joined text and
    // no more clicks.
    Write(openLabel, Kelto::Str(L::kUnionFeastJoinedText), ZuvColor::WHITE);
    SetOpenClickable(false);
}

void UnionActivityItemController::FormationBtnHandler(GameObject*)
{
    OpenUnionWarDefence();
}

void UnionActivityItemController::DescBtnHandler(GameObject*)
{
    screenparts::Sound(ZuvAudioName::COMMON_CLICK());
    screenparts::LoadBox(UnionAssetBundleName::get_UNION_ACTIVITY(), L::kUnionExplainPrefab,
                         screenparts::Loaded::Bind<&UnionActivityItemController::ExplainLoaded>(this));
}

void UnionActivityItemController::ExplainLoaded(GameObject* box)
{
    // The type is set before the box is opened, so it appears with the right panel already chosen.
    if (auto* explain = ComponentOf<UnionActivityExplainController>(box))
        explain->set_Type(type);
    screenparts::OpenPopBox(this, box);
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionActionTypes, "", "UnionActionTypes")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionActivityTypes, "", "UnionActivityTypes")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionActionBoxBtnController, "", "UnionActionBoxBtnController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionActionBoxController, "", "UnionActionBoxController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionBuildInfoPanelController, "", "UnionBuildInfoPanelController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionBuildItemController, "", "UnionBuildItemController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionActivityExplainController, "", "UnionActivityExplainController")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionActivityItemController, "", "UnionActivityItemController")
