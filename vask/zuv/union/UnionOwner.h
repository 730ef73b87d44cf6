// The player's guild as the client holds it: the header values, the members
// by player id, the applicants, the donation options and the dissolution
// count-down; the member and applicant records; the guild-level rows; the
// positions. A player without a guild keeps the values of the last guild
// the owner was filled with. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/BasePlayer.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/union/UnionBuild.h"

namespace vask::zuv::basal::domain
{
class ActionResult;
}
namespace vask::zuv::ranking
{
class RankingItem;
}

namespace vask::zuv::union_
{
enum class UnionPosition : int32_t
{
    CHAIRMAN = 1,
    VICE_CHAIRMAN = 2,
    MEMBER = 3,
    NON_UNION = 4,
};
KELTO_ENUM(UnionPosition)

class UnionPositions : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The position's display text. An id no position has gives the empty
    // text rather than raising: chat and system messages carry the number
    // (outside input) to the rich-text attributes, which would otherwise
    // fail a whole message on one bad field.
    KELTO_METHOD_DECL(static System::String*, GetDesc, (int32_t positionID));
};

class UnionMemberInfo : public basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(basal::domain::BasePlayer)
public:
    KELTO_MEMBER(int64_t, ID);
    // Set only once the member's arena team was fetched.
    KELTO_MEMBER(fighter::FighterFormation*, Formation);
    KELTO_MEMBER(int32_t, UnionPositionID);
    KELTO_MEMBER(int64_t, UnionContribution);
    // -1 while online.
    KELTO_MEMBER(int64_t, OffLineTime);
    KELTO_MEMBER(int32_t, ColoseoRank);
    // Negative for a member who never donated.
    KELTO_MEMBER(int64_t, LastBuildTime);
    KELTO_MEMBER(basal::domain::ActionResult*, TodayBuildCost);

    KELTO_METHOD_DECL(bool, HasFormation, ()) { return Formation != nullptr; }
    KELTO_METHOD_DECL(bool, IsChairMan, ()) { return UnionPositionID == 1; }
    KELTO_METHOD_DECL(bool, IsViceChairMan, ()) { return UnionPositionID == 2; }
    KELTO_METHOD_DECL(bool, IsMember, ()) { return UnionPositionID == 3; }
    KELTO_METHOD_DECL(bool, IsNonUnion, ()) { return UnionPositionID == 4; }
    KELTO_METHOD_DECL(bool, IsOnLine, ()) { return OffLineTime == -1; }
    KELTO_METHOD_DECL(bool, IsSelf, ()) { return IsMyself(); }
    KELTO_METHOD_DECL(bool, IsBuild, ()) { return LastBuildTime >= 0; }
    KELTO_METHOD_DECL(System::String*, GetUnionPositionName, ());
    // The row's last donation: none lately, some days ago, or today's with
    // its cost (the diamond demand over the coin one), counted from today's
    // reset at the properties' hour on the device's local date (0 without
    // the key or outside 0 to 23: the properties come from the server).
    KELTO_METHOD_DECL(System::String*, GetBuildDesc, ());
};

class UnionApplicantPlayer : public basal::domain::BasePlayer
{
    KELTO_SCRIPT_CLASS(basal::domain::BasePlayer)
public:
    KELTO_MEMBER(int32_t, ColoseoRank);
};

// A guild-level row; only the first row's dissolution wait is read.
class UnionModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(int32_t, MaxExp);
    KELTO_MEMBER(int32_t, MemberLimit);
    // Milliseconds between a dissolution request and the dissolution.
    KELTO_MEMBER(int64_t, DimissTime);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::UNION; }
    System::String* get_Name() override { return System::String::Empty(); }
    System::String* get_Desc() override { return Desc; }
};

class UnionOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using MemberMap = System::Collections::Generic::Dictionary<int64_t, UnionMemberInfo*>;
    using Members = System::Collections::Generic::List<UnionMemberInfo*>;
    using Applicants = System::Collections::Generic::List<UnionApplicantPlayer*>;
    using BuildModels = System::Collections::Generic::List<UnionBuildModel*>;

    // The largest member map and applicant list a reply may fill.
    static constexpr int32_t kMaxMembers = 1000;

    void Ctor();

    // Appends a donation option; the list keeps the table's order.
    KELTO_METHOD_DECL(void, SetUnionBuildModel, (UnionBuildModel * model)) { unionBuildModelList->Add(Kelto::NotNull(model)); }
    KELTO_METHOD_DECL(BuildModels*, GetUnionBuildModelList, ()) { return unionBuildModelList; }
    KELTO_METHOD_DECL(void, SetApplicantPlayer, (UnionApplicantPlayer * applicant));
    KELTO_METHOD_DECL(Applicants*, GetUnionApplicantPlayerList, ()) { return unionApplicantPlayerList; }
    // Applicants wait and the player may accept them (chairman or vice).
    KELTO_METHOD_DECL(bool, HasApplicant, ());
    // The last applicant of the id in list order; nothing for none.
    KELTO_METHOD_DECL(void, RemoveApplicant, (int64_t playerID));

    KELTO_METHOD_DECL(void, ClearUnionMemberMap, ()) { unionMemberMap->Clear(); }
    KELTO_METHOD_DECL(bool, HasMember, (int64_t playerID)) { return unionMemberMap->ContainsKey(playerID); }
    // The caller makes sure the id is new.
    KELTO_METHOD_DECL(void, SetUnionMemeber, (UnionMemberInfo * member));
    // Replaces or adds; the member count stays.
    KELTO_METHOD_DECL(void, UpdateUnionMember, (UnionMemberInfo * member));
    // A known id leaves, lowers the member count and tells the screens.
    KELTO_METHOD_DECL(void, RemoveUnionMemeber, (int64_t playerID));
    // A new list: the player's own record first, then the others by
    // contribution, highest first.
    KELTO_METHOD_DECL(Members*, GetUnionMemberInfoList, ());
    // b's contribution minus a's, clamped to 32 bits.
    KELTO_METHOD_DECL(static int32_t, Compare, (UnionMemberInfo * a, UnionMemberInfo* b));

    KELTO_METHOD_DECL(bool, SelfIsChairMan, ()) { return UnionPosition == union_::UnionPosition::CHAIRMAN; }
    KELTO_METHOD_DECL(bool, SelfIsViceChairMan, ()) { return UnionPosition == union_::UnionPosition::VICE_CHAIRMAN; }
    KELTO_METHOD_DECL(bool, IsAutoAccept, ()) { return AutoAcceptPower != -1; }
    // The first guild-level row's wait; 0 without rows.
    KELTO_METHOD_DECL(static int64_t, GetModelDismissTime, ());
    // The guild contribution the player holds, and all the player ever
    // gained of it (the resource's added-up number); 0 without resources.
    KELTO_METHOD_DECL(static int32_t, GetSelfContributionValue, ());
    KELTO_METHOD_DECL(static int64_t, GetTotalContributionValue, ());

    // Restarts the count-down from the given milliseconds (none for 0 or
    // less); each second takes off the server time passed, and the step
    // after the one that reached 0 tells the screens and ends.
    KELTO_METHOD_DECL(void, SetDismissTime, (int64_t time));
    KELTO_METHOD_DECL(int64_t, GetDismissTime, ()) { return dismissTime; }
    KELTO_METHOD_DECL(void, StopCoroutine, ());
    uint32_t CountDownFiber() const { return coroutineID; }

    KELTO_MEMBER(MemberMap*, unionMemberMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Applicants*, unionApplicantPlayerList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(BuildModels*, unionBuildModelList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, dismissTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, lastTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, coroutineID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, UnionID);
    KELTO_MEMBER(System::String*, UnionName);
    KELTO_MEMBER(System::String*, ChairmanName);
    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(int32_t, BuildExp);
    KELTO_MEMBER(int32_t, MaxBuildExp);
    KELTO_MEMBER(int32_t, Rank);
    KELTO_MEMBER(System::String*, Notice);
    // -1: automatic acceptance is off.
    KELTO_MEMBER(int32_t, AutoAcceptPower);
    KELTO_MEMBER(int32_t, MaxMemberNum);
    KELTO_MEMBER(int32_t, MemberNum);
    // None while the feast is open.
    KELTO_MEMBER(basal::domain::ActionResult*, FeastCost);
    KELTO_MEMBER(bool, IsOpenFeast);
    KELTO_MEMBER(bool, IsRewardedFeast);
    KELTO_MEMBER(ranking::RankingItem*, SeachRankingItem);
    KELTO_MEMBER(union_::UnionPosition, UnionPosition);

private:
    Kelto::Enumerator CountDown();
};
}  // namespace vask::zuv::union_
