// Property lists of one flat dictionary of texts and integers (the SDK
// bundle's "ChannelID", the advertisement show-time records), in the XML
// form. The reader is bounded: files over kMaxBytes, nested containers,
// other value types or a damaged text read as no dictionary at all.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwel
{
using FlatDictionary = std::map<std::string, std::string>;  // integers as their decimal text

namespace flatplist
{
inline constexpr size_t kMaxBytes = 64 * 1024;
std::optional<FlatDictionary> Parse(std::string_view text);
// Every value as a <string>.
std::string Format(const FlatDictionary& dictionary);
std::optional<FlatDictionary> ReadFile(const std::string& path);
// Written through a temporary file renamed over the old one.
bool WriteFile(const std::string& path, const FlatDictionary& dictionary);
}  // namespace flatplist
}  // namespace tarnwel
