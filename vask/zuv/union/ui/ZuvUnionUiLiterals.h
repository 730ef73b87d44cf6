// The open texts of zuv_union_ui that another side spells alike (code and the
// bundles the asset writer writes, the properties keys): Runtime/Literals/README.md
// says how they are kept. Included by zuv_union_ui's files and by those that
// use its texts: a new text here rebuilds only them. Keep it free of includes
// but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The guild's pop-up prefabs in the panel bundle and the explanation in
// --- the activity bundle; the properties keys of the guild list's
// --- announcement cut and of the war's error code that asks a castle again.
inline constexpr const char* kUnionAnnouncementPrefab = "union_announcement_box";
inline constexpr const char* kUnionListPrefab = "union_list_box";
inline constexpr const char* kUnionApplyPrefab = "union_apply_box";
inline constexpr const char* kUnionActionBoxPrefab = "union_action_box";
inline constexpr const char* kUnionExplainPrefab = "union_activity_explain";
inline constexpr const char* kUnionNoticeLengthKey = "union_notice_length";
inline constexpr const char* kUnionWarErrorCodeKey = "union_war_castle_error_code";

// --- Sprite names: the building rows' title and
// --- icon prefixes, the fighter slots' frame prefix, grade separator and
// --- empty frame.
inline constexpr const char* kUnionBuildTitlePrefix = "union_build_title_";
inline constexpr const char* kUnionBuildIconPrefix = "union_build_icon_";
inline constexpr const char* kUnionFighterFramePrefix = "union_frame_";
inline constexpr const char* kUnionFighterEmptyFrame = "union_frame_empty";

// --- The guild list and the create box.
inline constexpr const char* kUnionSearchHint = "Type a guild's name";
inline constexpr const char* kUnionSearchEmptyTip = "Type the name of the guild to look for";
inline constexpr const char* kUnionApplyCaption = "Apply";
inline constexpr const char* kUnionWithdrawCaption = "Withdraw";
inline constexpr const char* kUnionLevelSeparator = " Lv.";
inline constexpr const char* kUnionLeaderPrefix = "Leader: ";
inline constexpr const char* kUnionLeaderOpen = " (";
inline constexpr const char* kUnionLeaderLevel = "Lv.";
inline constexpr const char* kUnionMemberPrefix = "Members: ";
inline constexpr const char* kUnionCountSeparator = "/";
inline constexpr const char* kUnionAnnouncementPrefix = "Notice: ";
inline constexpr const char* kUnionEllipsis = "...";
inline constexpr const char* kUnionNameHint = "Type the guild's name";
inline constexpr const char* kUnionNameRules = "A name of letters and digits, no blocked words";
inline constexpr const char* kUnionCreateCost = "Founding costs 500 diamonds";
inline constexpr const char* kUnionArenaRankPrefix = "Arena rank: ";

// --- The information tab, the announcement box and the member screens.
inline constexpr const char* kUnionChairmanCaption = "The chairman's notice";
inline constexpr const char* kUnionNameLead = "Guild: ";
inline constexpr const char* kUnionLeaderLead = "Chairman: ";
inline constexpr const char* kUnionLevelLead = "Level: ";
inline constexpr const char* kUnionLevelSuffix = "";
inline constexpr const char* kUnionRankLead = "Rank: ";
inline constexpr const char* kUnionMemberLead = "Members: ";
inline constexpr const char* kUnionBuildLead = "Build points: ";
inline constexpr const char* kUnionUpgradeLead = "Next level: ";
inline constexpr const char* kUnionDismissLead = "Dissolves in ";
inline constexpr const char* kUnionDismissQuestion = "Dissolve the guild?";
inline constexpr const char* kUnionQuitQuestion = "Leave the guild?";
inline constexpr const char* kUnionAnnouncementTitle = "Notice";
inline constexpr const char* kUnionAnnouncementDesc = "What every member reads first";
inline constexpr const char* kUnionAnnouncementEmptyTip = "The notice is empty";
inline constexpr const char* kUnionContributionLead = "Contribution: ";
inline constexpr const char* kUnionPowerLead = "Power: ";
inline constexpr const char* kUnionOwnGuildLead = "Guild: ";

// --- Member actions, buildings and activities.
inline constexpr const char* kUnionKickQuestion = "Expel {0} from the guild?";
inline constexpr const char* kUnionAppointQuestion = "Make {0} vice chairman?";
inline constexpr const char* kUnionTransferQuestion = "Hand the chairmanship to {0}?";
inline constexpr const char* kUnionBuildDesc = "The guild's buildings grow with the members' donations";
inline constexpr const char* kUnionBuildTip = "{0}: the guild gains {1} build points, you gain {2} contribution";
inline constexpr const char* kUnionFeastDesc = "A feast for every member";
inline constexpr const char* kUnionWarDesc = "The war between two guilds";
inline constexpr const char* kUnionFeastOpenText = "Hold";
inline constexpr const char* kUnionFeastJoinText = "Join";
inline constexpr const char* kUnionFeastJoinedText = "Joined";
inline constexpr const char* kUnionFeastQuestion = "Hold the feast for {0} build points?";
inline constexpr const char* kUnionFeastLeadersTip = "Only the chairman and the vice chairmen hold the feast";
inline constexpr const char* kUnionFeastPointsTip = "The guild lacks the build points";
inline constexpr const char* kUnionFeastOpenedTip = "The feast is on";
inline constexpr const char* kUnionWarClosedTip = "The guild war is not on";
inline constexpr const char* kUnionFeastExplain = "Once a day the leaders may hold a feast; every member joins it once";
inline constexpr const char* kUnionWarExplain = "Attack the other guild's castles; repair your own";

// --- The war screens.
inline constexpr const char* kUnionWarPointLead = "Action points: ";
inline constexpr const char* kUnionWarCastleSeparator = ". ";
inline constexpr const char* kUnionWarGuardSeparator = " Lv.";
inline constexpr const char* kUnionWarIntactText = "Standing";
inline constexpr const char* kUnionWarNoPointTip = "No action points left";

// --- The player menus' guild entry: its refusals and a sent application.
inline constexpr const char* kUnionMenuLevelTip = "Guilds open at a higher player level";
inline constexpr const char* kUnionMenuInUnionTip = "You are in a guild already";
inline constexpr const char* kUnionMenuAppliedTip = "Your application went to the guild";
// The formation bag's war and guild entries of an attack (the castle's
// index and level are the formation module's keys).
inline constexpr const char* kUnionWarIDKey = "UnionWarID";
inline constexpr const char* kUnionWarUnionKey = "UnionWarUnionID";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvUnionUiLiterals[] = {
    {"kUnionAnnouncementPrefab", kUnionAnnouncementPrefab, "guild: prefab name", true},
    {"kUnionListPrefab", kUnionListPrefab, "guild: prefab name", true},
    {"kUnionApplyPrefab", kUnionApplyPrefab, "guild: prefab name", true},
    {"kUnionActionBoxPrefab", kUnionActionBoxPrefab, "guild: prefab name", true},
    {"kUnionExplainPrefab", kUnionExplainPrefab, "guild: prefab name", true},
    {"kUnionNoticeLengthKey", kUnionNoticeLengthKey, "guild: properties key", true},
    {"kUnionWarErrorCodeKey", kUnionWarErrorCodeKey, "guild war: properties key", true},
    {"kUnionWarIDKey", kUnionWarIDKey, "guild war: formation bag key", true},
    {"kUnionWarUnionKey", kUnionWarUnionKey, "guild war: formation bag key", true},
    {"kUnionBuildTitlePrefix", kUnionBuildTitlePrefix, "guild: sprite name", true},
    {"kUnionBuildIconPrefix", kUnionBuildIconPrefix, "guild: sprite name", true},
    {"kUnionFighterFramePrefix", kUnionFighterFramePrefix, "guild: sprite name", true},
    {"kUnionFighterEmptyFrame", kUnionFighterEmptyFrame, "guild: sprite name", true},
};
}  // namespace LudraLiterals
