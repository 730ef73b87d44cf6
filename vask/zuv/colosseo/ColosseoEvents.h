// The arena's six events, each with an object sender: OnColosseoChange
// (rank, cool-down or opponents changed), OnChallengeCDFinish (the server
// cleared the cool-down), OnColosseoRankPanelChange (the lucky rankings were
// replaced), OnColosseoNewRecord (the server reminds of a newer record),
// OnColosseoRankChange (a rank change of the alteration block, with its
// ColosseoRankChangeEvent) and OnColosseoRecordChange (the records were
// replaced). The others carry an empty argument.
#pragma once

#include <cstdint>

#include "vask/zuv/core/Event.h"

namespace vask::zuv::basal::domain
{
class AwardPack;
}

namespace vask::zuv::colosseo
{
class ColosseoRankChangeEvent : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static ColosseoRankChangeEvent*, Create,
                      (int32_t rank, int32_t highestRank, int32_t oldHighestRank, basal::domain::AwardPack* awardPack,
                       bool highRank));
    KELTO_MEMBER(int32_t, Rank);
    KELTO_MEMBER(int32_t, HighestRank);
    KELTO_MEMBER(int32_t, OldHighestRank);
    // Empty when the change brought no award.
    KELTO_MEMBER(basal::domain::AwardPack*, AwardPack);
    // The change came with an award list (a new best rank): only then does
    // the rank-rise box appear.
    KELTO_MEMBER(bool, HighRank);
};

class ColosseoEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_MEMBER(ColosseoEvents*, INS);
};

class ColosseoEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;
    using RankE = vask::core::Event<ColosseoRankChangeEvent*, System::Object*>;

    // The context is not used.
    KELTO_METHOD_DECL(static ColosseoEvents*, GetColosseoEvents, (System::Object*));
    // Each made on first use.
    KELTO_METHOD_DECL(static E*, GetOnColosseoChange, ());
    KELTO_METHOD_DECL(static E*, GetOnChallengeCDFinish, ());
    KELTO_METHOD_DECL(static E*, GetOnColosseoRankPanelChange, ());
    KELTO_METHOD_DECL(static E*, GetOnColosseoNewRecord, ());
    KELTO_METHOD_DECL(static RankE*, GetOnColosseoRankChange, ());
    KELTO_METHOD_DECL(static E*, GetOnColosseoRecordChange, ());

    KELTO_STATIC_MEMBER(E*, onColosseoChange);
    KELTO_STATIC_MEMBER(E*, onChallengeCDFinish);
    KELTO_STATIC_MEMBER(E*, onColosseoRankPanelChange);
    KELTO_STATIC_MEMBER(E*, onColosseoNewRecord);
    KELTO_STATIC_MEMBER(RankE*, onColosseoRankChange);
    KELTO_STATIC_MEMBER(E*, onColosseoRecordChange);
};
}  // namespace vask::zuv::colosseo
