// The open texts of ludra_www that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// ludra_www's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Web downloads: what the client sends and how it reads the platform's
// --- response-header text.
inline constexpr const char* kVersionHeader = "X-Ludra-Version";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraWwwLiterals[] = {
    {"kVersionHeader", kVersionHeader, "web downloads: request header", true},
};
}  // namespace LudraLiterals
