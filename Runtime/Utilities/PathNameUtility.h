// Pure functions on path texts; none of them touches the file system. Engine
// paths use '/' as separator; backslashes are converted on entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"

using PathComponents = std::vector<LudraStr, stl_allocator<LudraStr, kMemTempAlloc, 16>>;

// Every '\' becomes '/', in place.
void ConvertSeparatorsToLudra(char* text);
void ConvertSeparatorsToLudra(LudraStr& text);

// a and b joined by exactly one separator where they meet (one already present
// is kept, two become one); an empty side gives the other side.
void AppendPathNameImpl(std::string_view a, std::string_view b, char separator, LudraStr& out);
LudraStr AppendPathName(std::string_view a, std::string_view b);

// path + "." + extension, or the path unchanged for an empty extension.
LudraStr AppendPathNameExtension(std::string_view path, std::string_view extension);
// The text after the last '.' of the last component; empty when it has none.
LudraStr GetPathNameExtension(std::string_view path);
// The path without the extension of its last component.
LudraStr DeletePathNameExtension(std::string_view path);

LudraStr GetLastPathNameComponent(std::string_view path);
// The text before the last '/', empty when there is none.
LudraStr DeleteLastPathNameComponent(std::string_view path);

// Drops one leading '/' unless the path is "/" or starts with "//".
LudraStr StandardizePathName(std::string_view path);

// The non-empty pieces between separators.
PathComponents FindSeparatedPathComponents(const char* text, size_t length, char separator);

// The index just after the n-th '/' at or after start (or after the last one
// found when fewer follow); start itself when none follows or n is 0.
size_t FindStartOfNextNthPathElement(std::string_view path, size_t start, int n);

// The path without a drive ("C:"), device ("//./COM1"), long-path ("//?/") or
// network ("//server/share") prefix.
LudraStr RemoveMountpoint(std::string_view path);

// Mount point removed, duplicate separators merged, "." and ".." resolved. A
// relative result drops a leading '/' and ".." components that would climb
// above the start.
LudraStr FlattenRelativePathAndRemoveMountpoint(std::string_view path, bool relative);

// Skips prefix (at the start only, or up to the end of its first occurrence),
// then any '/' after it. Without a match the path itself is returned.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool atStart);

// True when a component between '/' or '\' separators is "..".
bool HasParentPathComponent(std::string_view path);

// True when path, read inside some folder, cannot leave it or name another
// device: not empty, not absolute ('/' or '\' first), no ':' (drive or
// scheme) and no ".." component.
bool IsContainedRelativePath(std::string_view path);

// A URL as messages and logs may show it: scheme, host and path, without the
// user name, password, query and fragment (tokens travel there).
std::string URLForMessages(std::string_view url);
