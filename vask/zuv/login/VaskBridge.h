// The account bridge's C functions as the game calls them: a table of the
// fourteen, empty until the front that starts the game installs the host's
// (game code names no host library). Texts are UTF-8 and null-terminated;
// a text a function gives is a malloc copy the caller frees.
#pragma once

namespace vask::zuv::login
{
struct VaskBridgeFunctions
{
    void (*_init)(const char* ludraHubName, const char* ludraMessageName);
    bool (*_isInited)();
    bool (*_isLogined)();
    char* (*_getUserID)();
    char* (*_getSessionID)();
    char* (*_getAccount)();
    bool (*_isDramaAndGuideEnable)();
    void (*_login)();
    void (*_logout)();
    void (*_showToolBar)();
    void (*_hideToolBar)();
    void (*_onGetPFTokenSucceed)();
    void (*_onGetGamesTokenSucceed)(const char* serverID, const char* serverName);
    void (*_onEnterGameSucceed)(const char* playerID);
};

// Main thread only, before the scripts first call the bridge (a test may
// install another table, or an empty one to take the functions away).
void InstallVaskBridge(const VaskBridgeFunctions& functions);
// The installed table; every entry null before an install.
const VaskBridgeFunctions& VaskBridge();
}  // namespace vask::zuv::login
