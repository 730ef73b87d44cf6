/*
 * Keeps the player's guild in memory: members in a map by player id, applicants in a list, and the
 * time left until the guild is dissolved. The Set, Update and Remove methods change these
 * collections, and GetUnionMemberInfoList turns the map into an ordered list. UnionMemberInfo
 * writes its own position and donation texts. The dissolution time is counted down by a fiber that
 * shares dismissTime, lastTime and coroutineID with SetDismissTime and StopCoroutine, so these
 * fields must change together. Changes are announced through UnionEvents with the owner as sender.
 */
#include "vask/zuv/union/UnionOwner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::union_
{
using basal::domain::DomainHost;

System::String* UnionPositions::GetDesc(int32_t positionID)
{
    // A number that matches no case falls out of the switch and gives an empty text, so unknown
    // positions from data do not raise.
    switch (static_cast<UnionPosition>(positionID))
    {
    case UnionPosition::CHAIRMAN:
        return Kelto::Str("Chairman");
    case UnionPosition::VICE_CHAIRMAN:
        return Kelto::Str("Vice chairman");
    case UnionPosition::MEMBER:
        return Kelto::Str("Member");
    case UnionPosition::NON_UNION:
        return Kelto::Str("Not a member");
    }
    return System::String::Empty();
}

KELTO_DEFINE_ENUM_MEMBERS(UnionPosition, ::Kelto::kGameAssembly, "vask.zuv.union", "UnionPosition",
                          Kelto::Member("CHAIRMAN", UnionPosition::CHAIRMAN),
                          Kelto::Member("VICE_CHAIRMAN", UnionPosition::VICE_CHAIRMAN),
                          Kelto::Member("MEMBER", UnionPosition::MEMBER), Kelto::Member("NON_UNION", UnionPosition::NON_UNION))

void UnionOwner::Ctor()
{
    // The collections are made here once, and the methods below use them without null tests.
    unionMemberMap = Kelto::New<MemberMap>();
    unionApplicantPlayerList = Kelto::New<Applicants>();
    unionBuildModelList = Kelto::New<BuildModels>();
    UnionName = System::String::Empty();
    ChairmanName = System::String::Empty();
    Notice = System::String::Empty();
    AutoAcceptPower = -1;
    UnionPosition = union_::UnionPosition::NON_UNION;
}

void UnionOwner::SetApplicantPlayer(UnionApplicantPlayer* applicant)
{
    // A full list drops the applicant silently, and this test comes before the null check.
    // Duplicates are not looked for.
    if (unionApplicantPlayerList->get_Count() >= kMaxMembers)
        return;
    unionApplicantPlayerList->Add(Kelto::NotNull(applicant));
}

bool UnionOwner::HasApplicant()
{
    return unionApplicantPlayerList->get_Count() > 0 && (SelfIsChairMan() || SelfIsViceChairMan());
}

void UnionOwner::RemoveApplicant(int64_t playerID)
{
    // Searches from the newest entry back and stops at the first match, so one call removes at
    // most one entry.
    for (int32_t i = unionApplicantPlayerList->get_Count() - 1; i >= 0; --i)
    {
        if (unionApplicantPlayerList->get_Item(i)->PlayerID == playerID)
        {
            unionApplicantPlayerList->RemoveAt(i);
            return;
        }
    }
}

void UnionOwner::SetUnionMemeber(UnionMemberInfo* member)
{
    Kelto::NotNull(member);
    if (unionMemberMap->get_Count() >= kMaxMembers)
        return;
    unionMemberMap->Add(member->PlayerID, member);
}

void UnionOwner::UpdateUnionMember(UnionMemberInfo* member)
{
    Kelto::NotNull(member);
    // The limit applies to new ids only: when the map is full, a known member is still replaced
    // while an unknown one is dropped.
    if (!unionMemberMap->ContainsKey(member->PlayerID) && unionMemberMap->get_Count() >= kMaxMembers)
        return;
    unionMemberMap->set_Item(member->PlayerID, member);
}

void UnionOwner::RemoveUnionMemeber(int64_t playerID)
{
    // An id that is not in the map changes nothing: the count stays as it is and no event is
    // raised.
    if (!unionMemberMap->Remove(playerID))
        return;
    --MemberNum;
    UnionEvents::get_INS()->onChangedUnionInfoDomain->Trigger(this, nullptr);
}

int32_t UnionOwner::Compare(UnionMemberInfo* a, UnionMemberInfo* b)
{
    // Taken as b minus a, so the larger contribution sorts first: 500 against 200 gives -300,
    // which puts a ahead. The clamp keeps the sign when the difference does not fit: 3000000000
    // cast straight to 32 bits would turn negative and reverse the order.
    const int64_t difference = Kelto::NotNull(b)->UnionContribution - Kelto::NotNull(a)->UnionContribution;
    return static_cast<int32_t>(std::clamp<int64_t>(difference, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

UnionOwner::Members* UnionOwner::GetUnionMemberInfoList()
{
    // The player's own entry is held back from the sort and put on top, whatever its contribution.
    UnionMemberInfo* own = nullptr;
    Kelto::TracedVector<UnionMemberInfo*> others;
    for (auto entry : *unionMemberMap)
    {
        UnionMemberInfo* member = entry.Value;
        if (own == nullptr && member->IsMyself())
            own = member;
        else
            others.push_back(member);
    }
    // The stable sort leaves members with equal contributions in the order the map gave them.
    std::stable_sort(others.begin(), others.end(),
                     [](UnionMemberInfo* a, UnionMemberInfo* b) { return Compare(a, b) < 0; });
    // Each call makes a new list, so changing it leaves the map alone, though the member objects
    // in it are shared.
    auto* list = Kelto::New<Members>();
    if (own != nullptr)
        list->Add(own);
    for (UnionMemberInfo* member : others)
        list->Add(member);
    return list;
}

System::String* UnionMemberInfo::GetUnionPositionName()
{
    return UnionPositions::GetDesc(UnionPositionID);
}

System::String* UnionMemberInfo::GetBuildDesc()
{
    namespace L = LudraLiterals;
    constexpr double kDay = 24.0 * 60 * 60 * 1000;
    if (LastBuildTime < 0)
        return Kelto::Str(L::kUnionNoBuildText);
    basal::Properties* values = Zuv::valueProperties;
    int32_t hour = values != nullptr ? values->GetInt(Kelto::Str(L::kUnionResetHourKey), 0) : 0;
    // Only 0 to 23 is a valid hour for the date made below; anything else falls back to midnight.
    if (hour < 0 || hour > 23)
        hour = 0;
    const System::DateTime today = ZuvClock::GetServerDateTime();
    const System::DateTime reset = System::DateTime::Create(today.get_Year(), today.get_Month(), today.get_Day(), hour,
                                                            0, 0, 0, System::DateTimeKind::Local);
    // With a reset at 00:00 on the 10th, a donation at 15:00 on the 7th lies 2.375 days back and
    // counts as 3. One at 15:00 on the 9th counts as 1, and one at 08:00 on the 10th is negative
    // and counts as today's.
    const System::DateTime last = basal::CommonUtil::GetDateTimeFromServer(LastBuildTime);
    // Whole days rounded up, on the local calendar; a donation after the
    // reset counts below one.
    const double days = std::ceil(reset.Subtract(last).get_TotalMilliseconds() / kDay);
    if (days > 1)
    {
        // The day count is capped before the cast, because converting a double too large for
        // int32_t is undefined.
        System::Object* args[1] = {
            Kelto::Box(static_cast<int32_t>(std::min<double>(days, std::numeric_limits<int32_t>::max())))};
        return Kelto::FormatComposite(Kelto::Str(L::kUnionBuildDaysText), args, 1);
    }
    basal::domain::ActionResult* cost = TodayBuildCost;
    // Exactly 1 means the donation came before today's reset, so it reads as no donation yet.
    // Comparing doubles for equality works here because ceil gives whole numbers.
    if (days == 1 || cost == nullptr || cost->GetDemandResultList() == nullptr || cost->GetDemandResultList()->get_Count() == 0)
        return Kelto::Str(L::kUnionNoBuildText);
    int32_t amount = 0;
    System::String* resource = System::String::Empty();
    // The break leaves only the inner loop, so a diamond cost found in the second pass replaces a
    // coin cost. With neither, the text gets 0 and an empty name.
    for (basal::domain::ResourcesType kind : {basal::domain::ResourcesType::COIN, basal::domain::ResourcesType::DIAMOND})
        for (int32_t i = 0; i < cost->GetDemandResultList()->get_Count(); ++i)
            if (basal::domain::DemandResult* demand = cost->GetDemandResultList()->get_Item(i);
                demand != nullptr && demand->GetItemID() == static_cast<int32_t>(kind))
            {
                amount = demand->GetExpectValue();
                resource = basal::domain::ResourcesTypes::GetDesc(kind);
                break;
            }
    System::Object* args[2] = {Kelto::Box(amount), resource};
    return Kelto::FormatComposite(Kelto::Str(L::kUnionBuildTodayText), args, 2);
}

int32_t UnionOwner::GetSelfContributionValue()
{
    basal::domain::ResourceOwner* resources = basal::domain::DomainUtil::get_ResourceOwner();
    return resources != nullptr ? resources->GetResourceNum(basal::domain::ResourcesType::UNION_CONTRIBUTION) : 0;
}

int64_t UnionOwner::GetTotalContributionValue()
{
    basal::domain::ResourceOwner* resources = basal::domain::DomainUtil::get_ResourceOwner();
    const auto kind = basal::domain::ResourcesType::UNION_CONTRIBUTION;
    // HasResource is asked first, so a player without this resource gets 0 and no lookup is made.
    return resources != nullptr && resources->HasResource(kind) ? resources->GetResourceByType(kind)->get_AddUpNumber()
                                                                : 0;
}

int64_t UnionOwner::GetModelDismissTime()
{
    auto* registry = Kelto::NotNull(basal::domain::DomainUtil::get_ItemModelOwner());
    if (!registry->HasModelList(basal::domain::ZuvItemType::UNION))
        return 0;
    auto* rows = registry->getModelList(basal::domain::ZuvItemType::UNION);
    // Only the first guild-level row is consulted; without rows the answer is 0.
    return rows->get_Count() > 0 ? Kelto::Cast<UnionModel>(rows->get_Item(0))->DimissTime : 0;
}

void UnionOwner::SetDismissTime(int64_t time)
{
    // lastTime is set before the fiber starts, since its first pass subtracts the time elapsed
    // since then. The old fiber is stopped first, or both would reach the end and raise
    // onFinishCountDown twice. A time of 0 or less just stops the count, without the event.
    lastTime = ZuvClock::GetServerTime();
    dismissTime = time;
    StopCoroutine();
    if (time > 0)
        coroutineID = DomainHost::StartFiber(CountDown().GetEnumeratorObject());
}

void UnionOwner::StopCoroutine()
{
    if (coroutineID == 0)
        return;
    // The id is cleared before the fiber is ended, so a nested call finds 0 and returns.
    const uint32_t running = coroutineID;
    coroutineID = 0;
    DomainHost::EndFiber(running);
}

Kelto::Enumerator UnionOwner::CountDown()
{
    Kelto::Ref<UnionOwner> self = this;
    while (self->dismissTime > 0)
    {
        const int64_t now = ZuvClock::GetServerTime();
        // Subtracts the time that really passed, so late ticks do not add up: with 5000 left,
        // lastTime 10000 and now 11000, 4000 remain. The result may drop below zero, which ends
        // the loop as well.
        self->dismissTime += self->lastTime - now;
        self->lastTime = now;
        co_yield DomainHost::OneSecond();
    }
    // The loop yields before it tests again, so the event comes one tick after the pass that used
    // up the time.
    UnionEvents::get_INS()->onFinishCountDown->Trigger(self.Get(), nullptr);
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionPositions, "vask.zuv.union", "UnionPositions")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionMemberInfo, "vask.zuv.union", "UnionMemberInfo")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionApplicantPlayer, "vask.zuv.union", "UnionApplicantPlayer")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionModel, "vask.zuv.union", "UnionModel")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionOwner, "vask.zuv.union", "UnionOwner")

::vask::zuv::union_::UnionOwner* vask::zuv::basal::domain::DomainUtil::get_UnionOwner()
{
    // Finds the owner by its type, the one that the domain loading registers.
    return GD<::vask::zuv::union_::UnionOwner>();
}
