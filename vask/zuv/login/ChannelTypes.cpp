/*
 * Maps a distribution channel to its fixed texts and picks the login controller to attach for it.
 * The three text getters share one path: a lookup in a constant table, then a member pointer that
 * selects the wanted column. The choice of login does not consult the table; it tests the
 * channel's number against a range and otherwise calls a function pointer installed from outside.
 * That pointer is the only mutable state here, and it must be installed before a channel outside
 * the range asks for its controller.
 */
#include "vask/zuv/login/ChannelTypes.h"

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/login/VaskSDKAuthController.h"
#include "vask/zuv/login/ZuvLoginLiterals.h"

namespace vask::zuv::login
{
namespace
{
// Code, description and postfix of each channel.
struct ChannelTexts
{
    ChannelType type;
    const char* code;
    const char* desc;
    const char* postfix;
};
// Codes are not unique: CHANNEL_VASK and CHANNEL_INTERNAL share "A" and the two Lumen channels
// share "B", so a code cannot be turned back into a channel. The postfixes differ in every row.
// Rows are found by type, so their order does not matter while each type occurs once.
constexpr ChannelTexts kChannels[] = {
    {ChannelType::CHANNEL_VASK, "A", "Vask", "A"},
    {ChannelType::CHANNEL_INTERNAL, "A", "Vask internal", "INT"},
    {ChannelType::CHANNEL_ORVEN_IOS, "", "Orven iOS", "ORV"},
    {ChannelType::CHANNEL_BELMA_IOS, "belma_ios", "Belma iOS", "belma_ios"},
    {ChannelType::CHANNEL_CASTRO_IOS, "castro_ios", "Castro iOS", "castro_ios"},
    {ChannelType::CHANNEL_DUNE_IOS, "dune_ios", "Dune iOS", "DUN"},
    {ChannelType::CHANNEL_ESKER_IOS, "esker_ios", "Esker iOS", "ESK"},
    {ChannelType::CHANNEL_FALLOW_IOS, "fallow_ios", "Fallow iOS", "fallow_ios"},
    {ChannelType::CHANNEL_GARNET_IOS, "garnet_ios", "Garnet iOS", "garnet_ios"},
    {ChannelType::CHANNEL_HALCYON_IOS, "halcyon_ios", "Halcyon iOS", "HAL"},
    {ChannelType::CHANNEL_TARNWEL_IOS, LudraLiterals::kAccessTarnwelChannelCode, "Tarnwel iOS", "TWL"},
    {ChannelType::CHANNEL_IVORY_IOS, "ivory_ios", "Ivory iOS", "ivory_ios"},
    {ChannelType::CHANNEL_JUNIPER_IOS, "juniper_ios", "Juniper iOS", "juniper_ios"},
    {ChannelType::CHANNEL_KESTREL_ANDROID, "kestrel_android", "Kestrel Android", "KES"},
    {ChannelType::CHANNEL_LUMEN_ANDROID, "B", "Lumen Android", "B"},
    {ChannelType::CHANNEL_MARLOW_ANDROID, "marlow", "marlow", "marlow"},
    {ChannelType::CHANNEL_LUMEN_ANDROID_2, "B", "Lumen Android 2", "LUM2"},
};

const ChannelTexts* FindChannel(ChannelType type)
{
    for (const ChannelTexts& c : kChannels)
        if (c.type == type)
            return &c;
    // A number with no enumerator, such as 14, ends here, and TextOr turns the null into the empty
    // text.
    return nullptr;
}

// The pointer to member names the column, which lets the getters share one null check.
System::String* TextOr(const ChannelTexts* c, const char* ChannelTexts::*field)
{
    return c != nullptr ? Kelto::Str(c->*field).Get() : System::String::Empty();
}
}  // namespace

System::String* ChannelTypes::GetCode(ChannelType type)
{
    return TextOr(FindChannel(type), &ChannelTexts::code);
}

System::String* ChannelTypes::GetDesc(ChannelType type)
{
    return TextOr(FindChannel(type), &ChannelTexts::desc);
}

System::String* ChannelTypes::GetPostfix(ChannelType type)
{
    return TextOr(FindChannel(type), &ChannelTexts::postfix);
}

bool ChannelTypes::UsesChannelSDK(ChannelType type)
{
    const int32_t value = static_cast<int32_t>(type);
    // Both ends count: 4 and 13 pass, 3 and 51 do not. This relies on the SDK channels being
    // numbered in one run, so adding one outside 4 to 13 means changing this condition too.
    return value >= static_cast<int32_t>(ChannelType::CHANNEL_BELMA_IOS) &&
           value <= static_cast<int32_t>(ChannelType::CHANNEL_JUNIPER_IOS);
}

AuthController* ChannelTypes::AddAuthController(ChannelType type, LudraEngine::GameObject* go)
{
    // Tested before the choice, so a null object is refused alike on both paths.
    if (go == nullptr)
        Kelto::Raise<System::ArgumentNullException>("go");
    if (UsesChannelSDK(type))
        return go->AddComponent<VaskSDKAuthController>();
    // Channels 1 to 3 and those from 51 up arrive here, as does a number with no enumerator.
    if (developerController == nullptr)
        Kelto::Raise<System::NotSupportedException>("This build logs in through a channel's account SDK only");
    return developerController(go);
}

// Null is a constant initialiser, so it is in place before dynamic initialisation and cannot
// overwrite a controller installed during it.
ChannelTypes::DeveloperController ChannelTypes::developerController = nullptr;

// The members by name: the stored entry's key names this build's channel.
KELTO_DEFINE_ENUM_MEMBERS(ChannelType, ::Kelto::kGameAssembly, "vask.zuv.login", "ChannelType",
                          Kelto::Member("CHANNEL_VASK", ChannelType::CHANNEL_VASK),
                          Kelto::Member("CHANNEL_INTERNAL", ChannelType::CHANNEL_INTERNAL),
                          Kelto::Member("CHANNEL_ORVEN_IOS", ChannelType::CHANNEL_ORVEN_IOS),
                          Kelto::Member("CHANNEL_BELMA_IOS", ChannelType::CHANNEL_BELMA_IOS),
                          Kelto::Member("CHANNEL_CASTRO_IOS", ChannelType::CHANNEL_CASTRO_IOS),
                          Kelto::Member("CHANNEL_DUNE_IOS", ChannelType::CHANNEL_DUNE_IOS),
                          Kelto::Member("CHANNEL_ESKER_IOS", ChannelType::CHANNEL_ESKER_IOS),
                          Kelto::Member("CHANNEL_FALLOW_IOS", ChannelType::CHANNEL_FALLOW_IOS),
                          Kelto::Member("CHANNEL_GARNET_IOS", ChannelType::CHANNEL_GARNET_IOS),
                          Kelto::Member("CHANNEL_HALCYON_IOS", ChannelType::CHANNEL_HALCYON_IOS),
                          Kelto::Member("CHANNEL_TARNWEL_IOS", ChannelType::CHANNEL_TARNWEL_IOS),
                          Kelto::Member("CHANNEL_IVORY_IOS", ChannelType::CHANNEL_IVORY_IOS),
                          Kelto::Member("CHANNEL_JUNIPER_IOS", ChannelType::CHANNEL_JUNIPER_IOS),
                          Kelto::Member("CHANNEL_KESTREL_ANDROID", ChannelType::CHANNEL_KESTREL_ANDROID),
                          Kelto::Member("CHANNEL_LUMEN_ANDROID", ChannelType::CHANNEL_LUMEN_ANDROID),
                          Kelto::Member("CHANNEL_MARLOW_ANDROID", ChannelType::CHANNEL_MARLOW_ANDROID),
                          Kelto::Member("CHANNEL_LUMEN_ANDROID_2", ChannelType::CHANNEL_LUMEN_ANDROID_2))
}  // namespace vask::zuv::login
KELTO_DEFINE(vask::zuv::login::ChannelTypes)
