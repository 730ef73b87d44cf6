/*
 * Turns the scripts' C calls into calls on the shared account state, converting texts on the way
 * in and out. _init stores the hub names and starts the channel; the later requests pass only once
 * the channel has reported back. The text getters need just the hub names, so they can answer
 * before the channel does.
 */
#include "Classes/VaskSDK/VaskLudraAPI.h"

#include <optional>
#include <string>

#include "Classes/VaskSDK/VaskSDK.h"
#include "Classes/VaskSDK/VaskUtil.h"

namespace vask
{
namespace
{
// Null means no hub names yet or no such text, as after a logout. A text that is present but empty
// still gives an allocated copy, which must be freed too.
char* CopyOf(const std::optional<std::string>& text)
{
    if (!VaskSDK::isInited() || !text)
        return nullptr;
    return VaskUtil::nStr2CStr(*text);
}
}  // namespace

void _init(const char* ludraHubName, const char* ludraMessageName)
{
    // The names go in first, because the delegate may report success inside channelInit and the
    // word is dropped while they are unset.
    VaskSDK::initWithLudraHubName(VaskUtil::cStr2NStr(ludraHubName), VaskUtil::cStr2NStr(ludraMessageName));
    VaskSDK::channelInit();
}

bool _isInited()
{
    return VaskSDK::isInited() && VaskSDK::isChannelInited();
}

bool _isLogined()
{
    return VaskSDK::isInited() && VaskSDK::isChannelLogined();
}

char* _getUserID()
{
    return CopyOf(VaskSDK::userID());
}

char* _getSessionID()
{
    return CopyOf(VaskSDK::sessionID());
}

char* _getAccount()
{
    return CopyOf(VaskSDK::account());
}

bool _isDramaAndGuideEnable()
{
    // A constant, so it holds even before _init.
    return true;
}

void _login()
{
    if (VaskSDK::isChannelInited())
        VaskSDK::channelLogin();
}

void _logout()
{
    // Only the channel's initialisation is checked, not a login: a logout with nobody logged in
    // still reaches the delegate.
    if (VaskSDK::isChannelInited())
        VaskSDK::channelLogout();
}

void _showToolBar()
{
    if (VaskSDK::isChannelInited())
        VaskSDK::channelShowToolBar();
}

void _hideToolBar()
{
    if (VaskSDK::isChannelInited())
        VaskSDK::channelHideToolBar();
}

void _onGetPFTokenSucceed()
{
    if (VaskSDK::isChannelInited())
        VaskSDK::onGameGetPFTokenSucceed();
}

void _onGetGamesTokenSucceed(const char* serverID, const char* serverName)
{
    if (VaskSDK::isChannelInited())
        VaskSDK::onGameGetGamesTokenSucceed(VaskUtil::cStr2NStr(serverID), VaskUtil::cStr2NStr(serverName));
}

void _onEnterGameSucceed(const char* playerID)
{
    if (VaskSDK::isChannelInited())
        VaskSDK::onGameEnterGameSucceed(VaskUtil::cStr2NStr(playerID));
}

const VaskLudraFunctions& VaskLudraFunctionTable()
{
    // Filled by position, so the order must follow the struct's fields. Neighbours such as _login
    // and _logout share a type, and swapping them would still compile.
    static const VaskLudraFunctions table = {
        &_init,        &_isInited,   &_isLogined,           &_getUserID,
        &_getSessionID, &_getAccount, &_isDramaAndGuideEnable, &_login,
        &_logout,      &_showToolBar, &_hideToolBar,         &_onGetPFTokenSucceed,
        &_onGetGamesTokenSucceed, &_onEnterGameSucceed,
    };
    return table;
}
}  // namespace vask
