// The open texts of zuv_login that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_login's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The access server: what its client and the fake spell alike.

// A form request's address holds its parameters after the last separator;
// the client posts them as the body with the form header.
inline constexpr const char* kAccessFormSeparator = "?";
inline constexpr const char* kAccessHeaderName = "Content-Type";
inline constexpr const char* kAccessFormHeaderValue = "application/x-www-form-urlencoded";
inline constexpr const char* kAccessJsonHeaderValue = "application/json";

// The channel code of this build's channel, which its platform-token
// request names in its path.
inline constexpr const char* kAccessTarnwelChannelCode = "tarnwel_ios";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvLoginLiterals[] = {
    {"kAccessFormSeparator", kAccessFormSeparator, "access server: form split; punctuation", false},
    {"kAccessHeaderName", kAccessHeaderName, "access server: header name; a common header", false},
    {"kAccessFormHeaderValue", kAccessFormHeaderValue, "access server: form header value; a common type", false},
    {"kAccessJsonHeaderValue", kAccessJsonHeaderValue, "access server: JSON header value; a common type", false},
    {"kAccessTarnwelChannelCode", kAccessTarnwelChannelCode, "access server: the channel's code", true},
};
}  // namespace LudraLiterals
