#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace tarnwel
{
namespace
{
std::mutex gLock;
std::optional<TarnwelBuildSettings> gInstalled;

constexpr size_t kMaxFileBytes = 16 * 1024;

bool Unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool IsBase(const std::string& url, std::string_view scheme)
{
    return url.size() > scheme.size() + 3 && url.compare(0, scheme.size(), scheme) == 0 &&
           url.compare(scheme.size(), 3, "://") == 0 && url.back() == '/';
}

struct Field
{
    const char* key;
    std::string TarnwelBuildSettings::*member;
    bool optional = false;
};
constexpr Field kFields[] = {
    {"signatureSalt", &TarnwelBuildSettings::signatureSalt},
    {"scramblerKey", &TarnwelBuildSettings::scramblerKey},
    {"scramblerAlphabet", &TarnwelBuildSettings::scramblerAlphabet},
    {"appKey", &TarnwelBuildSettings::appKey},
    {"baseURLString", &TarnwelBuildSettings::baseURLString},
    {"httpsBaseURLString", &TarnwelBuildSettings::httpsBaseURLString},
    {"sdkWebSiteHost", &TarnwelBuildSettings::sdkWebSiteHost, true},
    {"oauthWebSiteHost", &TarnwelBuildSettings::oauthWebSiteHost, true},
    {"qqOpenApiHost", &TarnwelBuildSettings::qqOpenApiHost, true},
    {"qqStaticPageHost", &TarnwelBuildSettings::qqStaticPageHost, true},
    {"forumURLString", &TarnwelBuildSettings::forumURLString, true},
    {"firmName", &TarnwelBuildSettings::firmName, true},
    {"firmWebAddress", &TarnwelBuildSettings::firmWebAddress, true},
    {"firmCompanyName", &TarnwelBuildSettings::firmCompanyName, true},
    {"firmServicePhone", &TarnwelBuildSettings::firmServicePhone, true},
};
constexpr size_t kRequiredFields = [] {
    size_t required = 0;
    for (const Field& f : kFields)
        required += f.optional ? 0 : 1;
    return required;
}();
}  // namespace

std::string TarnwelBuildSettings::Problem() const
{
    if (signatureSalt.size() != 8)
        return "the signature salt must have 8 characters";
    for (char c : signatureSalt)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return "the signature salt must be printable ASCII";
    if (scramblerKey.size() != 8)
        return "the scrambler key must have 8 bytes";
    if (scramblerAlphabet.size() != 64)
        return "the scrambler alphabet must have 64 characters";
    std::set<char> seen;
    for (char c : scramblerAlphabet)
    {
        // The scrambled texts travel unencoded in the common query.
        if (!Unreserved(c))
            return "the scrambler alphabet may hold only URL-unreserved characters";
        if (!seen.insert(c).second)
            return "the scrambler alphabet repeats a character";
    }
    if (!IsBase(baseURLString, "http"))
        return "the base address must be an http address ending in \"/\"";
    if (!IsBase(httpsBaseURLString, "https"))
        return "the HTTPS base address must be an https address ending in \"/\"";
    return {};
}

// Installs the settings when the checked form of them can serve.
static bool InstallChecked(const TarnwelBuildSettings& settings, const TarnwelBuildSettings& checked, std::string* problem)
{
    std::string why = checked.Problem();
    if (problem != nullptr)
        *problem = why;
    if (!why.empty())
        return false;
    std::lock_guard<std::mutex> hold(gLock);
    gInstalled = settings;
    return true;
}

bool TarnwelBuildSettings::Install(const TarnwelBuildSettings& settings, std::string* problem)
{
    return InstallChecked(settings, settings, problem);
}

bool TarnwelBuildSettings::InstallForLoopbackTesting(const TarnwelBuildSettings& settings, std::string* problem)
{
    constexpr char kLoopback[] = "http://127.0.0.1:";
    TarnwelBuildSettings checked = settings;
    if (settings.httpsBaseURLString.rfind(kLoopback, 0) == 0)
        checked.httpsBaseURLString = "https://" + settings.httpsBaseURLString.substr(7);
    return InstallChecked(settings, checked, problem);
}

const TarnwelBuildSettings* TarnwelBuildSettings::Current()
{
    std::lock_guard<std::mutex> hold(gLock);
    return gInstalled ? &*gInstalled : nullptr;
}

void TarnwelBuildSettings::Uninstall()
{
    std::lock_guard<std::mutex> hold(gLock);
    gInstalled.reset();
}

std::string TarnwelBuildSettings::SdkWebSiteHost() const
{
    if (!sdkWebSiteHost.empty())
        return sdkWebSiteHost;
    const size_t start = httpsBaseURLString.find("://");
    if (start == std::string::npos)
        return {};
    const size_t end = httpsBaseURLString.find('/', start + 3);
    return httpsBaseURLString.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
}

std::string TarnwelBuildSettings::Format() const
{
    std::string out;
    for (const Field& f : kFields)
    {
        if (f.optional && (this->*f.member).empty())
            continue;
        out += f.key;
        out += '=';
        for (char c : this->*f.member)
        {
            if (c == '\\' || c == '=')
                out += '\\';
            if (c == '\n')
            {
                out += "\\n";
                continue;
            }
            out += c;
        }
        out += '\n';
    }
    return out;
}

std::optional<TarnwelBuildSettings> TarnwelBuildSettings::Parse(std::string_view text)
{
    if (text.size() > kMaxFileBytes)
        return std::nullopt;
    TarnwelBuildSettings settings;
    std::set<std::string> keys;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            return std::nullopt;  // every line ends with its line feed
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        std::string key(line.substr(0, eq));
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (key == f.key)
                field = &f;
        if (field == nullptr || !keys.insert(key).second)
            return std::nullopt;
        std::string value;
        for (size_t i = eq + 1; i < line.size(); ++i)
        {
            char c = line[i];
            if (c == '=')
                return std::nullopt;
            if (c != '\\')
            {
                value += c;
                continue;
            }
            if (++i >= line.size())
                return std::nullopt;
            char e = line[i];
            if (e == 'n')
                value += '\n';
            else if (e == '\\' || e == '=')
                value += e;
            else
                return std::nullopt;
        }
        settings.*field->member = std::move(value);
    }
    size_t required = 0;
    for (const Field& f : kFields)
        required += !f.optional && keys.count(f.key) != 0 ? 1 : 0;
    if (required != kRequiredFields)
        return std::nullopt;
    return settings;
}
bool TarnwelBuildSettings::WriteFile(const std::string& path, const TarnwelBuildSettings& settings)
{
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    std::string text = settings.Format();
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<TarnwelBuildSettings> TarnwelBuildSettings::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return Parse(text);
}
}  // namespace tarnwel
