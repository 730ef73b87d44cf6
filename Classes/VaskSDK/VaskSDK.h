// The native facade of the account bridge: class-wide account state, the
// channel requests forwarded to a delegate (the object that talks to the
// channel SDK), and the words sent back to the script hub (the literal
// registry's kVaskInitSucceed, kVaskLoginSucceed, kVaskLogoutSucceed) once the hub's names are known. Main
// thread only.
#pragma once

#include <optional>
#include <string>

#include "Runtime/Literals/LudraVaskSdkLiterals.h"

namespace vask
{
// The object that carries the channel requests out. The three channel
// requests are required; the rest do nothing unless it answers them.
class VaskSDKDelegate
{
public:
    virtual ~VaskSDKDelegate() = default;
    virtual void channelInit() = 0;
    virtual void channelLogin() = 0;
    virtual void channelLogout() = 0;
    virtual void showToolBar() {}
    virtual void hideToolBar() {}
    virtual void onGameGetPFTokenSucceed() {}
    virtual void onGameGetGamesTokenSucceed() {}
    virtual void onGameEnterGameSucceed() {}
};

class VaskSDK
{
public:
    static constexpr const char* kInitSucceed = LudraLiterals::kVaskInitSucceed;
    static constexpr const char* kLoginSucceed = LudraLiterals::kVaskLoginSucceed;
    static constexpr const char* kLogoutSucceed = LudraLiterals::kVaskLogoutSucceed;

    static void initWithLudraHubName(const std::string& hubName, const std::string& messageName);
    // Not owned: the delegate stays for the run (the application's glue).
    static void setDelegate(VaskSDKDelegate* delegate);
    static VaskSDKDelegate* delegate();

    static void channelInit();
    static void channelLogin();
    static void channelLogout();
    static void channelShowToolBar();
    static void channelHideToolBar();
    static void onGameGetPFTokenSucceed();
    static void onGameGetGamesTokenSucceed(const std::string& serverID, const std::string& serverName);
    static void onGameEnterGameSucceed(const std::string& playerID);

    static void onChannelInitSucceed();
    static void onChannelLoginSucceed(const std::string& sessionID, const std::string& userID,
                                      const std::string& account);
    static void onChannelLogoutSucceed();
    // The word to the hub, once its names are known; dropped before.
    static void send2Ludra(const std::string& word);

    static bool isInited();
    static bool isChannelInited();
    static bool isChannelLogined();
    static const std::optional<std::string>& sessionID();
    static const std::optional<std::string>& userID();
    static const std::optional<std::string>& account();
    static const std::optional<std::string>& serverID();
    static const std::optional<std::string>& serverName();
    static const std::optional<std::string>& playerID();

    // Tests: the state of a new process.
    static void ResetForTesting();
};
}  // namespace vask
