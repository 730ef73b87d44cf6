#include "TarnwelSDK/Platform/ZQPlatform.h"

namespace tarnwel
{
ZQPlatform& ZQPlatform::shared()
{
    static ZQPlatform platform;
    return platform;
}
}  // namespace tarnwel
