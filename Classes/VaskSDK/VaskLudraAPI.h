// The account bridge's C functions, as the game's scripts call them: plain
// C texts (UTF-8, null-terminated) in and out, on the main thread. Texts
// going in are read up to 4 KiB with invalid UTF-8 replaced; texts coming
// out are new malloc copies that the caller frees with free(). Calls that
// need the channel initialised do nothing before it is.
//
// The game's bridge table lists these by name and type; the front that
// starts the game installs this table into it (VaskLudraFunctionTable).
#pragma once

namespace vask
{
void _init(const char* ludraHubName, const char* ludraMessageName);
bool _isInited();
bool _isLogined();
char* _getUserID();
char* _getSessionID();
char* _getAccount();
bool _isDramaAndGuideEnable();
void _login();
void _logout();
void _showToolBar();
void _hideToolBar();
void _onGetPFTokenSucceed();
void _onGetGamesTokenSucceed(const char* serverID, const char* serverName);
void _onEnterGameSucceed(const char* playerID);

struct VaskLudraFunctions
{
    void (*_init)(const char*, const char*);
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
    void (*_onGetGamesTokenSucceed)(const char*, const char*);
    void (*_onEnterGameSucceed)(const char*);
};
// All fourteen, for the front to install.
const VaskLudraFunctions& VaskLudraFunctionTable();
}  // namespace vask
