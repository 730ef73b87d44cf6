#include "vask/zuv/login/dev/DevLoginValues.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/PlayerPrefs.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/basal/Times.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"

namespace vask::zuv::login
{
namespace
{
constexpr int64_t kOpenIDModulo = 100000000000;

System::String* Key(const char* text)
{
    return Kelto::Str(text);
}

// A stored text; null when the key is missing or holds another kind.
System::String* StoredText(const char* key)
{
    if (!LudraEngine::PlayerPrefs::HasKey(Key(key)))
        return nullptr;
    return LudraEngine::PlayerPrefs::GetString(Key(key), nullptr);
}

// A stored integer: the store gives the default for another kind, so two
// different defaults tell a stored value from none.
bool StoredInt(const char* key, int32_t& value)
{
    if (!LudraEngine::PlayerPrefs::HasKey(Key(key)))
        return false;
    const int32_t a = LudraEngine::PlayerPrefs::GetInt(Key(key), 0);
    const int32_t b = LudraEngine::PlayerPrefs::GetInt(Key(key), 1);
    if (a != b)
        return false;
    value = a;
    return true;
}
}  // namespace

DevLoginValues::PlatformSource DevLoginValues::platformSource = nullptr;

bool DevLoginValues::IsPhonePlatform()
{
    const int32_t platform = platformSource != nullptr ? platformSource() : LudraEngine::Application::get_platform();
    return LudraEngine::PlatformIsOneOf(platform, LudraEngine::RuntimePlatform::IPhonePlayer,
                                        LudraEngine::RuntimePlatform::Android);
}

System::String* DevLoginValues::NewOpenID(bool lastElevenDigits)
{
    int64_t now = basal::Times::GetTime(System::DateTime::get_Now());
    if (lastElevenDigits)
        now %= kOpenIDModulo;
    return Kelto::Str(std::to_string(now));
}

System::String* DevLoginValues::Setting(const char* key)
{
    basal::Properties* settings = Zuv::GetPValue();
    if (settings != nullptr && settings->HasKey(Key(key)))
        return settings->GetText(Key(key), System::String::Empty());
    LogContext::GetLogger(Kelto::Str("DevLogin"))
        ->Warn(Kelto::Str(std::string("The properties text has no ") + key + "; the developer login leaves it empty"),
               nullptr);
    return System::String::Empty();
}

void DevLoginValues::LoadRemembered()
{
    System::String* openID = StoredText(OPEN_ID_KEY);
    Zuv::OpenID = openID != nullptr ? openID : NewOpenID(true);
    System::String* host = StoredText(HOST_KEY);
    Zuv::Host = host != nullptr ? host : Setting(IsPhonePlatform() ? PHONE_HOST_SETTING : DESKTOP_HOST_SETTING);
    int32_t port = 0;
    Zuv::Port = StoredInt(PORT_KEY, port) ? port : (IsPhonePlatform() ? PHONE_PORT : DESKTOP_PORT);
}

void DevLoginValues::Remember()
{
    LudraEngine::PlayerPrefs::SetString(Key(OPEN_ID_KEY), Zuv::OpenID != nullptr ? Zuv::OpenID.Get() : System::String::Empty());
    LudraEngine::PlayerPrefs::SetString(Key(HOST_KEY), Zuv::Host != nullptr ? Zuv::Host.Get() : System::String::Empty());
    LudraEngine::PlayerPrefs::SetInt(Key(PORT_KEY), Zuv::Port);
}

bool DevLoginValues::ParsePort(System::String* text, int32_t& port)
{
    if (text == nullptr)
        return false;
    const std::string s = text->ToUTF8();
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        i = 1;
    const size_t digits = s.size() - i;
    if (digits == 0 || digits > static_cast<size_t>(PORT_DIGITS))
        return false;
    int64_t value = 0;
    for (; i < s.size(); ++i)
    {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    port = static_cast<int32_t>(value);
    return true;
}

main::GamesToken* DevLoginValues::MakeGamesToken()
{
    main::GamesToken* token = main::GamesToken::ForValue(Zuv::Host, Zuv::Port, Setting(TICKET_SETTING), Zuv::OpenID);
    Zuv::GamesToken = token;
    return token;
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::DevLoginValues)
