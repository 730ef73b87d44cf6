#include "Runtime/Utilities/ReportHardware/ReportHardware.h"

#include <cstdio>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "PlatformDependent/CommonApple/StringHelpers.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/GlobalPreferences.h"
#include "Runtime/Utilities/Version.h"
#include "Runtime/WWW/WWW.h"

namespace
{
const char kStatsDone[] = "StatsDone";
// A salt of another length counts as missing: ReportHardwareInfo() then sends nothing and leaves
// the preference alone.
constexpr size_t kSaltLength = 28;

// The space isn't listed because EscapeFieldString() turns it into '+' first. '+' and '%' are
// listed so that a literal one can't be taken for an encoded space or the start of an escape.
bool IsReserved(unsigned char c)
{
    static const char kReserved[] = "@&;:<>=?\"'/\\!#%+";
    for (const char* r = kReserved; *r != '\0'; ++r)
        if (c == static_cast<unsigned char>(*r))
            return true;
    return false;
}

// The processor feature bits 8 to 17 of the report's flags.
unsigned ProcessorFeatureFlags()
{
    // Stays 0 on processors other than x86, so the report then carries no feature bits.
    unsigned flags = 0;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    flags |= __builtin_cpu_supports("sse4.1") ? 1u << 8 : 0;
    flags |= __builtin_cpu_supports("sse4.2") ? 1u << 9 : 0;
    flags |= __builtin_cpu_supports("avx") ? 1u << 10 : 0;
    // Bit 11 is skipped here because CollectHardwareFacts() sets it whatever the processor.
    flags |= __builtin_cpu_supports("sse3") ? 1u << 12 : 0;
    flags |= __builtin_cpu_supports("ssse3") ? 1u << 13 : 0;
    flags |= __builtin_cpu_supports("avx2") ? 1u << 14 : 0;
    flags |= __builtin_cpu_supports("avx512f") ? 1u << 15 : 0;
    flags |= __builtin_cpu_supports("f16c") ? 1u << 16 : 0;
    flags |= __builtin_cpu_supports("fma") ? 1u << 17 : 0;
#endif
    return flags;
}

// The settings are read when the callback runs, not when it is installed.
void ReportOnGraphicsStart()
{
    GetHardwareInfoReporter().ReportHardwareInfo(GetHardwareReportSettings());
}

void ReleaseOnCleanup()
{
    GetHardwareInfoReporter().Shutdown();
}
}  // namespace

// A key that isn't found leaves its field empty, which ReportHardwareInfo() takes as a missing
// setting.
HardwareReportSettings GetHardwareReportSettings()
{
    const InfoDictionary& info = GetMainBundleInfo();
    HardwareReportSettings settings;
    if (const std::string* url = info.Find("LudraHardwareStatsURL"))
        settings.url = *url;
    if (const std::string* salt = info.Find("LudraHardwareStatsSalt"))
        settings.salt = *salt;
    return settings;
}

std::string EscapeFieldString(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text)
    {
        // Plain char may be signed, and a negative value would index outside kHex. As unsigned,
        // byte 0xC3 is 195 and gives kHex[12] and kHex[3], so "%c3".
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ')
            out += '+';
        else if (c < 0x20 || c > 0x7E || IsReserved(c))
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += ch;
    }
    return out;
}

std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    // In "OpenGL ES 2.0 SGX-97.3" the driver starts at 14, so characters 0 to 12 stay and the
    // space at 13 goes too. Text after the driver is joined on directly; here there is none, and
    // substr() at exactly the end gives an empty string.
    return version.substr(0, at - 1) + version.substr(at + driver.size());
}

// Hashes the raw facts, not their escaped form, joined in this order without separators. Whoever
// recomputes the digest needs the same order and the decoded values. The driver text and the
// numeric facts don't enter it.
std::string HardwareReportHash(const HardwareFacts& facts, const std::string& salt)
{
    const std::string text = salt + facts.uuid + facts.os + facts.cpu + facts.gfxName + facts.gfxVendor + facts.gfxVersion;
    unsigned char digest[16];
    ComputeMD5Hash(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // 32 digits and a null: each snprintf() ends with a null that the next one overwrites, and the
    // last lands in hex[32].
    char hex[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + i * 2, 3, "%02x", digest[i]);
    return std::string(hex, 32);
}

std::string BuildHardwareReport(const HardwareFacts& facts, const std::string& salt)
{
    char screen[48];
    std::snprintf(screen, sizeof screen, "%u x %u", facts.screenWidth, facts.screenHeight);
    const std::pair<const char*, std::string> fields[] = {
        {"os", EscapeFieldString(facts.os)},
        {"cpu", EscapeFieldString(facts.cpu)},
        {"gfxname", EscapeFieldString(facts.gfxName)},
        {"gfxvendor", EscapeFieldString(facts.gfxVendor)},
        {"gfxversion", EscapeFieldString(facts.gfxVersion)},
        {"gfxdriver", EscapeFieldString(facts.gfxDriver)},
        {"cpucount", std::to_string(facts.cpuCount)},
        {"ram", std::to_string(facts.ramMB)},
        {"vram", std::to_string(facts.vramMB)},
        {"screen", EscapeFieldString(screen)},
        {"platform", std::to_string(facts.platform)},
        {"flags", std::to_string(facts.flags)},
        {"hash", HardwareReportHash(facts, salt)},
        {"appId", EscapeFieldString(facts.appId)},
        {"uuid", facts.uuid},
        {"model", facts.model},
        {"ludra", facts.engineVersion},
        {"build", facts.build},
    };
    std::string body;
    for (const auto& [key, value] : fields)
    {
        // The key and '=' are written even for an empty value, so body is empty only before the
        // first field. Two empty facts give "os=&cpu=".
        if (!body.empty())
            body += '&';
        body += key;
        body += '=';
        body += value;
    }
    return body;
}

// Facts without a source keep their defaults: with no screen manager the size is 0 x 0, with no
// player settings appId is empty, and platform is left at 8.
HardwareFacts CollectHardwareFacts()
{
    HardwareFacts facts;
    facts.os = systeminfo::GetOperatingSystem();
    facts.cpu = systeminfo::GetProcessorType();
    facts.gfxName = std::string(gGraphicsCaps.rendererString);
    facts.gfxVendor = std::string(gGraphicsCaps.vendorString);
    facts.gfxDriver = std::string(gGraphicsCaps.driverVersionString);
    // Needs gfxDriver from the line above, so the two can't be swapped.
    facts.gfxVersion = RemoveDriverFromVersion(std::string(gGraphicsCaps.versionString), facts.gfxDriver);
    facts.cpuCount = systeminfo::GetProcessorCount();
    facts.ramMB = systeminfo::GetPhysicalMemoryMB();
    facts.vramMB = int(gGraphicsCaps.videoMemoryMB);
    if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        facts.screenWidth = unsigned(screen->GetWidth());
        facts.screenHeight = unsigned(screen->GetHeight());
    }
    // Bits 6, 11 and 30 are always set; 24 and 25 tell native depth textures
    // and shadow samplers.
    facts.flags = (1u << 6) | (1u << 11) | (1u << 30) | ProcessorFeatureFlags();
    facts.flags |= gGraphicsCaps.hasNativeDepthTexture ? 1u << 24 : 0;
    facts.flags |= gGraphicsCaps.hasNativeShadowSamplers ? 1u << 25 : 0;
    if (const PlayerSettings* player = GetPlayerSettingsPtr())
        facts.appId = player->bundleIdentifier;
    facts.uuid = systeminfo::GetDeviceUniqueIdentifier();
    facts.model = systeminfo::GetDeviceModel();
    facts.engineVersion = kLudraVersion;
    const BuildSettings* build = GetBuildSettingsPtr();
    facts.build = build != nullptr ? build->m_Version : "0.0.0";
    return facts;
}

void HardwareInfoReporter::ReportHardwareInfo(const HardwareReportSettings& settings)
{
    const PlayerSettings* player = GetPlayerSettingsPtr();
    if (!IsHumanControllingUs() || player == nullptr || !player->GetSubmitAnalytics() ||
        GetGlobalBoolPreference(kStatsDone, false))
        return;
    // Without an endpoint and its salt there is nowhere to send to: the
    // report stays due.
    if (settings.url.empty() || settings.salt.size() != kSaltLength)
        return;
    // Set before the request is made, so a transfer that fails or is cut short isn't tried again
    // at the next start.
    SetGlobalBoolPreference(kStatsDone, true);
    const std::string body = BuildHardwareReport(CollectHardwareFacts(), settings.salt);
    WWW::HeaderMap headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    // Releases a request left from an earlier call; overwriting the pointer would lose it
    // unreleased.
    Shutdown();
    m_Request = WWW::Create(settings.url, body.data(), body.size(), headers);
}

// Clearing the pointer makes a repeated call do nothing, so it can run before each new request and
// again at clean-up.
void HardwareInfoReporter::Shutdown()
{
    if (m_Request == nullptr)
        return;
    m_Request->Release();
    m_Request = nullptr;
}

// Built on first use and shared for the life of the process. The class has no destructor that
// releases the request, so clean-up has to go through Shutdown().
HardwareInfoReporter& GetHardwareInfoReporter()
{
    static HardwareInfoReporter reporter;
    return reporter;
}

void InstallHardwareInfoReporter()
{
    GlobalCallbacks::Get().initializedEngineGraphics.Register(&ReportOnGraphicsStart);
    GlobalCallbacks::Get().playerCleanupStarting.Register(&ReleaseOnCleanup);
}
