// The open texts of zuv_main_handler that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_handler's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The main module's event handler: the properties key of the seconds
// --- the reconnection retries before asking, the view attribute that keeps
// --- the main camera on, the handler's camera tag, the quit question, the
// --- lacking-item tip ({0}: the item's name), the tip of an answer refused
// --- for a value the client cannot trust, and the re-login log lines.
inline constexpr const char* kMainReconnectWaitKey = "RECONNECT_WAIT_TIME";
inline constexpr const char* kMainCameraTag = "MainEventHandler";
inline constexpr const char* kMainQuitQuestion = "Do you want to leave the game?";
inline constexpr const char* kMainLackingItemFormat = "Not enough {0}";
inline constexpr const char* kMainRefusedReplyTip = "The server's answer could not be used";
inline constexpr const char* kMainReauthorisedLog = "Logged in again after the reconnection";
inline constexpr const char* kMainReauthoriseFailedLog = "Logging in again after the reconnection failed";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainHandlerLiterals[] = {
    {"kMainReconnectWaitKey", kMainReconnectWaitKey, "main module: properties key", true},
    {"kMainCameraTag", kMainCameraTag, "main module: camera tag; a class name", false},
    {"kMainQuitQuestion", kMainQuitQuestion, "main module: quit question", true},
    {"kMainLackingItemFormat", kMainLackingItemFormat, "main module: lacking-item tip", true},
    {"kMainRefusedReplyTip", kMainRefusedReplyTip, "main module: refused-reply tip", true},
    {"kMainReauthorisedLog", kMainReauthorisedLog, "main module: log line", true},
    {"kMainReauthoriseFailedLog", kMainReauthoriseFailedLog, "main module: log line", true},
};
}  // namespace LudraLiterals
