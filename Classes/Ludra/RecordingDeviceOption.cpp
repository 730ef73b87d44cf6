#include "Classes/Ludra/RecordingDeviceOption.h"

#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"

namespace
{
int gPresented = 0;
bool gLogCalls = false;

void PresentThroughShell(void* surface)
{
    ++gPresented;
    if (const auto present = LudraGetShellCallbacks().presentContext)
        present(surface);
}

GfxDevice* MakeRecordingDevice()
{
    auto* device = new RecordingGfxDevice();
    // A long run would keep every call; draws alone are enough unless a
    // reader of the call log asked for it (it clears the log as it reads).
    device->SetCallLogging(gLogCalls);
    device->SetPresentCallback(&PresentThroughShell, nullptr);
    return device;
}
}  // namespace

void RequestRecordingGfxDevice(bool logCalls)
{
    gLogCalls = logCalls;
    LudraSetGfxDeviceFactory(&MakeRecordingDevice);
}

int GetRecordingDevicePresents()
{
    return gPresented;
}
