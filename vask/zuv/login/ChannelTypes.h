// The distribution channels: each has a code text (which the platform-token
// request names), a description and a postfix, and the login controller
// that logs its players in.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::login
{
class AuthController;

enum class ChannelType : int32_t
{
    CHANNEL_VASK = 1,
    CHANNEL_INTERNAL = 2,
    CHANNEL_ORVEN_IOS = 3,
    CHANNEL_BELMA_IOS = 4,
    CHANNEL_CASTRO_IOS = 5,
    CHANNEL_DUNE_IOS = 6,
    CHANNEL_ESKER_IOS = 7,
    CHANNEL_FALLOW_IOS = 8,
    CHANNEL_GARNET_IOS = 9,
    CHANNEL_HALCYON_IOS = 10,
    CHANNEL_TARNWEL_IOS = 11,
    CHANNEL_IVORY_IOS = 12,
    CHANNEL_JUNIPER_IOS = 13,
    CHANNEL_KESTREL_ANDROID = 51,
    CHANNEL_LUMEN_ANDROID = 52,
    CHANNEL_MARLOW_ANDROID = 53,
    CHANNEL_LUMEN_ANDROID_2 = 101,
};
KELTO_ENUM(ChannelType)

class ChannelTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The empty text for 3 and for a value outside the table.
    KELTO_METHOD_DECL(static System::String*, GetCode, (ChannelType type));
    KELTO_METHOD_DECL(static System::String*, GetDesc, (ChannelType type));
    KELTO_METHOD_DECL(static System::String*, GetPostfix, (ChannelType type));
    // The channels whose login goes through the channel's account SDK.
    KELTO_METHOD_DECL(static bool, UsesChannelSDK, (ChannelType type));
    // Adds the channel's login controller to the object: the SDK controller
    // for the SDK channels, the installed developer login for the others;
    // NotSupportedException for them when none is installed (a release build).
    KELTO_METHOD_DECL(static AuthController*, AddAuthController, (ChannelType type, LudraEngine::GameObject* go));

    // The developer login, which a developer build installs at start-up
    // (null takes it away again).
    using DeveloperController = AuthController* (*)(LudraEngine::GameObject* go);
    static void SetDeveloperController(DeveloperController add) { developerController = add; }

private:
    static DeveloperController developerController;
};
}  // namespace vask::zuv::login
