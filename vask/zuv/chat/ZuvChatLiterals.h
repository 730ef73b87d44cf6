// The open texts of zuv_chat and zuv_chat_screens that another side spells
// alike (code and the data the content builder writes): Runtime/Literals/
// README.md says how they are kept. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Chat: its bundle, the screen's and the ticker's prefabs, the
// --- system-notice table and the game properties it reads (the message
// --- limit, the ascending-order flag, the scroll threshold, the level
// --- limit, the four link markers, the ticker's speed and the longest text
// --- a player may type).
inline constexpr const char* kChatBundle = "chat";
inline constexpr const char* kChatPanelPrefab = "chat_panel";
inline constexpr const char* kChatPromptPrefab = "chat_prompt";
inline constexpr const char* kChatNoticeTableName = "ChatNoticeTable";
inline constexpr const char* kChatMessageLimitKey = "chat_message_limit";
inline constexpr const char* kChatAscendingKey = "chat_ascending_order";
inline constexpr const char* kChatScrollThresholdKey = "chat_scroll_threshold";
inline constexpr const char* kChatLevelLimitKey = "chat_level_limit";
inline constexpr const char* kChatLinkPrefixKey = "chat_link_prefix";
inline constexpr const char* kChatLinkSuffixKey = "chat_link_suffix";
inline constexpr const char* kChatColorPrefixKey = "chat_color_prefix";
inline constexpr const char* kChatColorSuffixKey = "chat_color_suffix";
inline constexpr const char* kChatPromptSpeedKey = "chat_prompt_speed";
inline constexpr const char* kChatMaxLengthKey = "ChatMaxLength";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvChatLiterals[] = {
    {"kChatBundle", kChatBundle, "chat: bundle name; a common word", false},
    {"kChatPanelPrefab", kChatPanelPrefab, "chat: prefab name", true},
    {"kChatPromptPrefab", kChatPromptPrefab, "chat: prefab name", true},
    {"kChatNoticeTableName", kChatNoticeTableName, "chat: configuration table", true},
    {"kChatMessageLimitKey", kChatMessageLimitKey, "chat: properties key", true},
    {"kChatAscendingKey", kChatAscendingKey, "chat: properties key", true},
    {"kChatScrollThresholdKey", kChatScrollThresholdKey, "chat: properties key", true},
    {"kChatLevelLimitKey", kChatLevelLimitKey, "chat: properties key", true},
    {"kChatLinkPrefixKey", kChatLinkPrefixKey, "chat: properties key", true},
    {"kChatLinkSuffixKey", kChatLinkSuffixKey, "chat: properties key", true},
    {"kChatColorPrefixKey", kChatColorPrefixKey, "chat: properties key", true},
    {"kChatColorSuffixKey", kChatColorSuffixKey, "chat: properties key", true},
    {"kChatPromptSpeedKey", kChatPromptSpeedKey, "chat: properties key", true},
    {"kChatMaxLengthKey", kChatMaxLengthKey, "chat: properties key", true},
};
}  // namespace LudraLiterals
