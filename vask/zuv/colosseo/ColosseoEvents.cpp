/*
 * Makes the arena's events on first request and gives later callers the same object, so that a
 * handler added in one place is reached by a trigger in another. The getters pass their own static
 * slot and event name to one template, which fills an empty slot and otherwise returns what it
 * holds. The rank change's argument comes from a factory that copies its values as given.
 */
#include "vask/zuv/colosseo/ColosseoEvents.h"

#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"

namespace vask::zuv::colosseo
{
namespace L = LudraLiterals;

namespace
{
template <class Ev, class Slot>
Ev* Made(Slot& slot, const char* name)
{
    // The slot is a reference to the static member, so the new event stays there; with a copy,
    // later calls would make another event and miss the handlers already added.
    if (slot == nullptr)
        slot = Kelto::New<Ev>(Kelto::Str(name));
    return slot;
}
}  // namespace

// HighRank is the caller's word: it is not worked out here from the two best ranks.
ColosseoRankChangeEvent* ColosseoRankChangeEvent::Create(int32_t rank, int32_t highestRank, int32_t oldHighestRank,
                                                         basal::domain::AwardPack* awardPack, bool highRank)
{
    auto* change = Kelto::New<ColosseoRankChangeEvent>();
    change->Rank = rank;
    change->HighestRank = highestRank;
    change->OldHighestRank = oldHighestRank;
    change->AwardPack = awardPack;
    change->HighRank = highRank;
    return change;
}

ColosseoEvents* ColosseoEventsEx::GetColosseoEvents(System::Object*)
{
    if (ColosseoEvents::INS == nullptr)
        ColosseoEvents::INS = Kelto::New<ColosseoEvents>();
    return ColosseoEvents::INS;
}

ColosseoEventsEx::E* ColosseoEventsEx::GetOnColosseoChange()
{
    return Made<E>(onColosseoChange, L::kColosseoChangeEventName);
}
ColosseoEventsEx::E* ColosseoEventsEx::GetOnChallengeCDFinish()
{
    return Made<E>(onChallengeCDFinish, L::kColosseoCDFinishEventName);
}
ColosseoEventsEx::E* ColosseoEventsEx::GetOnColosseoRankPanelChange()
{
    return Made<E>(onColosseoRankPanelChange, L::kColosseoRankPanelEventName);
}
ColosseoEventsEx::E* ColosseoEventsEx::GetOnColosseoNewRecord()
{
    return Made<E>(onColosseoNewRecord, L::kColosseoNewRecordEventName);
}
ColosseoEventsEx::RankE* ColosseoEventsEx::GetOnColosseoRankChange()
{
    return Made<RankE>(onColosseoRankChange, L::kColosseoRankChangeEventName);
}
ColosseoEventsEx::E* ColosseoEventsEx::GetOnColosseoRecordChange()
{
    return Made<E>(onColosseoRecordChange, L::kColosseoRecordChangeEventName);
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoRankChangeEvent)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoEvents)
KELTO_DEFINE(vask::zuv::colosseo::ColosseoEventsEx)
