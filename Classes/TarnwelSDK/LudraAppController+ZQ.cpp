#include "Classes/TarnwelSDK/LudraAppController+ZQ.h"

#include "Classes/LudraAppController.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
std::unique_ptr<LudraAppControllerZQ>& Glue()
{
    static std::unique_ptr<LudraAppControllerZQ> glue;
    return glue;
}
}  // namespace

void LudraAppControllerZQ::Install(const ChannelLaunchSettings& settings)
{
    Glue() = std::make_unique<LudraAppControllerZQ>(settings);
    LudraAppController::AddLaunchHook({[] {
                                           if (Glue())
                                               Glue()->beforeLaunch();
                                       },
                                       [](bool launched) {
                                           if (Glue())
                                               Glue()->afterLaunch(launched);
                                       }});
}

LudraAppControllerZQ* LudraAppControllerZQ::Installed()
{
    return Glue().get();
}

void LudraAppControllerZQ::UninstallForTesting()
{
    LudraAppController::RemoveLaunchHooks();
    if (vask::VaskSDK::delegate() == Glue().get())
        vask::VaskSDK::setDelegate(nullptr);
    Glue().reset();
}

LudraAppControllerZQ::LudraAppControllerZQ(ChannelLaunchSettings settings)
    : m_Settings(std::move(settings))
{
}

LudraAppControllerZQ::~LudraAppControllerZQ()
{
    removeChannelObservers();
    if (vask::VaskSDK::delegate() == this)
        vask::VaskSDK::setDelegate(nullptr);
}

void LudraAppControllerZQ::beforeLaunch()
{
    // The scripts' first _init already finds the delegate. No wait here:
    // the platform is configured after the launch, and a login asked for
    // before its initialisation waits for that instead.
    vask::VaskSDK::setDelegate(this);
    NotificationCenter::DefaultCenter().AddObserver(
        this, [this](const Notification& n) { onPlatformInitialised(n); }, kZQPlatformSDKInitNotification);
}

void LudraAppControllerZQ::afterLaunch(bool)
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.appId = m_Settings.appId;
    platform.appKey = m_Settings.appKey;
    platform.serverId = kServerId;
    platform.submitInit();
    platform.setZQScreenOrientation(kScreenOrientation);
    platform.assistivePosition = kAssistivePosition;
    platform.setZQAssistiveTouchHidden(false);
    platform.appScheme = kAppScheme;
    addChannelObservers();
}

void LudraAppControllerZQ::addChannelObservers()
{
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    center.AddObserver(this, [this](const Notification& n) { onLoginSucceed(n); }, kZQPlatformLoginResultNotification);
    center.AddObserver(this, [this](const Notification& n) { onLogoutSucceed(n); }, kZQPlatformLogoutResultNotification);
}

void LudraAppControllerZQ::removeChannelObservers()
{
    NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void LudraAppControllerZQ::onLoginSucceed(const Notification&)
{
    std::optional<UserInfomation> member = ZQPlatform::shared().ZQReadMemberInfo();
    if (!member)
        return;
    vask::VaskSDK::onChannelLoginSucceed(member->token.value_or(""), member->mid.value_or(""),
                                         member->userName.value_or(""));
}

void LudraAppControllerZQ::onLogoutSucceed(const Notification&)
{
    vask::VaskSDK::onChannelLogoutSucceed();
}

void LudraAppControllerZQ::onPlatformInitialised(const Notification&)
{
    m_PlatformInitialised = true;
    if (!m_LoginPending)
        return;
    m_LoginPending = false;
    ZQPlatform::shared().ZQLogin();
}

void LudraAppControllerZQ::channelInit()
{
    vask::VaskSDK::onChannelInitSucceed();
}

void LudraAppControllerZQ::channelLogin()
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.setIsAutoLogin(true);
    // The login fetches the announcements from the message server that
    // the initialisation's reply names.
    if (!m_PlatformInitialised)
    {
        m_LoginPending = true;
        return;
    }
    platform.ZQLogin();
}

void LudraAppControllerZQ::channelLogout()
{
    ZQPlatform::shared().ZQLogout();
}
}  // namespace tarnwel
