// The open texts of ludra_engine_api that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by ludra_engine_api's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Web downloads: what the client sends and how it reads the platform's
// --- response-header text.

// The engine's release version, sent in kVersionHeader and stored in files
// written without type trees.
inline constexpr const char* kStatusLinePrefix = "Status: ";
inline constexpr const char* kStatusKey = "STATUS";
inline constexpr const char* kHeaderSeparator = ": ";
inline constexpr const char* kContentTypeKey = "CONTENT-TYPE";
inline constexpr const char* kCharsetMarker = "charset=";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraEngineApiLiterals[] = {
    {"kStatusLinePrefix", kStatusLinePrefix, "web downloads: status line", true},
    {"kStatusKey", kStatusKey, "web downloads: status key; a common word", false},
    {"kHeaderSeparator", kHeaderSeparator, "web downloads: key-value separator; punctuation", false},
    {"kContentTypeKey", kContentTypeKey, "web downloads: content-type key", true},
    {"kCharsetMarker", kCharsetMarker, "web downloads: charset marker", true},
};
}  // namespace LudraLiterals
