/*
 * Carries calls from the scripts to the account bridge's C functions, and the native side's words
 * back to the kernel's events. The facade's members go through Ask, AskText or Tell, or straight
 * through Function where arguments are passed. The slot is looked up in the installed table at
 * each call, so a newly installed table takes effect at once. In the other direction OnCallback
 * finds the event of a word in a map and triggers it.
 */
#include "vask/zuv/login/VaskSDK.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "vask/zuv/Logging.h"
#include "vask/zuv/login/VaskBridge.h"

namespace vask::zuv::login
{
namespace
{
// Asked for at each use and not kept, so no logger is held here across a LogContext::Reset.
Kelto::Ref<vask::zuv::InnerLogger> SDKLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("VaskSDK"));
}

void NotInstalled(const char* name)
{
    std::string line = "Account bridge function not installed: ";
    line.append(name);
    SDKLog()->Warn(Kelto::Str(line), nullptr);
}

// The function, or null after a log line naming it.
template <class F>
F Function(F VaskBridgeFunctions::*slot, const char* name)
{
    F f = VaskBridge().*slot;
    if (f == nullptr)
        NotInstalled(name);
    return f;
}

// A script text as a C text for the length of one call.
std::string CText(System::String* text)
{
    // Null becomes an empty text, so a bridge function is never passed a null pointer from here.
    return text != nullptr ? text->ToUTF8() : std::string();
}

// A C text the bridge gave, read and freed: up to the bound, cut at the
// start of a character, invalid bytes read as U+FFFD.
System::String* TakeText(char* text)
{
    if (text == nullptr)
        return nullptr;
    // Looks one byte past the bound, which tells a text of exactly 4096 bytes, kept whole, from a
    // longer one.
    size_t length = strnlen(text, VaskSDK::MAX_TEXT_BYTES + 1);
    if (length > static_cast<size_t>(VaskSDK::MAX_TEXT_BYTES))
    {
        length = VaskSDK::MAX_TEXT_BYTES;
        // text[length] is the first byte left out. While it is a continuation byte the cut lies
        // inside a character, so it moves back. With a three-byte character at 4095 to 4097, byte
        // 4096 is a continuation and 4095 is not, so length ends at 4095 and the whole character
        // is dropped.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    // Must come before the free, as the view points into the bridge's buffer.
    System::String* result = System::String::FromUTF8(std::string_view(text, length));
    std::free(text);
    return result;
}

bool Ask(bool (*VaskBridgeFunctions::*slot)(), const char* name)
{
    auto f = Function(slot, name);
    // A missing function reads the same as a plain "no" from the SDK.
    return f != nullptr && f();
}

System::String* AskText(char* (*VaskBridgeFunctions::*slot)(), const char* name)
{
    auto f = Function(slot, name);
    return f != nullptr ? TakeText(f()) : nullptr;
}

void Tell(void (*VaskBridgeFunctions::*slot)(), const char* name)
{
    if (auto f = Function(slot, name))
        f();
}
}  // namespace

bool VaskSDK::get_Inited()
{
    return Ask(&VaskBridgeFunctions::_isInited, "_isInited");
}

bool VaskSDK::get_Logined()
{
    return Ask(&VaskBridgeFunctions::_isLogined, "_isLogined");
}

System::String* VaskSDK::get_UserID()
{
    return AskText(&VaskBridgeFunctions::_getUserID, "_getUserID");
}

System::String* VaskSDK::get_SessionID()
{
    return AskText(&VaskBridgeFunctions::_getSessionID, "_getSessionID");
}

System::String* VaskSDK::get_Account()
{
    return AskText(&VaskBridgeFunctions::_getAccount, "_getAccount");
}

bool VaskSDK::get_DramaAndGuideEnable()
{
    return Ask(&VaskBridgeFunctions::_isDramaAndGuideEnable, "_isDramaAndGuideEnable");
}

void VaskSDK::Init()
{
    if (auto f = Function(&VaskBridgeFunctions::_init, "_init"))
        f(HUB_NAME, MESSAGE_NAME);
}

void VaskSDK::Login()
{
    Tell(&VaskBridgeFunctions::_login, "_login");
}

void VaskSDK::_logout()
{
    Tell(&VaskBridgeFunctions::_logout, "_logout");
}

void VaskSDK::OnGetPFTokenSucceed()
{
    Tell(&VaskBridgeFunctions::_onGetPFTokenSucceed, "_onGetPFTokenSucceed");
}

void VaskSDK::OnGetGamesTokenSucceed(System::String* serverID, System::String* serverName)
{
    // The converted texts are temporaries that live until the call returns; a bridge function that
    // needs one later has to copy it.
    if (auto f = Function(&VaskBridgeFunctions::_onGetGamesTokenSucceed, "_onGetGamesTokenSucceed"))
        f(CText(serverID).c_str(), CText(serverName).c_str());
}

void VaskSDK::OnEnterGameSucceed(System::String* playerID)
{
    if (auto f = Function(&VaskBridgeFunctions::_onEnterGameSucceed, "_onEnterGameSucceed"))
        f(CText(playerID).c_str());
}

void VaskSDK::ShowToolBar()
{
    Tell(&VaskBridgeFunctions::_showToolBar, "_showToolBar");
}

void VaskSDK::HideToolBar()
{
    Tell(&VaskBridgeFunctions::_hideToolBar, "_hideToolBar");
}

VaskSDKCallbackHub::WordMap* VaskSDKCallbackHub::Words()
{
    if (wordMap == nullptr)
    {
        auto* map = Kelto::New<WordMap>();
        VaskSDKEvents* events = VaskSDKEvents::get_Instance();
        map->set_Item(Kelto::Str(VaskSDK::INIT_SUCCEED), events->onInitSuccess);
        map->set_Item(Kelto::Str(VaskSDK::LOGIN_SUCCEED), events->onLoginSuccess);
        map->set_Item(Kelto::Str(VaskSDK::LOGOUT_SUCCEED), events->onLogoutSucceed);
        // Stored only once the three words are in, so a later call never finds a partly filled
        // map.
        wordMap = map;
    }
    return wordMap;
}

void VaskSDKCallbackHub::OnCallback(System::String* data)
{
    SDKLog()->Info(Kelto::Str("Account bridge word: " + (data != nullptr ? data->ToUTF8() : std::string("<null>"))),
                   nullptr);
    if (data == nullptr)
        return;
    StringEvent* event = nullptr;
    if (!Words()->TryGetValue(data, event))
        return;
    event->Trigger(this, nullptr);
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::VaskSDK)
KELTO_DEFINE(vask::zuv::login::VaskSDKCallbackHub)
