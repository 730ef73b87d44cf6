/*
 * Makes graphics start-up build a recording device with call logging off, whose presents are
 * counted in gPresented and then passed to the shell's present callback.
 */
#include "Classes/Ludra/RecordingDeviceOption.h"

#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"

namespace
{
int gPresented = 0;

void PresentThroughShell(void* surface)
{
    // Counted before the callback is looked up, so a present counts even when the shell has set
    // none.
    ++gPresented;
    if (const auto present = LudraGetShellCallbacks().presentContext)
        present(surface);
}

GfxDevice* MakeRecordingDevice()
{
    auto* device = new RecordingGfxDevice();
    // A long run would keep every call; draws alone are enough here.
    device->SetCallLogging(false);
    device->SetPresentCallback(&PresentThroughShell, nullptr);
    return device;
}
}  // namespace

void RequestRecordingGfxDevice()
{
    LudraSetGfxDeviceFactory(&MakeRecordingDevice);
}

int GetRecordingDevicePresents()
{
    return gPresented;
}
