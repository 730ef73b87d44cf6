// Reads arbitrary bytes as a remote notification's payload and checks that
// what is kept stays inside the bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view payload(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<iPhoneRemoteNotification> notification = iPhoneRemoteNotification::Parse(payload);
    if (notification == nullptr)
        return 0;
    if (size > iPhoneRemoteNotification::kMaxPayloadBytes)
        std::abort();
    if (notification->UserInfo() && notification->UserInfo()->size() > iPhoneRemoteNotification::kMaxEntries)
        std::abort();
    if (notification->AlertBody().size() > size || notification->SoundName().size() > size)
        std::abort();
    iphone::OnProcessDeviceToken(payload);
    return 0;
}
