// The device statistics report: once per installation, right after graphics
// start, the engine describes the device's hardware in one form post to the
// statistics endpoint, when the player setting for submitting analytics is
// on. The preference "StatsDone" makes it happen at most once; the endpoint's
// URL and the 28-character salt of the report's digest are settings (the
// information dictionary's "LudraHardwareStatsURL" and
// "LudraHardwareStatsSalt"), never logged; without both nothing is sent and
// the preference stays unset.
#pragma once

#include <string>

class WWW;

// What the report says of the device, before escaping.
struct HardwareFacts
{
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;  // with the driver text removed
    std::string gfxDriver;
    int cpuCount = 0;
    int ramMB = 0;
    int vramMB = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    int platform = 8;
    unsigned flags = 0;
    std::string appId;
    std::string uuid;
    std::string model;
    std::string engineVersion;
    std::string build;
};

struct HardwareReportSettings
{
    std::string url;   // the endpoint, its path "/HWStats.cgi"
    std::string salt;  // 28 characters, shared with the endpoint
};
// The settings of the information dictionary.
HardwareReportSettings GetHardwareReportSettings();

// A space becomes "+"; control bytes, bytes above 0x7E and @&;:<>=?"'/\!#%+
// become "%" and two lower-case hex digits.
std::string EscapeFieldString(const std::string& text);
// The version text without the driver text and the character before it, when
// the driver text occurs at position 2 or later.
std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver);
// The 32 lower-case hex digits of the MD5 over the salt and the identifying facts.
std::string HardwareReportHash(const HardwareFacts& facts, const std::string& salt);
// The form body, fields in their fixed order.
std::string BuildHardwareReport(const HardwareFacts& facts, const std::string& salt);
HardwareFacts CollectHardwareFacts();

class HardwareInfoReporter
{
public:
    // Sends the report unless a person is not at the controls, analytics are
    // off, it was sent already or the settings are missing.
    void ReportHardwareInfo(const HardwareReportSettings& settings);
    // Releases the request (player clean-up).
    void Shutdown();
    WWW* GetRequest() const { return m_Request; }

private:
    WWW* m_Request = nullptr;
};

HardwareInfoReporter& GetHardwareInfoReporter();
// Has graphics start-up send the report and player clean-up release it.
void InstallHardwareInfoReporter();
