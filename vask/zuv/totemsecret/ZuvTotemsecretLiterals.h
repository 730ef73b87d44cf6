// The open texts of zuv_totemsecret that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_totemsecret's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The totem challenge: the totem table, the two bundles (the totem
// --- screen's prefab is named as the first), the event's name and the
// --- formation screen's totem key.
inline constexpr const char* kTotemSecretTableName = "TotemSecretModel";
inline constexpr const char* kTotemSecretBundle = "totemsecret_panel";
inline constexpr const char* kTotemSecretIconBundle = "totemsecret_icon";
inline constexpr const char* kTotemSecretChangedEventName = "TotemSecretEvents.onChangedTotemSecretDomain";
inline constexpr const char* kTotemSecretIDKey = "TotemSecretID";
// The destroyed share's number format, on the totem screen and the totem
// result screen (in per cent).
inline constexpr const char* kTotemPercentFormat = "0.#";

// The sprite prefix of a totem secret's picture (its item id after it).
inline constexpr const char* kTotemPicturePrefix = "totem_secret_";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvTotemsecretLiterals[] = {
    {"kTotemSecretTableName", kTotemSecretTableName, "totem challenge: table name", true},
    {"kTotemSecretBundle", kTotemSecretBundle, "totem challenge: bundle and prefab name", true},
    {"kTotemSecretIconBundle", kTotemSecretIconBundle, "totem challenge: bundle name", true},
    {"kTotemSecretChangedEventName", kTotemSecretChangedEventName, "totem challenge: event name", true},
    {"kTotemSecretIDKey", kTotemSecretIDKey, "totem challenge: formation bag key", true},
    {"kTotemPercentFormat", kTotemPercentFormat, "totem challenge: number format; a common pattern", false},
    {"kTotemPicturePrefix", kTotemPicturePrefix, "totem screens: sprite name prefix", true},
};
}  // namespace LudraLiterals
