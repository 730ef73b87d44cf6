// The open texts of zuv_campaign that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_campaign's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The campaign: the nine bundles (a view's prefab is named as its
// --- bundle unless it has its own), the mop-up and the two shop tips'
// --- prefabs, and the thirteen events' names.

// The campaign map's node holder and node template, the four extras a node
// loads from the node bundle (the sign, the boss and normal effects, the
// star bar) and the tip of a locked level's node.
inline constexpr const char* kCampaignEventNames[13] = {"CampaignEvents.onChangedCampaignDomain",
                                                        "CampaignEvents.onChangedCampaignType",
                                                        "CampaignEvents.onChangedCampaignPage",
                                                        "CampaignEvents.onOpenCampaignDetailsPanel",
                                                        "CampaignEvents.onOpenCampaignZuvAwardPanel",
                                                        "CampaignEvents.onOpenCampaignByShortcut",
                                                        "CampaignEvents.onResetPageBtnState",
                                                        "CampaignEvents.onOpenNewChapter",
                                                        "CampaignEvents.onLockMapClick",
                                                        "CampaignEvents.onMovePage",
                                                        "CampaignEvents.onShowMopUpAwardCompeted",
                                                        "CampaignEvents.onMopUpRefresh",
                                                        "CampaignEvents.onStopMopUpAwardAnimation"};

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvCampaignLiterals[] = {
    {"kCampaignEventNames0", kCampaignEventNames[0], "campaign: event name", true},
    {"kCampaignEventNames1", kCampaignEventNames[1], "campaign: event name", true},
    {"kCampaignEventNames2", kCampaignEventNames[2], "campaign: event name", true},
    {"kCampaignEventNames3", kCampaignEventNames[3], "campaign: event name", true},
    {"kCampaignEventNames4", kCampaignEventNames[4], "campaign: event name", true},
    {"kCampaignEventNames5", kCampaignEventNames[5], "campaign: event name", true},
    {"kCampaignEventNames6", kCampaignEventNames[6], "campaign: event name", true},
    {"kCampaignEventNames7", kCampaignEventNames[7], "campaign: event name", true},
    {"kCampaignEventNames8", kCampaignEventNames[8], "campaign: event name", true},
    {"kCampaignEventNames9", kCampaignEventNames[9], "campaign: event name", true},
    {"kCampaignEventNames10", kCampaignEventNames[10], "campaign: event name", true},
    {"kCampaignEventNames11", kCampaignEventNames[11], "campaign: event name", true},
    {"kCampaignEventNames12", kCampaignEventNames[12], "campaign: event name", true},
};
}  // namespace LudraLiterals
