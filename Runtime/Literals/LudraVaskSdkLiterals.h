// The open texts of ludra_vask_sdk that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by ludra_vask_sdk's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The account bridge: the script object the native side answers and the
// --- words it sends (both sides of the bridge spell them).
inline constexpr const char* kVaskHubName = "VaskCallbackHub";
inline constexpr const char* kVaskMessageName = "OnCallback";
inline constexpr const char* kVaskInitSucceed = "initSucceed";
inline constexpr const char* kVaskLoginSucceed = "loginSucceed";
inline constexpr const char* kVaskLogoutSucceed = "logoutSucceed";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraVaskSdkLiterals[] = {
    {"kVaskHubName", kVaskHubName, "account bridge: hub object", true},
    {"kVaskMessageName", kVaskMessageName, "account bridge: hub method", true},
    {"kVaskInitSucceed", kVaskInitSucceed, "account bridge: word", true},
    {"kVaskLoginSucceed", kVaskLoginSucceed, "account bridge: word", true},
    {"kVaskLogoutSucceed", kVaskLogoutSucceed, "account bridge: word", true},
};
}  // namespace LudraLiterals
