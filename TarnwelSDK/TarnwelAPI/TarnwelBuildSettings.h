// The values the SDK shares with the channel's servers: the request
// signature's salt, the text scrambler's key and alphabet, the application
// key and the API's two base addresses. They are settings of the build,
// never constants of the code: the host installs them before the SDK's first
// request (tests and the fake servers read them from the data folder's
// "TarnwelBuildSettings"). They are secrets: nothing logs them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwel
{
struct TarnwelBuildSettings
{
    std::string signatureSalt;      // 8 ASCII characters
    std::string scramblerKey;       // 8 bytes
    std::string scramblerAlphabet;  // 64 distinct URL-unreserved characters, no "="
    std::string appKey;
    std::string baseURLString;       // "http://host:port/", with the closing "/"
    std::string httpsBaseURLString;  // "https://host:port/"
    // The web pages' hosts, each optional ("host" or "host:port"): the SDK
    // web site (empty: the secure base's host), the channel's OAuth web
    // site, QQ's open-API and static-page hosts; and the forum's address.
    std::string sdkWebSiteHost;
    std::string oauthWebSiteHost;
    std::string qqOpenApiHost;
    std::string qqStaticPageHost;
    std::string forumURLString;
    // The firm's contact lines of the about page.
    std::string firmName;
    std::string firmWebAddress;
    std::string firmCompanyName;
    std::string firmServicePhone;

    // The SDK web site's host as pages are checked against it.
    std::string SdkWebSiteHost() const;

    // Empty when the values can serve; else what is wrong with them.
    std::string Problem() const;

    // Installs the values for the process; refused (false, with the
    // problem) when they cannot serve, leaving the installed ones.
    static bool Install(const TarnwelBuildSettings& settings, std::string* problem = nullptr);
    // The installed values, or null before `Install`.
    static const TarnwelBuildSettings* Current();
    static void Uninstall();
    // Tests against a fake on this machine without TLS: the secure base may
    // be a plain address on 127.0.0.1 (nothing leaves the machine); every
    // other check holds.
    static bool InstallForLoopbackTesting(const TarnwelBuildSettings& settings, std::string* problem = nullptr);

    // The file form: one "key=value" line each, keys as the members' names
    // (the optional ones only when set),
    // values with "\\", "\n" and "=" written as "\\\\", "\\n" and "\\=".
    // Parse answers no value for a damaged or oversized text (over 16 KiB).
    std::string Format() const;
    static std::optional<TarnwelBuildSettings> Parse(std::string_view text);

    // The data folder's file of them, readable by its owner only, written
    // through a temporary file renamed over the old one.
    static constexpr char kFileName[] = "TarnwelBuildSettings";
    static bool WriteFile(const std::string& path, const TarnwelBuildSettings& settings);
    static std::optional<TarnwelBuildSettings> ReadFile(const std::string& path);
};
}  // namespace tarnwel
