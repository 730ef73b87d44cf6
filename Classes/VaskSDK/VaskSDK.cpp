/*
 * Keeps one account state for the process and stands between the game and the channel. Requests go
 * out through the delegate; the channel's answers come back through the onChannel functions, which
 * update the state and then send a word to the script hub. Nothing here waits for an answer, so a
 * login counts only once onChannelLoginSucceed is called.
 */
#include "Classes/VaskSDK/VaskSDK.h"

#include "Classes/VaskSDK/VaskUtil.h"
#include "Runtime/Utilities/LogAssert.h"

namespace vask
{
namespace
{
// The defaults are the state of a new process, which ResetForTesting relies on. The optionals tell
// a text that was never set, or was cleared, from an empty one.
struct State
{
    VaskSDKDelegate* delegate = nullptr;
    std::optional<std::string> hubName, messageName;
    bool isInited = false;
    bool isChannelInited = false;
    bool isChannelLogined = false;
    std::optional<std::string> sessionID, userID, account, serverID, serverName, playerID;
};

// Built at the first call, so it is ready even for code that runs while other static objects are
// being set up.
State& S()
{
    static State state;
    return state;
}
}  // namespace

void VaskSDK::initWithLudraHubName(const std::string& hubName, const std::string& messageName)
{
    S().hubName = hubName;
    S().messageName = messageName;
    // Set after both names: send2Ludra takes this flag as proof that it may dereference them.
    S().isInited = true;
}

void VaskSDK::setDelegate(VaskSDKDelegate* delegate)
{
    S().delegate = delegate;
}

VaskSDKDelegate* VaskSDK::delegate()
{
    return S().delegate;
}

void VaskSDK::channelInit()
{
    // With no delegate the request is silently lost and the channel stays uninitialised, so
    // setDelegate has to come before this call.
    if (S().delegate != nullptr)
        S().delegate->channelInit();
}

void VaskSDK::channelLogin()
{
    if (S().delegate != nullptr)
        S().delegate->channelLogin();
}

void VaskSDK::channelLogout()
{
    if (S().delegate != nullptr)
        S().delegate->channelLogout();
}

void VaskSDK::channelShowToolBar()
{
    if (S().delegate != nullptr)
        S().delegate->showToolBar();
}

void VaskSDK::channelHideToolBar()
{
    if (S().delegate != nullptr)
        S().delegate->hideToolBar();
}

void VaskSDK::onGameGetPFTokenSucceed()
{
    if (S().delegate != nullptr)
        S().delegate->onGameGetPFTokenSucceed();
}

void VaskSDK::onGameGetGamesTokenSucceed(const std::string& serverID, const std::string& serverName)
{
    // Stored before the delegate is told: its callback has no parameters, so it has to read the
    // new values through serverID() and serverName().
    S().serverID = serverID;
    S().serverName = serverName;
    if (S().delegate != nullptr)
        S().delegate->onGameGetGamesTokenSucceed();
}

void VaskSDK::onGameEnterGameSucceed(const std::string& playerID)
{
    S().playerID = playerID;
    if (S().delegate != nullptr)
        S().delegate->onGameEnterGameSucceed();
}

void VaskSDK::onChannelInitSucceed()
{
    // The flag changes before the word leaves, so a receiver that reacts at once already finds the
    // channel initialised.
    S().isChannelInited = true;
    send2Ludra(kInitSucceed);
}

void VaskSDK::onChannelLoginSucceed(const std::string& sessionID, const std::string& userID,
                                    const std::string& account)
{
    // Kept even when the hub names are unknown; in that case only the word is lost. A second login
    // replaces all three texts without a logout in between.
    S().sessionID = sessionID;
    S().userID = userID;
    S().account = account;
    S().isChannelLogined = true;
    send2Ludra(kLoginSucceed);
}

void VaskSDK::onChannelLogoutSucceed()
{
    State& s = S();
    // The server and player go with the account, since they belong to the same session. The hub
    // names, the delegate and isChannelInited stay, so a new login needs no new initialisation.
    s.serverID.reset();
    s.serverName.reset();
    s.playerID.reset();
    s.sessionID.reset();
    s.userID.reset();
    s.account.reset();
    s.isChannelLogined = false;
    send2Ludra(kLogoutSucceed);
}

void VaskSDK::send2Ludra(const std::string& word)
{
    if (!S().isInited)
    {
        // Only the word: the account texts never reach a log.
        printf_console("VaskSDK: \"%s\" before the hub is known, dropped\n", word.c_str());
        return;
    }
    VaskUtil::sendMessage2Ludra2(*S().hubName, *S().messageName, word);
}

bool VaskSDK::isInited()
{
    return S().isInited;
}

bool VaskSDK::isChannelInited()
{
    return S().isChannelInited;
}

bool VaskSDK::isChannelLogined()
{
    return S().isChannelLogined;
}

const std::optional<std::string>& VaskSDK::sessionID()
{
    return S().sessionID;
}

const std::optional<std::string>& VaskSDK::userID()
{
    return S().userID;
}

const std::optional<std::string>& VaskSDK::account()
{
    return S().account;
}

const std::optional<std::string>& VaskSDK::serverID()
{
    return S().serverID;
}

const std::optional<std::string>& VaskSDK::serverName()
{
    return S().serverName;
}

const std::optional<std::string>& VaskSDK::playerID()
{
    return S().playerID;
}

void VaskSDK::ResetForTesting()
{
    // This drops the delegate as well, so a test has to set its own afterwards.
    S() = State();
}
}  // namespace vask
