// The member names of the campaign's vocabularies, which the level table uses, and its row interface.
#include "vask/zuv/basal/rows/CampaignLevelsModel.h"

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::campaign
{
// These names are the texts that level rows hold: the row class turns "ELITE" into
// CampaignType::ELITE, which is 2. NORMAL is 1 in CampaignType, 2 in LevelsType and 3 in
// LevelsState, so a bare number means nothing without its enum.
KELTO_DEFINE_ENUM_MEMBERS(CampaignType, ::Kelto::kGameAssembly, "vask.zuv.campaign", "CampaignType",
                          Kelto::Member("NORMAL", CampaignType::NORMAL), Kelto::Member("ELITE", CampaignType::ELITE))
KELTO_DEFINE_ENUM_MEMBERS(LevelsType, ::Kelto::kGameAssembly, "vask.zuv.campaign", "LevelsType",
                          Kelto::Member("BOSS", LevelsType::BOSS), Kelto::Member("NORMAL", LevelsType::NORMAL))
KELTO_DEFINE_ENUM_MEMBERS(LevelsState, ::Kelto::kGameAssembly, "vask.zuv.campaign", "LevelsState",
                          Kelto::Member("LOCK", LevelsState::LOCK), Kelto::Member("PASS", LevelsState::PASS),
                          Kelto::Member("NORMAL", LevelsState::NORMAL), Kelto::Member("AWARDED", LevelsState::AWARDED))
}  // namespace vask::zuv::campaign

// The interface's definition; the class that implements it has its own in
// ZuvCampaignLevelsModel.cpp.
KELTO_DEFINE(vask::zuv::campaign::CampaignLevelsModel)
