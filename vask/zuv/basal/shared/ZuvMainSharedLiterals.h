// The open texts of zuv_main_shared that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_shared's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The main module: its asset bundles (in the order of its bundle-name
// --- table) and the interface sounds by clip name (in the order of its
// --- audio-name table).
// The common bundle, from which the shared widgets (the tips, a header's
// resource counter) load; named apart from the test content's "common"
// bundle, which the runs write into the same folder after the game's bundles.
inline constexpr const char* kCommonBundleName = "commonui";
inline constexpr const char* kMainBundleNames[14] = {
    "uiroot",       "login",     "guideui",          "boxui",       "lockscreen",   "icon",
    "audiomanager", "audio_bgm", "audio_bgm_battle", "audio_drama", "audio_effect", "audio_fighter",
    "audio_ui",     "reconnect",
};

// --- The battle stage's asset bundles, in the order of its bundle-name table.
inline constexpr const char* kAudioNames[34] = {
    "ui_common_return",   "ui_common_enter",     "ui_common_click",     "ui_campaign_switch", "ui_menu_open",
    "ui_common_doubtful", "ui_common_receive",   "ui_common_challenge", "ui_package_compose", "ui_common_summon",
    "ui_common_evolve",   "ui_common_raise",     "ui_common_wear",      "ui_ware_strength",   "ui_ware_enchant",
    "ui_common_sold",     "ui_treasure_openbox", "ui_common_openui",    "ui_union_create",    "ui_common_table",
    "ui_common_sweep",    "ui_common_onbattle",  "ui_common_offbattle", "ui_common_turnpage", "ui_mail_receive",
    "ui_campaign_select", "ui_battle_run",       "ui_battle_fly",       "ui_common_closeui",  "ui_common_man",
    "ui_common_woman",    "ui_role_create",      "ui_common_windfall",  "ui_silence",
};

// The fixed texts of the message objects' check-key forms: between a pair's
// key and value, after each index of an index list, before a composite
// order's goods and its count. The server builds the same texts.
inline constexpr const char* kDtoPairSeparator = "=";
inline constexpr const char* kDtoIndexSeparator = ",";
inline constexpr const char* kDtoCompositeGoodsPrefix = "g";
inline constexpr const char* kCountPrefix = "x";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainSharedLiterals[] = {
    {"kCommonBundleName", kCommonBundleName, "main module: shared widgets' bundle name", true},
    {"kMainBundleUIRoot", kMainBundleNames[0], "main module: bundle name; a common word", false},
    {"kMainBundleLOGIN", kMainBundleNames[1], "main module: bundle name; a common word", false},
    {"kMainBundleGUIDE_UI", kMainBundleNames[2], "main module: bundle name", true},
    {"kMainBundleBOX_UI", kMainBundleNames[3], "main module: bundle name", true},
    {"kMainBundleLOCK_SCREEN", kMainBundleNames[4], "main module: bundle name", true},
    {"kMainBundleICON", kMainBundleNames[5], "main module: bundle name; a common word", false},
    {"kMainBundleAudioManager", kMainBundleNames[6], "main module: bundle name", true},
    {"kMainBundleAudio_BGM", kMainBundleNames[7], "main module: bundle name", true},
    {"kMainBundleAudio_BGM_Battle", kMainBundleNames[8], "main module: bundle name", true},
    {"kMainBundleAudio_Drama", kMainBundleNames[9], "main module: bundle name", true},
    {"kMainBundleAudio_Effect", kMainBundleNames[10], "main module: bundle name", true},
    {"kMainBundleAudio_Fighter", kMainBundleNames[11], "main module: bundle name", true},
    {"kMainBundleAudio_UI", kMainBundleNames[12], "main module: bundle name", true},
    {"kMainBundleReconnect", kMainBundleNames[13], "main module: bundle name; a common word", false},
    {"kAudioCOMMON_RETURN", kAudioNames[0], "main module: interface sound", true},
    {"kAudioCOMMON_ENTER", kAudioNames[1], "main module: interface sound", true},
    {"kAudioCOMMON_CLICK", kAudioNames[2], "main module: interface sound", true},
    {"kAudioCAMPAIGN_SWITCH", kAudioNames[3], "main module: interface sound", true},
    {"kAudioMENU_OPEN", kAudioNames[4], "main module: interface sound", true},
    {"kAudioCOMMON_DOUBTFUL", kAudioNames[5], "main module: interface sound", true},
    {"kAudioCOMMON_RECEIVE", kAudioNames[6], "main module: interface sound", true},
    {"kAudioCOMMON_CHALLENGE", kAudioNames[7], "main module: interface sound", true},
    {"kAudioPACKAGE_COMPOSE", kAudioNames[8], "main module: interface sound", true},
    {"kAudioCOMMON_SUMMON", kAudioNames[9], "main module: interface sound", true},
    {"kAudioCOMMON_EVOLVE", kAudioNames[10], "main module: interface sound", true},
    {"kAudioCOMMON_RAISE", kAudioNames[11], "main module: interface sound", true},
    {"kAudioCOMMON_WEAR", kAudioNames[12], "main module: interface sound", true},
    {"kAudioWARE_STRENGTH", kAudioNames[13], "main module: interface sound", true},
    {"kAudioWARE_ENCHANT", kAudioNames[14], "main module: interface sound", true},
    {"kAudioCOMMON_SOLD", kAudioNames[15], "main module: interface sound", true},
    {"kAudioTREASURE_OPENBOX", kAudioNames[16], "main module: interface sound", true},
    {"kAudioCOMMON_OPENUI", kAudioNames[17], "main module: interface sound", true},
    {"kAudioUNION_CREATE", kAudioNames[18], "main module: interface sound", true},
    {"kAudioCOMMON_TABLE", kAudioNames[19], "main module: interface sound", true},
    {"kAudioCOMMON_SWEEP", kAudioNames[20], "main module: interface sound", true},
    {"kAudioCOMMON_ONBATTLE", kAudioNames[21], "main module: interface sound", true},
    {"kAudioCOMMON_OFFBATTLE", kAudioNames[22], "main module: interface sound", true},
    {"kAudioCOMMON_TURNPAGE", kAudioNames[23], "main module: interface sound", true},
    {"kAudioMAIL_RECEIVE", kAudioNames[24], "main module: interface sound", true},
    {"kAudioCAMPAIGN_SELECT", kAudioNames[25], "main module: interface sound", true},
    {"kAudioBATTLE_RUN", kAudioNames[26], "main module: interface sound", true},
    {"kAudioBATTLE_FLY", kAudioNames[27], "main module: interface sound", true},
    {"kAudioCOMMON_CLOSEUI", kAudioNames[28], "main module: interface sound", true},
    {"kAudioCOMMON_MAN", kAudioNames[29], "main module: interface sound", true},
    {"kAudioCOMMON_WOMAN", kAudioNames[30], "main module: interface sound", true},
    {"kAudioROLE_CREATE", kAudioNames[31], "main module: interface sound", true},
    {"kAudioCOMMON_WINDFALL", kAudioNames[32], "main module: interface sound", true},
    {"kAudioSILENCE", kAudioNames[33], "main module: interface sound", true},
    {"kDtoPairSeparator", kDtoPairSeparator, "check-key forms: pair separator; punctuation", false},
    {"kDtoIndexSeparator", kDtoIndexSeparator, "check-key forms: index separator; punctuation", false},
    {"kDtoCompositeGoodsPrefix", kDtoCompositeGoodsPrefix, "check-key forms: goods prefix; one letter", false},
    {"kCountPrefix", kCountPrefix, "count prefix: check-key forms and award lines; one letter", false},
};
}  // namespace LudraLiterals
