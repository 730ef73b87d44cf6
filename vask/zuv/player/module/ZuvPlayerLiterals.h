// The open texts of zuv_player that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_player's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The player module: its bundles (each prefab named as its bundle), the
// --- level-up box in the fighter module's bundle and its message, the VIP
// --- level-up box in the VIP bundle, the tables.
inline constexpr const char* kPlayerVipBundle = "player_vip";
inline constexpr const char* kPlayerPanelBundle = "player_panel";
inline constexpr const char* kPlayerCreateNameBundle = "player_create_name";
inline constexpr const char* kPlayerChangeNameBundle = "player_change_name";
inline constexpr const char* kPlayerFightersPowerBundle = "player_fighters_power";
inline constexpr const char* kPlayerGiftExchangeBundle = "player_gift_exchange";
inline constexpr const char* kPlayerSelectHeadBundle = "player_select_head";
inline constexpr const char* kPlayerSysSetBundle = "player_sys_set";
inline constexpr const char* kPlayerUpgradeBoxPrefab = "PlayerUpgradeBox";
inline constexpr const char* kVIPUpgradeBoxPrefab = "VIPLevelUpgradeBox";
inline constexpr const char* kVIPLevelTableName = "VIPLevelModel";
inline constexpr const char* kLevelRightTableName = "LevelRightModel";
inline constexpr const char* kVIPExpTableName = "VIPExpModel";
inline constexpr const char* kHeadTableName = "HeadModel";
inline constexpr const char* kEnergyReminderScheduleKey = "energy_reminders";

// --- Head portraits' frames, open and locked.
inline constexpr const char* kHeadFrameOpenSprite = "head_frame_open";
inline constexpr const char* kHeadFrameLockedSprite = "head_frame_locked";

// --- The VIP screen: the digit prefixes of the browsed level and of the level
// --- buttons, the texts after the experience to go and before the next
// --- level, the top level's text, the page's selection message.
inline constexpr const char* kVIPPageDigitPrefix = "vip_page_";
inline constexpr const char* kVIPButtonDigitPrefix = "vip_button_";
inline constexpr const char* kVIPExpToGoText = " more VIP experience to reach ";
inline constexpr const char* kVIPNextLevelText = "VIP level ";
inline constexpr const char* kVIPTopLevelText = "The highest VIP level is reached";
inline constexpr const char* kVIPSelectLevelMessage = "SelectLevel";

// --- The change-name box: its prompt, the price's caption before the amount
// --- and the resource's name, the free-change text, the done tip; the
// --- message by which a naming panel (and the player screen) takes its player.
inline constexpr const char* kNamingPanelPlayerMessage = "set_Player";

// --- Texts the player's other screens share with the module's: the sprite
// --- prefixes of a power digit and of the VIP level (the main city's header
// --- and the screens that show them alike), the energy tip's line of the
// --- next point, and the view attribute that keeps the main camera on under
// --- a screen.

// The sprite prefix of a power digit, and of the VIP level, in the main
// city's header and the screens that show them the same way.
inline constexpr const char* kHeaderPowerDigitPrefix = "header_power_";
inline constexpr const char* kHeaderVIPPrefix = "header_vip";

// The energy tip's line of the next point.
inline constexpr const char* kEnergyTipsNextPoint = "Next point in ";

// The view attribute that keeps the main camera on under a screen.
inline constexpr const char* kMainKeepCameraAttr = "KEEP_MAIN_CAMERA";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvPlayerLiterals[] = {
    {"kPlayerVipBundle", kPlayerVipBundle, "player module: bundle and prefab name", true},
    {"kPlayerPanelBundle", kPlayerPanelBundle, "player module: bundle and prefab name", true},
    {"kPlayerCreateNameBundle", kPlayerCreateNameBundle, "player module: bundle and prefab name", true},
    {"kPlayerChangeNameBundle", kPlayerChangeNameBundle, "player module: bundle and prefab name", true},
    {"kPlayerFightersPowerBundle", kPlayerFightersPowerBundle, "player module: bundle and prefab name", true},
    {"kPlayerGiftExchangeBundle", kPlayerGiftExchangeBundle, "player module: bundle and prefab name", true},
    {"kPlayerSelectHeadBundle", kPlayerSelectHeadBundle, "player module: bundle and prefab name", true},
    {"kPlayerSysSetBundle", kPlayerSysSetBundle, "player module: bundle and prefab name", true},
    {"kPlayerUpgradeBoxPrefab", kPlayerUpgradeBoxPrefab, "player module: prefab name", true},
    {"kVIPUpgradeBoxPrefab", kVIPUpgradeBoxPrefab, "player module: prefab name", true},
    {"kVIPLevelTableName", kVIPLevelTableName, "player module: table name", true},
    {"kLevelRightTableName", kLevelRightTableName, "player module: table name", true},
    {"kVIPExpTableName", kVIPExpTableName, "player module: table name", true},
    {"kHeadTableName", kHeadTableName, "head portraits: table name", true},
    {"kEnergyReminderScheduleKey", kEnergyReminderScheduleKey, "settings: properties key of the reminders' schedule",
     true},
    {"kHeadFrameOpenSprite", kHeadFrameOpenSprite, "head portraits: sprite name", true},
    {"kHeadFrameLockedSprite", kHeadFrameLockedSprite, "head portraits: sprite name", true},
    {"kVIPPageDigitPrefix", kVIPPageDigitPrefix, "VIP screen: sprite name prefix", true},
    {"kVIPButtonDigitPrefix", kVIPButtonDigitPrefix, "VIP screen: sprite name prefix", true},
    {"kVIPExpToGoText", kVIPExpToGoText, "VIP screen: text", true},
    {"kVIPNextLevelText", kVIPNextLevelText, "VIP screen: text", true},
    {"kVIPTopLevelText", kVIPTopLevelText, "VIP screen: text", true},
    {"kVIPSelectLevelMessage", kVIPSelectLevelMessage, "VIP screen: the page's message; a method name", false},
    {"kNamingPanelPlayerMessage", kNamingPanelPlayerMessage,
     "role names and the player screen: the player message; a method name", false},
    {"kHeaderPowerDigitPrefix", kHeaderPowerDigitPrefix, "city header: sprite name prefix", true},
    {"kHeaderVIPPrefix", kHeaderVIPPrefix, "city header: sprite name prefix", true},
    {"kEnergyTipsNextPoint", kEnergyTipsNextPoint, "energy information: text piece", true},
    {"kMainKeepCameraAttr", kMainKeepCameraAttr, "main module: view attribute", true},
};
}  // namespace LudraLiterals
