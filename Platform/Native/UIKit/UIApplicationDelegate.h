// The application's delegate and the notification payload it is handed: the
// part of the framework stand-in that the application controller's header
// needs, without the views, queues and function objects of UIKit.h.
#pragma once

#include <string>

#include "Platform/Native/UIKit/UserInfo.h"

class UIWindow;

class UIApplicationDelegate
{
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool WillFinishLaunchingWithOptions(const NotificationInfo&) { return true; }
    virtual bool DidFinishLaunchingWithOptions(const NotificationInfo&) { return true; }
    virtual void ApplicationDidBecomeActive() {}
    virtual void ApplicationWillResignActive() {}
    virtual void ApplicationDidEnterBackground() {}
    virtual void ApplicationWillEnterForeground() {}
    virtual void ApplicationDidReceiveMemoryWarning() {}
    virtual void ApplicationWillTerminate() {}
    virtual bool OpenURL(const std::string* url, const std::string* sourceApplication, const std::string* annotation)
    {
        (void)url;
        (void)sourceApplication;
        (void)annotation;
        return true;
    }
    virtual unsigned SupportedInterfaceOrientationsForWindow(UIWindow*) { return 30; }
};
