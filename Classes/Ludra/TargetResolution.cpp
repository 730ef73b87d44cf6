/*
 * Turns the player's resolution setting into a pixel size, either a fixed one or the main
 * display's size times a factor.
 */
#include "Classes/Ludra/TargetResolution.h"

#include "Classes/Ludra/DisplayManager.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"

void TargetResolutionFor(int setting, int generation, int screenWidth, int screenHeight, int* width, int* height)
{
    float factor = 1.0f;
    switch (setting)
    {
        // The casts below truncate: a 750 by 1334 screen at 0.75 gives 562.5 by 1000.5, returned
        // as 562 by 1000.
        case 3: factor = generation == 8 ? 0.6f : 0.75f; break;
        case 4: factor = generation == 8 ? 0.8f : 1.0f; break;
        case 5: *width = 320; *height = 480; return;
        case 6: *width = 640; *height = 960; return;
        case 7: *width = 768; *height = 1024; return;
        default: break;
    }
    *width = int(float(screenWidth) * factor);
    *height = int(float(screenHeight) * factor);
}

void QueryTargetResolution(int* width, int* height)
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    // With no main display the size is zero, and only settings 5 to 7 still give a nonzero result.
    const CGSize size = main != nullptr ? main->screenSize() : CGSize();
    TargetResolutionFor(LudraGetTargetResolution(), LudraDeviceGeneration(), int(size.width), int(size.height), width,
                        height);
}
