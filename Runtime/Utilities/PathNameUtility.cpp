/*
 * Joins, splits and normalizes path texts by scanning for separators, returning new strings except
 * where a function edits its argument or points into it. The mount point and flattening functions
 * build on each other: separators are converted, the prefix is cut, and only then are runs merged
 * and dots resolved. That order matters, because the prefixes are recognised by their leading
 * "//". The last functions judge whether a path stays inside its folder and shorten URLs for
 * display.
 */
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>

void ConvertSeparatorsToLudra(char* text)
{
    for (; *text != '\0'; ++text)
    {
        if (*text == '\\')
            *text = '/';
    }
}

void ConvertSeparatorsToLudra(LudraStr& text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
}

void AppendPathNameImpl(std::string_view a, std::string_view b, char separator, LudraStr& out)
{
    if (a.empty())
    {
        out.assign(b.data(), b.size());
        return;
    }
    if (b.empty())
    {
        out.assign(a.data(), a.size());
        return;
    }
    const bool aEnds = a.back() == separator;
    const bool bStarts = b.front() == separator;
    // Both sides bring a separator, so b gives up its own: "a/" and "/b" become "a/b".
    if (aEnds && bStarts)
        b.remove_prefix(1);
    // The views are still read after this, so neither may point into out.
    out.clear();
    out.reserve(a.size() + b.size() + 1);
    out.append(a.data(), a.size());
    if (!aEnds && !bStarts)
        out.push_back(separator);
    out.append(b.data(), b.size());
}

LudraStr AppendPathName(std::string_view a, std::string_view b)
{
    LudraStr result;
    AppendPathNameImpl(a, b, '/', result);
    return result;
}

LudraStr AppendPathNameExtension(std::string_view path, std::string_view extension)
{
    LudraStr result(path.data(), path.size());
    if (!extension.empty())
    {
        result.push_back('.');
        result.append(extension.data(), extension.size());
    }
    return result;
}

LudraStr GetPathNameExtension(std::string_view path)
{
    // i stands one past the character looked at, so at a '.' it is already the start of the
    // extension. In "a/b.tar.gz" the scan from the end stops at i = 8 and returns "gz".
    for (size_t i = path.size(); i > 0; --i)
    {
        const char c = path[i - 1];
        if (c == '.')
            return LudraStr(path.data() + i, path.size() - i);
        if (c == '/')
            break;
    }
    return LudraStr();
}

LudraStr DeletePathNameExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last '/' belongs to a folder: "dir.v2/file" has its dot at 3 and its slash
    // at 6, and stays whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return LudraStr(path.data(), path.size());
    return LudraStr(path.data(), dot);
}

LudraStr GetLastPathNameComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return LudraStr(path.data(), path.size());
    return LudraStr(path.data() + slash + 1, path.size() - slash - 1);
}

LudraStr DeleteLastPathNameComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return LudraStr();
    return LudraStr(path.data(), slash);
}

LudraStr StandardizePathName(std::string_view path)
{
    if (path.size() > 1 && path[0] == '/' && path[1] != '/')
        path.remove_prefix(1);
    return LudraStr(path.data(), path.size());
}

PathComponents FindSeparatedPathComponents(const char* text, size_t length, char separator)
{
    PathComponents components;
    size_t start = 0;
    // Runs one step past the text so that the last piece is closed too. The length test comes
    // first, which keeps text[length] from being read.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                components.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return components;
}

size_t FindStartOfNextNthPathElement(std::string_view path, size_t start, int n)
{
    size_t pos = start;
    for (int k = 0; k < n && pos <= path.size(); ++k)
    {
        // For "a/b/c/d" from 0 with n = 2, the slashes at 1 and 3 move pos to 2 and then 4.
        const size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos)
            break;
        pos = slash + 1;
    }
    return pos;
}

namespace
{
// Removes the first cut - 1 characters: the separator in front of the element
// at cut stays, so the result is rooted.
void RemoveUpToSeparatorBefore(LudraStr& path, size_t cut)
{
    if (cut > 0)
        path.erase(0, cut - 1);
}

void RemoveMountpointInPlace(LudraStr& path)
{
    // The view looks into path itself, so it must not be used once path has been erased from. The
    // cut positions are computed before the erase.
    const std::string_view view(path);
    // The two special forms also begin with "//", so they must be tested before the network form.
    if (view.starts_with("//?/"))
    {
        // The search starts one character inside the first element. When no '/' follows, cutting
        // start - 1 characters then removes just the prefix.
        const size_t start = view.substr(4).starts_with("UNC/") ? 9 : 5;
        // A drive is one element to skip, a server and share are two. "//?/UNC/server/share/dir"
        // starts at 9, passes the slashes at 14 and 20 and gets 21, so 20 characters go and "/dir"
        // remains.
        const int n = view.find(':', 4) != std::string_view::npos ? 1 : 2;
        RemoveUpToSeparatorBefore(path, FindStartOfNextNthPathElement(view, start, n));
    }
    else if (view.starts_with("//./"))
    {
        RemoveUpToSeparatorBefore(path, FindStartOfNextNthPathElement(view, 5, 1));
    }
    else if (view.starts_with("//"))
    {
        RemoveUpToSeparatorBefore(path, FindStartOfNextNthPathElement(view, 3, 2));
    }
    else
    {
        const size_t colon = view.find(':');
        if (colon != std::string_view::npos)
            path.erase(0, colon + 1);
    }
}
}

LudraStr RemoveMountpoint(std::string_view path)
{
    LudraStr result(path.data(), path.size());
    // Comes first because the prefix tests know only '/'.
    ConvertSeparatorsToLudra(result);
    RemoveMountpointInPlace(result);
    return result;
}

LudraStr FlattenRelativePathAndRemoveMountpoint(std::string_view path, bool relative)
{
    LudraStr flat = RemoveMountpoint(path);

    // Merge runs of separators in one pass (the same as replacing "//" by "/"
    // until none is left).
    size_t write = 0;
    // write never passes read, so the text can be compacted in place.
    for (size_t read = 0; read < flat.size(); ++read)
    {
        if (flat[read] == '/' && write > 0 && flat[write - 1] == '/')
            continue;
        flat[write++] = flat[read];
    }
    flat.resize(write);

    // front and back below need at least one character.
    if (flat.empty())
        return flat;

    const bool startsWithSeparator = flat.front() == '/';
    const bool endsWithSeparator = flat.back() == '/';
    const PathComponents components = FindSeparatedPathComponents(flat.data(), flat.size(), '/');

    // Indices of the components kept so far; ".." removes the one before it.
    std::vector<size_t, stl_allocator<size_t, kMemTempAlloc, 16>> kept;
    kept.reserve(components.size());
    for (size_t i = 0; i < components.size(); ++i)
    {
        const LudraStr& component = components[i];
        if (component == ".")
            continue;
        if (component == "..")
        {
            if (kept.empty())
            {
                // With nothing left to remove, an absolute result keeps the ".." and a relative
                // one drops it: "a/../../x" gives "../x" or "x".
                if (!relative)
                    kept.push_back(i);
            }
            else
            {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(i);
    }

    LudraStr result;
    // Without components the result is empty even for a path of "/" alone, and the pop_back below
    // always has a separator to remove.
    if (kept.empty())
        return result;
    if (startsWithSeparator && !relative)
        result.push_back('/');
    for (size_t index : kept)
    {
        result.append(components[index]);
        result.push_back('/');
    }
    // Each component was written with a '/' after it; the last one stays only if the input ended
    // in one.
    if (!endsWithSeparator)
        result.pop_back();
    return result;
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool atStart)
{
    const std::string_view text(path);
    const std::string_view wanted(prefix, prefixLength);
    size_t end;
    if (atStart)
    {
        if (!text.starts_with(wanted))
            return path;
        end = prefixLength;
    }
    else
    {
        const size_t found = text.find(wanted);
        if (found == std::string_view::npos)
            return path;
        end = found + prefixLength;
    }
    // Ends at the terminator at the latest, so path must be null-terminated.
    while (path[end] == '/')
        ++end;
    return path + end;
}

bool HasParentPathComponent(std::string_view path)
{
    size_t start = 0;
    // start may equal the size, which gives an empty last component after a trailing separator;
    // substr still accepts that position.
    while (start <= path.size())
    {
        size_t stop = path.find_first_of("/\\", start);
        if (stop == std::string_view::npos)
            stop = path.size();
        if (path.substr(start, stop - start) == "..")
            return true;
        start = stop + 1;
    }
    return false;
}

bool IsContainedRelativePath(std::string_view path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string_view::npos)
        return false;
    return !HasParentPathComponent(path);
}

std::string URLForMessages(std::string_view url)
{
    // A "://" after the first "/", "?" or "#" lies in the path, query or
    // fragment, not after a scheme.
    const size_t scheme = url.find("://");
    std::string out;
    size_t pathStart = 0;
    if (scheme != std::string_view::npos && url.find_first_of("/?#") >= scheme)
    {
        const size_t authorityStart = scheme + 3;
        // npos is the largest value, so min turns "not found" into the end of the URL.
        pathStart = std::min(url.find_first_of("/?#", authorityStart), url.size());
        std::string_view authority = url.substr(authorityStart, pathStart - authorityStart);
        // The last '@' counts, so a password that contains one is removed whole. An '@' in the
        // path lies outside authority and stays.
        const size_t at = authority.rfind('@');
        if (at != std::string_view::npos)
            authority = authority.substr(at + 1);
        out = url.substr(0, authorityStart);
        out += authority;
    }
    const size_t pathEnd = std::min(url.find_first_of("?#", pathStart), url.size());
    out += url.substr(pathStart, pathEnd - pathStart);
    return out;
}
