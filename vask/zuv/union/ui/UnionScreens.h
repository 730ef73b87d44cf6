// The guild screens on UNION_VIEW and its boxes: the panel that picks the
// guild's tabs or the guild list, the list with its rows (browse, search,
// apply, withdraw, found), the create box, the applicants with their rows,
// the VIP digits; the four tabs (information with the guild-wide buttons
// and the dissolution count-down, members, buildings, activities), the
// notice box, the member rows with their action box, the member's card with
// its fighter slots, the donation rows, the feast and war rows and the
// activity explanation. Rights are only what is shown: every reply is read
// for success and a refusal changes nothing.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionOwner.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIInput;
class UIScrollView;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::player
{
class PlayerHeadController;
}

namespace vask::zuv::union_
{
using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
using PlainInfo = UnionEvents::E::Info;

// APPOINT and RELIEVE stand in for each other on a chairman's box: the tests expect APPOINT on a
// member whose position is 3 and RELIEVE on one whose position is 2. The numbers are fixed in the
// enumerators, so inserting a new action in the middle would renumber nothing by itself.
enum class UnionActionType : int32_t
{
    // CHECK asks for the member's team with the member record's ID, while KICK and APPOINT name
    // the PlayerID. The two numbers differ for the same person, so one must not be passed for the
    // other.
    CHECK = 0,
    SECRET = 1,
    KICK = 2,
    APPOINT = 3,
    RELIEVE = 4,
    TRANSFER = 5,
};
KELTO_ENUM(UnionActionType)

enum class UnionActivityType : int32_t
{
    // Numbering starts at 1, so a zero names no activity and GetDesc would raise
    // KeyNotFoundException for it. A row needs its type set before it is used.
    UNION_FEAST = 1,
    UNION_WAR = 2,
};
KELTO_ENUM(UnionActivityType)

// The formation screen on the war's defence line-up.
void OpenUnionWarDefence();

// Both methods are static and keep no state, so the list depends on the two positions alone. A
// chairman on position 3 gets CHECK, SECRET, KICK, APPOINT, TRANSFER; a vice chairman on position
// 3 gets CHECK, SECRET, KICK, but on position 2 just CHECK and SECRET, as the equal cannot be
// kicked.
class UnionActionTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Actions = System::Collections::Generic::List<UnionActionType>;
    // KeyNotFoundException for a value no action has.
    KELTO_METHOD_DECL(static System::String*, GetDesc, (UnionActionType type));
    // What the own position allows on the member's, in the box's order.
    KELTO_METHOD_DECL(static Actions*, Allowed, (UnionPosition own, int32_t memberPosition));
};

class UnionActivityTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The activity's display name; KeyNotFoundException for a value no
    // activity has.
    KELTO_METHOD_DECL(static System::String*, GetDesc, (UnionActivityType type));
};

// Draws a VIP level with one sprite a digit, copied from the template vipLevel into the grid.
// Level 12 shows two sprites and level 0 shows one, the digit 0, not an empty grid. A later,
// shorter number must leave no digit of the earlier one visible.
class UnionVipInfoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Stores the level and marks it; the sprites follow in Update. Setting it twice before an
    // Update therefore draws the last value alone.
    KELTO_METHOD_DECL(void, set_VipLevel, (int32_t value))
    {
        level = value;
        // Raised without comparing old and new, here and in the other setters of this kind. That
        // matters for the owner and the lists: they are changed in place, so the same pointer is
        // set again to ask for a redraw, and a check for equality would swallow it.
        isChanged = true;
    }
    KELTO_MEMBER(LudraEngine::GameObject*, vipLevel);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
};

// One row of the guild list, used for browsing and for applying. Its button reads Withdraw for a
// guild the player has applied to and Apply for another; it is hidden when the guild is full or
// when the player already belongs to a guild.
class UnionListItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_RankingItem, (ranking::RankingItem * value))
    {
        rankingItem = value;
        isChanged = true;
    }
    // Zero in ApplyUnionID stands for no application, so the field has to go back to 0 for the row
    // to offer applying again.
    KELTO_METHOD_DECL(bool, get_IsApply, ()) { return ApplyUnionID != 0; }
    KELTO_METHOD_DECL(void, ApplyBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ApplyCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, WithdrawCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, unionNameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, leaderLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, memberLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, applyBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, applyBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, numGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, num);
    KELTO_MEMBER(LudraEngine::GameObject*, announcement);
    // The sprites of the rank, one a digit, copied from num: rank 105 takes three of them.
    KELTO_MEMBER(Objects*, numList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(ranking::RankingItem*, rankingItem);
    KELTO_MEMBER(vask::widgets::UIGrid*, numUIGrid);
    // Taken over from the ranking item when the row is drawn, so it is not to be relied on between
    // set_RankingItem and the next Update.
    KELTO_MEMBER(int64_t, UnionID);
    KELTO_MEMBER(int64_t, ApplyUnionID);
};

// Fills the grid with one copy of listItem for each ranking item, after sorting. With applications
// to guilds 7 and 2 and the ranks 9, 7, 1, 3, 2 coming in, the rows read 2, 7, 1, 3, 9: the
// applied group first, then 1, 3, 9 by rank.
class UnionListPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Items = ranking::Ranking::Items;
    using RankingInfo = ranking::RankingEvents::E::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, SetItemList, (Items * list));
    // The applied guilds in the player's order, then the others; each group
    // by rank.
    KELTO_METHOD_DECL(static Items*, CompareList, (Items * list));
    KELTO_METHOD_DECL(void, RankingChangeHandler, (RankingInfo * info));
    // Reads the text of inputLabel. Empty text gives a tip and sends no request.
    KELTO_METHOD_DECL(void, SeachBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SeachCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, BackBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, BackCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, CreateBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, createBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, seachBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, inputLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, listItemGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, listItem);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(Objects*, itemList);

private:
    void ResetScroll();
};

// The root of the guild view. ShowPanel(true) brings up the player's own guild in unionInfoPanel,
// and the list panel is the other choice. The back button works in two steps, through ClosePanel:
// the tabs go back at once, while the view is still open, and the view closes on the next frame.
class UnionPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, ShowPanel, (bool hasUnion));
    // The guild ranking's rows by rank.
    KELTO_METHOD_DECL(static ranking::Ranking::Items*, get_RankingItemList, ());
    KELTO_METHOD_DECL(void, CreateUnionSuccHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, BackBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, unionListPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, unionInfoPanel);

private:
    // Resets the tabs, then closes the view a frame later.
    Kelto::Enumerator ClosePanel();
};

// Start has to run before the create button is used, since it finds inputUII on the input object.
// A press without a typed name shows the name hint as a tip and sends nothing; a typed name sends
// one Create request.
class CreateUnionPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The cap of the announcement field (ours).
    static constexpr int32_t kNoticeCap = 100;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnSulbMit, ());
    KELTO_METHOD_DECL(void, CreateBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CreateCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, CloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, input);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondCreateBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nameDescLabel);
    // The UIInput component of the input object, kept from Start on so that the handlers need not
    // look it up.
    KELTO_MEMBER(vask::widgets::UIInput*, inputUII);
    KELTO_MEMBER(int32_t, maxLen);
};

// One applicant with the two answers. The row works on the list held by the guild's owner: an
// accepted applicant is taken out of that list, so the list and the server agree without another
// request.
class UnionApplyListItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionApplicantInfo, (UnionApplicantPlayer * value))
    {
        unionApplicantInfo = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, AgreeBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, RefuseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, AnsweredCallback, (basal::ZuvResponse * response));
    // On success the applicant leaves the owner's list. A failure leaves the list as it is and
    // asks the server for the applications again, because the refusal may mean that the list shown
    // here is out of date.
    KELTO_METHOD_DECL(void, AcceptCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, RefetchCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, ranking);
    KELTO_MEMBER(LudraEngine::GameObject*, agreeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, refuseBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, vip);
    KELTO_MEMBER(UnionApplicantPlayer*, unionApplicantInfo);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(player::PlayerHeadController*, headController);
    KELTO_MEMBER(UnionVipInfoController*, vipController);

private:
    void RemoveApplicant();
};

// The setter takes the list itself, without copying it, so this panel and its rows look at the
// same applicants. Changing the list's content in place does not raise isChanged; it has to be set
// again or refreshed through the handler.
class UnionApplyPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionApplicantPlayerList, (UnionOwner::Applicants * value))
    {
        unionApplicantPlayerList = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, RefreshHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, CloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, applyListGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, applyListItem);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(UnionOwner::Applicants*, unionApplicantPlayerList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(vask::widgets::UIGrid*, applyListUIGrid);
};

// A fighter slot shared by the member's card and the war's castle team. UpdateByData fills it and
// may be called repeatedly: the portrait is loaded again just when the avatar differs from the one
// shown. WHITE, WHITE, GREEN for a general whose avatar changes with quality counts 1, 1, 2 in
// IconLoads.
class UnionFighterItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, UpdateByData, (fighter::FighterInfo * info));
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, Update, ());
    // The info last given to the slot. Callers have to expect null for a slot without a fighter.
    KELTO_METHOD_DECL(fighter::FighterInfo*, get_FighterInfo, ()) { return fighterInfo; }

    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, starGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelCon);
    KELTO_MEMBER(Objects*, starList);
    KELTO_MEMBER(fighter::FighterInfo*, fighterInfo);
    // How many times the portrait was loaded (a shown avatar is kept).
    KELTO_MEMBER(int32_t, IconLoads);
};

// One member row. set_UnionMemberInfo only marks the row; the labels, the head and the VIP digits
// are brought up to date by Update. The action button loads a box, and ActionBoxLoaded receives it
// once it is there.
class UnionMemberItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionMemberInfo, (UnionMemberInfo * value))
    {
        unionMemberInfo = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, ActionBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ActionBoxLoaded, (LudraEngine::GameObject * box));

    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, positionLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totalContribution);
    KELTO_MEMBER(LudraEngine::GameObject*, ranking);
    KELTO_MEMBER(LudraEngine::GameObject*, buildDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, vip);
    KELTO_MEMBER(LudraEngine::GameObject*, actionBtn);
    KELTO_MEMBER(UnionMemberInfo*, unionMemberInfo);
    KELTO_MEMBER(UnionOwner*, UnionOwner);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(player::PlayerHeadController*, controller);
    KELTO_MEMBER(UnionVipInfoController*, vipController);
};

// Keeps a row for each member in itemList, built from memberItem. The owner comes from outside
// through set_UnionOwner, so the panel has nothing to draw until that has been called.
class UnionMemberPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionOwner, (union_::UnionOwner * value))
    {
        unionOwner = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, ChangedHandler, (PlainInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, memberListGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, memberItem);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(union_::UnionOwner*, unionOwner);
    KELTO_MEMBER(bool, isChanged);
};

class UnionCheckMemberInfoPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionMemberInfo, (union_::UnionMemberInfo * value))
    {
        unionMemberInfo = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, CloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, rankingLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, unionNameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, powerLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, formationItem);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(union_::UnionMemberInfo*, unionMemberInfo);
    KELTO_MEMBER(bool, isChanged);
};

// Named ahead of its definition because the tab panel below holds a pointer to it, while the class
// itself stands after the panel.
class UnionBuildInfoPanelController;

// The information tab. Buttons follow the own position: a member sees the guild list, quit and
// shop; a vice chairman also the notice and the applications; a chairman has dismiss where the
// others have quit. A chairman's dissolution runs from DismissHandler over the confirmation and
// SendDismiss to DismissCallback.
class UnionTotalInfoPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionOwner, (union_::UnionOwner * value))
    {
        unionOwner = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, ChangedHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, FinishCountDownHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, ChangeAnnouncementHandler, (LudraEngine::GameObject * obj));
    // Takes the loaded object as screenparts::Loaded hands it over. LoadBox does nothing without
    // the asset storage, so a handler of this kind may never be called and no state should wait on
    // it.
    KELTO_METHOD_DECL(void, AnnouncementLoaded, (LudraEngine::GameObject * box));
    KELTO_METHOD_DECL(void, UnionListHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, RanklistCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, UnionListLoaded, (LudraEngine::GameObject * box));
    KELTO_METHOD_DECL(void, ApplyListHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ApplyListCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, ApplyListLoaded, (LudraEngine::GameObject * box));
    KELTO_METHOD_DECL(void, ShopHandler, (LudraEngine::GameObject * obj));
    // Only asks the question; the request leaves in SendDismiss, after the player has confirmed.
    // Until then there is nothing to take back.
    KELTO_METHOD_DECL(void, DismissHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SendDismiss, ());
    // Success hides dismissBtn and shows cancelDismissBtn at the same local position, so the
    // button appears to change in place: with dismissBtn at x 40 the other one is moved to x 40
    // too.
    KELTO_METHOD_DECL(void, DismissCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, CancelDismissHandler, (LudraEngine::GameObject * obj));
    // A refused reply leaves cancelDismissBtn showing, since the dissolution is still running on
    // the server.
    KELTO_METHOD_DECL(void, CancelDismissCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, QuitHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SendQuit, ());
    KELTO_METHOD_DECL(void, QuitCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, unionName);
    KELTO_MEMBER(LudraEngine::GameObject*, leaderName);
    KELTO_MEMBER(LudraEngine::GameObject*, level);
    KELTO_MEMBER(LudraEngine::GameObject*, ranking);
    KELTO_MEMBER(LudraEngine::GameObject*, member);
    KELTO_MEMBER(LudraEngine::GameObject*, build);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeNeed);
    KELTO_MEMBER(LudraEngine::GameObject*, chairManDesc);
    KELTO_MEMBER(LudraEngine::GameObject*, announcementLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, changeAnnouncementBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, unionListBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, quitBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, dismissBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, cancelDismissBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, unionShopBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, unionApplyBtn);
    // Empty text while no dissolution is running.
    KELTO_MEMBER(LudraEngine::GameObject*, dimissTimeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, leftGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, btnGrid);
    KELTO_MEMBER(union_::UnionOwner*, unionOwner);
    KELTO_MEMBER(bool, isChanged);

private:
    void Listen(bool on);
    // Hides the free function of the same name inside this class, so a call meant for the shared
    // one has to be written screenparts::Relayout.
    void Relayout(LudraEngine::GameObject* grid);
};

class UnionInfoActionBtnController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, RefreshHandler, (PlainInfo * info));
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
};

// The box that edits the guild's notice. The present notice goes into the input as its default
// text, not as its value, so pressing the button without typing counts as empty: it tips and sends
// nothing, and the old notice stays.
class UnionChangeAnnoincementController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, SetAnnoincement, (System::String * text))
    {
        content = text;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, SureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, AnnounceCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, input);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(vask::widgets::UIInput*, inputUII);
    KELTO_MEMBER(System::String*, content);
    KELTO_MEMBER(System::String*, sent, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, isChanged);
};

// Holds the four tabs and their panels. The selection lives in two places, the field selected and
// the tab registry's guild group, and SelectTab and ResetTab write both; after SelectTab(2) the
// registry says BUILD, after ResetTab selected is 0 and it says INFO. Setting one of them alone
// would let them drift apart.
class UnionInfoPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // Back to the information tab: item 0 of the tab registry's guild group,
    // which the tabs follow when they are next shown.
    KELTO_METHOD_DECL(void, ResetTab, ());
    // Selects tab 0 to 3 (information, members, buildings, activities), in
    // the registry's guild group too.
    KELTO_METHOD_DECL(void, SelectTab, (int32_t index));
    KELTO_METHOD_DECL(void, TabBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, infoBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, memberBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, buildBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, activityBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, InfoPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, memberPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, buildInfoPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, activityInfoPanel);
    KELTO_MEMBER(UnionTotalInfoPanelController*, infoController);
    KELTO_MEMBER(UnionMemberPanelController*, memberController);
    KELTO_MEMBER(UnionBuildInfoPanelController*, unionBuildInfoController);
    KELTO_MEMBER(int32_t, selected);
};

// A button that remembers its action, so one handler can serve the whole box and read from the
// pressed button what to do.
class UnionActionBoxBtnController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // There is no Update and no isChanged in this class, so what the caption shows has to follow
    // within this call.
    KELTO_METHOD_DECL(void, set_UnionActionType, (union_::UnionActionType value));
    KELTO_METHOD_DECL(union_::UnionActionType, get_UnionActionType, ()) { return unionActionType; }
    KELTO_MEMBER(LudraEngine::GameObject*, label);
    KELTO_MEMBER(union_::UnionActionType, unionActionType);
};

// The box with a button for each allowed action. PlayerID and UnionMemberInfo have to be set
// beside the action list before a button is pressed, because the requests take their parameters
// from them.
class UnionActionBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The box's height per action.
    static constexpr int32_t kRowHeight = 95;

    // Rebuilds the buttons from the list and sizes bg by it: five actions at kRowHeight 95 make a
    // height of 475.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionActionTypeList, (UnionActionTypes::Actions * value))
    {
        unionActionTypeList = value;
        isChanged = true;
    }
    // CHECK and RELIEVE send at once. KICK, APPOINT and TRANSFER ask first, and their requests
    // leave from SendKick, SendAppoint and SendTransfer when the player agrees.
    KELTO_METHOD_DECL(void, BtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, TeamCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, SendKick, ());
    // Sends the player and the new position: PlayerID 7 goes out as 7, 2.
    KELTO_METHOD_DECL(void, SendAppoint, ());
    KELTO_METHOD_DECL(void, SendTransfer, ());

    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, btn);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(UnionActionTypes::Actions*, unionActionTypeList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(int64_t, PlayerID);
    // The field bears the name of its type, so inside this class the type is written
    // union_::UnionMemberInfo; the bare name means the field.
    KELTO_MEMBER(union_::UnionMemberInfo*, UnionMemberInfo);
};

// One kind of donation. Without times left the button looks disabled and its collider is off, so
// it takes no clicks.
class UnionBuildItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionBuildModel, (union_::UnionBuildModel * value))
    {
        unionBuildModel = value;
        isChanged = true;
    }
    // Checks the times left at the moment of the press, not the look of the button: once the
    // resource has risen from 0 to 2, a press sends a request even though no Update has redrawn
    // the row.
    KELTO_METHOD_DECL(void, BuildBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, BuildCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, desc);
    KELTO_MEMBER(LudraEngine::GameObject*, coinBuildBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondBuildBtn);
    KELTO_MEMBER(union_::UnionBuildModel*, unionBuildModel);
    KELTO_MEMBER(bool, isChanged);
};

class UnionBuildInfoPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_UnionOwner, (union_::UnionOwner * value))
    {
        unionOwner = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(void, ChangedHandler, (PlainInfo * info));
    // The tip names what this donation brought, not the total. Contribution 40 at the panel's
    // Update and 70 when the reply comes reads as a gain of 30, so the panel must have been
    // updated with its owner before the donation.
    KELTO_METHOD_DECL(void, BuildTipHandler, (PlainInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, unionLevel);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buildLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buildGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, buildItem);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(union_::UnionOwner*, unionOwner);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(int64_t, OldAddContribution);

private:
    void Listen(bool on);
};

// Shows the explanation of one activity. With no Update in the class, set_Type has to do its work
// within the call.
class UnionActivityExplainController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, set_Type, (UnionActivityType value));
    KELTO_MEMBER(LudraEngine::GameObject*, feastExplainLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, warExplainLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, feastPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, warPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, warScrollView);
    KELTO_MEMBER(UnionActivityType, type);
};

// Serves both the feast row and the war row; type decides which path a press takes. The war row
// opens the war view while the war's entry in the city is open, and does nothing while it is
// closed.
class UnionActivityItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, FeastCallback, (basal::ZuvResponse * response));
    // For the feast a plain member gets a tip, and a leader gets nothing while the cost is still
    // unknown. With a cost of 300 the question comes up even at 100 build points; the points are
    // compared afterwards, in HoldConfirmed.
    KELTO_METHOD_DECL(void, OpenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, HoldConfirmed, ());
    // Success is applied here without asking the server again: the cost leaves the guild's build
    // points (500 less 300 gives 200), the city's feast entry opens and the label changes to the
    // offer to join.
    KELTO_METHOD_DECL(void, HoldCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, FeastingCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, FormationBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, DescBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ExplainLoaded, (LudraEngine::GameObject * box));

    KELTO_MEMBER(LudraEngine::GameObject*, desc);
    KELTO_MEMBER(LudraEngine::GameObject*, descBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, openBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, openFormationBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, openLabel);
    KELTO_MEMBER(UnionActivityType, type);
    KELTO_MEMBER(int32_t, FeastCost);
    KELTO_MEMBER(bool, warnedNoCost, .Flags(Kelto::kFieldPrivate));

private:
    void SetOpenClickable(bool on);
};
}  // namespace vask::zuv::union_
