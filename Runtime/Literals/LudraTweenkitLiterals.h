// The open texts of ludra_tweenkit that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by ludra_tweenkit's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The tweening kit's properties: the transform's local scale, local
// --- position and local rotation angles, and a component's float property
// --- of the name.
inline constexpr const char* kTweenKitScale = "scale";
inline constexpr const char* kTweenKitPosition = "position";
inline constexpr const char* kTweenKitRotation = "rotation";
inline constexpr const char* kTweenKitAlpha = "alpha";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraTweenkitLiterals[] = {
    {"kTweenKitScale", kTweenKitScale, "tweening kit: property; a common word", false},
    {"kTweenKitPosition", kTweenKitPosition, "tweening kit: property; a common word", false},
    {"kTweenKitRotation", kTweenKitRotation, "tweening kit: property; a common word", false},
    {"kTweenKitAlpha", kTweenKitAlpha, "tweening kit: property; a common word", false},
};
}  // namespace LudraLiterals
