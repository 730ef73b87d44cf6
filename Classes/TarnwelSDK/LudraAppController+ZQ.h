// The channel glue on the application controller: launch hooks that make
// it the account bridge's delegate before the engine starts and configure
// the channel platform after the controller's own launch, and the delegate
// that carries the bridge's requests to the platform and the platform's
// login and logout back to the bridge. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Classes/VaskSDK/VaskSDK.h"
#include "Platform/Native/UIKit/Notifications.h"

namespace tarnwel
{
// What the channel assigned to the game (deployment settings).
struct ChannelLaunchSettings
{
    std::string appId;
    // A secret of the request signature: never logged.
    std::string appKey;
};

class LudraAppControllerZQ : public vask::VaskSDKDelegate
{
public:
    static constexpr char kServerId[] = "1";
    // Both landscape orientations.
    static constexpr unsigned kScreenOrientation = 24;
    static constexpr int kAssistivePosition = 3;
    static constexpr char kAppScheme[] = "ZQPlatformSDK4.1";

    // Adds the launch hooks; the glue lives for the run from here on.
    static void Install(const ChannelLaunchSettings& settings);
    // The installed glue, or null.
    static LudraAppControllerZQ* Installed();
    // Tests: the hooks and the glue go.
    static void UninstallForTesting();

    explicit LudraAppControllerZQ(ChannelLaunchSettings settings);
    ~LudraAppControllerZQ() override;

    // The launch's two halves around the controller's own.
    void beforeLaunch();
    void afterLaunch(bool launched);
    void addChannelObservers();
    void removeChannelObservers();
    void onLoginSucceed(const Notification&);
    void onLogoutSucceed(const Notification&);

    // Answered at once: the platform's own initialisation is not awaited.
    void channelInit() override;
    // Automatic login on, then the platform's login; asked before the
    // platform finished initialising, the login waits for it.
    void channelLogin() override;
    void channelLogout() override;

    bool loginWaitsForInitialisation() const { return m_LoginPending; }

private:
    void onPlatformInitialised(const Notification&);

    const ChannelLaunchSettings m_Settings;
    bool m_PlatformInitialised = false;
    bool m_LoginPending = false;
};
}  // namespace tarnwel
