// The open texts of zuv_basal that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_basal's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The configuration prefab, the one prefab that carries the game's tables
// --- and Lua rules.

// The properties text's markers: a comment line starts with the comment
// marker, a key ends at the first separator, a line that starts with the
// continuation marker (and has no separator) appends to the last value;
// lines end with the line end when the text is written back.
inline constexpr const char* kPropertiesComment = "#";
inline constexpr char kPropertiesSeparator = '=';
inline constexpr const char* kPropertiesContinuation = "+>";
inline constexpr const char* kPropertiesLineEnd = "\n";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvBasalLiterals[] = {
    {"kPropertiesComment", kPropertiesComment, "properties text: comment marker; punctuation", false},
    {"kPropertiesContinuation", kPropertiesContinuation, "properties text: continuation marker; punctuation", false},
    {"kPropertiesLineEnd", kPropertiesLineEnd, "properties text: line end; a control character", false},
};
}  // namespace LudraLiterals
