// The open texts of zuv_content_tip that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_content_tip's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The ranking module's two tables and its change event's name; the
// --- red-dot module's event name and the key of its reminder interval.
inline constexpr const char* kContentTipEventName = "ContentTipEvents.onContentTip";
inline constexpr const char* kContentTipIntervalKey = "content_tip_request_interval";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvContentTipLiterals[] = {
    {"kContentTipEventName", kContentTipEventName, "red dots: event name", true},
    {"kContentTipIntervalKey", kContentTipIntervalKey, "red dots: tunable value key", true},
};
}  // namespace LudraLiterals
