// Feeds arbitrary bytes to the download's readers of what a server or a URL
// supplies: byte 0 picks the reader, the rest is its input.
//   0: response header lines (split at newlines; the first two bytes are the
//      status) into the header text: one "Name: value" line per line with a
//      colon, after the status line
//   1: the credential split of a URL: the plain URL has no login left
//   2: a redirect from the URL before the first newline to the one after it:
//      https never goes to anything but https
//   3: a URL as messages show it: no query, fragment or login
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/WWW/WWWConnection.h"

namespace
{
void Headers(const std::string& text)
{
    if (text.size() < 2)
        return;
    const int status = (uint8_t(text[0]) << 8 | uint8_t(text[1])) % 1000;
    std::vector<std::string> lines;
    size_t position = 2;
    while (position <= text.size())
    {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(position, end - position));
        position = end + 1;
    }
    const std::string headers = FormatResponseHeaders(status, lines);
    size_t count = 0;
    for (const std::string& line : lines)
        count += line.find(':') != std::string::npos ? 1 : 0;
    size_t newlines = 0;
    for (char c : headers)
        newlines += c == '\n' ? 1 : 0;
    if (headers.rfind("Status: HTTP/1.1 " + std::to_string(status) + " ", 0) != 0 || newlines != count + 1 ||
        headers.back() != '\n')
        std::abort();
}

void Credentials(const std::string& url)
{
    std::string user, password;
    const std::string plain = RemoveCredentialsFromURL(url, user, password);
    if (plain.size() > url.size())
        std::abort();
    // Nothing of a login is left to take out.
    std::string again, secret;
    if (RemoveCredentialsFromURL(plain, again, secret) != plain || !again.empty() || !secret.empty())
        std::abort();
}

void Redirect(const std::string& text)
{
    const size_t newline = text.find('\n');
    if (newline == std::string::npos)
        return;
    const std::string from = text.substr(0, newline);
    const std::string to = text.substr(newline + 1);
    const RedirectRule rule = CheckRedirect(from, to);
    if (rule != kRedirectRefused && from.rfind("https://", 0) == 0 && to.rfind("http://", 0) == 0)
        std::abort();
    const bool web = from.rfind("http://", 0) == 0 || from.rfind("https://", 0) == 0;
    if (rule != kRedirectRefused && web && CheckRedirect(from, from) != kRedirectToSameHost)
        std::abort();
}

void Shown(const std::string& url)
{
    const std::string shown = URLForMessages(url);
    if (shown.find_first_of("?#") != std::string::npos || shown.size() > url.size())
        std::abort();
    if (URLForMessages(shown) != shown)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4)
    {
        case 0: Headers(text); break;
        case 1: Credentials(text); break;
        case 2: Redirect(text); break;
        default: Shown(text); break;
    }
    return 0;
}
