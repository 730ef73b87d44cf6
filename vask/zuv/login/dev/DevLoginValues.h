// What the two developer logins share: the open id, game-server host and
// port a tester last entered with (player preferences), the defaults of a
// first start (the hosts and the developer ticket are settings of the
// properties text, never built in), the open id made from the clock, the
// port field's number rule, and the games token a confirmed form gives.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::main
{
class GamesToken;
}

namespace vask::zuv::login
{
class DevLoginValues : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The player-preferences keys of the remembered values.
    static constexpr const char* OPEN_ID_KEY = "LAST_DEV_OPEN_ID_KEY";
    static constexpr const char* HOST_KEY = "LAST_DEV_LOGIN_HOST_KEY";
    static constexpr const char* PORT_KEY = "LAST_DEV_LOGIN_PORT_KEY";
    // The properties text's keys of the deployment settings.
    static constexpr const char* PHONE_HOST_SETTING = "DEV_LOGIN_PHONE_HOST";
    static constexpr const char* DESKTOP_HOST_SETTING = "DEV_LOGIN_DESKTOP_HOST";
    static constexpr const char* TICKET_SETTING = "DEV_LOGIN_TICKET";
    static constexpr int32_t PHONE_PORT = 16810;
    static constexpr int32_t DESKTOP_PORT = 16800;
    // A port text longer than this is not a number.
    static constexpr int32_t PORT_DIGITS = 10;

    // Where the platform is read; tests install their own (null: the engine's).
    using PlatformSource = int32_t (*)();
    static void SetPlatformSource(PlatformSource source) { platformSource = source; }
    // The iPhone and Android players (8 and 11) have the phone defaults.
    KELTO_METHOD_DECL(static bool, IsPhonePlatform, ());

    // Times::GetTime of the local now in decimal, its last 11 digits when asked.
    KELTO_METHOD_DECL(static System::String*, NewOpenID, (bool lastElevenDigits));
    // Zuv::OpenID, Host and Port from the remembered values; a value that is
    // missing or does not read as its kind takes the first start's default.
    KELTO_METHOD_DECL(static void, LoadRemembered, ());
    KELTO_METHOD_DECL(static void, Remember, ());
    // An optional sign and 1 to PORT_DIGITS decimal digits within 32 bits.
    static bool ParsePort(System::String* text, int32_t& port);
    // GamesToken::ForValue of Zuv::Host and Port with the developer ticket and
    // Zuv::OpenID as open key; also made Zuv::GamesToken.
    KELTO_METHOD_DECL(static main::GamesToken*, MakeGamesToken, ());
    // A setting of the properties text, or "" (with a warning) when absent.
    static System::String* Setting(const char* key);

private:
    static PlatformSource platformSource;
};
}  // namespace vask::zuv::login
