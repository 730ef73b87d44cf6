// The channel SDK's screens as the player sees them.
#pragma once

#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"

namespace roads
{
// The channel's screen of that class on top once it has appeared, or null.
template <class Screen>
Screen* ShownSdkScreen()
{
    UIViewController* root = tarnwel::ZQPlatform::shared().rootViewController();
    UIViewController* shown = root != nullptr ? root->PresentedViewController() : nullptr;
    if (shown != nullptr && shown->AsNavigationController() != nullptr)
        shown = shown->AsNavigationController()->TopViewController();
    return shown != nullptr && shown->IsAppeared() ? dynamic_cast<Screen*>(shown) : nullptr;
}
}  // namespace roads
