#include "vask/zuv/login/AccessService.h"

#include <string>
#include <type_traits>

#include "LudraEngine/Screen.h"
#include "LudraEngine/WWW.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/ZuvLoginLiterals.h"

namespace vask::zuv::login
{
using namespace vask::zuv::main;

namespace
{
Kelto::Ref<vask::zuv::InnerLogger> AccessLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("AccessService"));
}

void Warn(const std::string& line)
{
    AccessLog()->Warn(Kelto::Str(line), nullptr);
}

System::String* Decimal(int32_t value)
{
    return Kelto::Str(std::to_string(value));
}

System::String* Escaped(System::String* text)
{
    if (text == nullptr || text->get_Length() == 0)
        return System::String::Empty();
    return LudraEngine::WWW::EscapeURL(text);
}

// The last separator splits a form address into the address and the body.
int32_t LastSeparator(System::String* url)
{
    const std::u16string_view chars = url->View();
    const std::string separator = LudraLiterals::kAccessFormSeparator;
    const std::u16string wide(separator.begin(), separator.end());
    const size_t at = chars.rfind(wide);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

LudraEngine::WWW::HeaderDictionary* Header(const char* value)
{
    auto* headers = Kelto::New<LudraEngine::WWW::HeaderDictionary>();
    headers->set_Item(Kelto::Str(LudraLiterals::kAccessHeaderName), Kelto::Str(value));
    return headers;
}

}  // namespace

System::String* AccessService::Format(const char* format, std::initializer_list<System::String*> args)
{
    std::string out;
    const std::string host = Zuv::AccessServerHost != nullptr ? Zuv::AccessServerHost->ToUTF8() : std::string();
    const std::string name = Zuv::AccessServerName != nullptr ? Zuv::AccessServerName->ToUTF8() : std::string();
    for (const char* p = format; *p != '\0'; ++p)
    {
        if (*p != '{')
        {
            out += *p;
            continue;
        }
        const size_t index = static_cast<size_t>(p[1] - '0');
        p += 2;  // the digit, then '}' (the formats are ours: one digit each)
        if (index == 0)
            out += host;
        else if (index == 1)
            out += name;
        else if (index - 2 < args.size())
            out += Escaped(args.begin()[index - 2])->ToUTF8();
    }
    return Kelto::Str(out);
}

System::String* AccessService::VaskSDKAuthURL(ChannelType ct, System::String* sid, System::String* uid)
{
    return Format(URL_VaskSDKAuth, {ChannelTypes::GetCode(ct), sid, uid});
}

System::String* AccessService::GetEntryURL(System::String* pfToken, System::String* pf, int32_t entryID)
{
    return Format(URL_GetEntry, {pf, Decimal(entryID), pfToken});
}

System::String* AccessService::GetLastEntryURL(System::String* pfToken, System::String* pf)
{
    return Format(URL_GetLastEntry, {pf, pfToken});
}

System::String* AccessService::GetAllEntriesURL(System::String* pfToken, System::String* pf)
{
    return Format(URL_GetAllEntries, {pf, pfToken});
}

System::String* AccessService::GamesAuthURL(int32_t entryID, System::String* pfToken)
{
    return Format(URL_GamesAuth, {Decimal(entryID), pfToken, LudraEngine::SystemInfo::get_deviceModel(),
                                  LudraEngine::SystemInfo::get_deviceUniqueIdentifier()});
}

PFTokenResult* AccessService::VaskSDKAuth(ChannelType ct, System::String* sid, System::String* uid)
{
    auto* result = Kelto::New<PFTokenResult>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoPostFrom(VaskSDKAuthURL(ct, sid, uid), result)));
    return result;
}

EntriesResult* AccessService::GetEntry(System::String* pfToken, System::String* pf, int32_t entryID)
{
    auto* result = Kelto::New<EntriesResult>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoGet(GetEntryURL(pfToken, pf, entryID), result)));
    return result;
}

EntriesResult* AccessService::GetLastEntry(System::String* pfToken, System::String* pf)
{
    auto* result = Kelto::New<EntriesResult>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoGet(GetLastEntryURL(pfToken, pf), result)));
    return result;
}

EntriesResult* AccessService::GetAllEntries(System::String* pfToken, System::String* pf)
{
    auto* result = Kelto::New<EntriesResult>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoGet(GetAllEntriesURL(pfToken, pf), result)));
    return result;
}

GamesTokenResult* AccessService::GamesAuth(int32_t entryID, System::String* pfToken)
{
    auto* result = Kelto::New<GamesTokenResult>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoPostFrom(GamesAuthURL(entryID, pfToken), result)));
    return result;
}

template <class T>
Kelto::Enumerator AccessService::DoGet(System::String* url, basal::SimpleCResultOf<WebResult<T>*>* result)
{
    Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(url);
    co_yield www.Get();
    Complete<T>(www, url, result);
}

template <class T>
Kelto::Enumerator AccessService::DoPostFrom(System::String* url, basal::SimpleCResultOf<WebResult<T>*>* result)
{
    const int32_t i = LastSeparator(url);
    if (i < 0)
    {
        Warn("A form request's address has no separator");
        result->SetError();
        co_return;
    }
    const int32_t skip = static_cast<int32_t>(std::char_traits<char>::length(LudraLiterals::kAccessFormSeparator));
    System::String* param = url->Substring(i + skip);
    Kelto::Array<uint8_t>* bs = System::Text::Encoding::get_UTF8()->GetBytes(param);
    LudraEngine::WWW::HeaderDictionary* headers = Header(LudraLiterals::kAccessFormHeaderValue);
    Kelto::Ref<LudraEngine::WWW> www = Kelto::New<LudraEngine::WWW>(url->Substring(0, i), bs, headers);
    co_yield www.Get();
    Complete<T>(www, url->Substring(0, i), result);
}

template <class T>
Kelto::Enumerator AccessService::DoPostJSON(System::String* url, System::String* json,
                                            basal::SimpleCResultOf<WebResult<T>*>* result)
{
    Kelto::Array<uint8_t>* bs = System::Text::Encoding::get_UTF8()->GetBytes(json);
    Kelto::Ref<LudraEngine::WWW> www =
        Kelto::New<LudraEngine::WWW>(url, bs, Header(LudraLiterals::kAccessJsonHeaderValue));
    co_yield www.Get();
    Complete<T>(www, url, result);
}

template <class T>
void AccessService::Complete(LudraEngine::WWW* www, System::String* url, basal::SimpleCResultOf<WebResult<T>*>* result)
{
    // The operation by its address without the query, which carries the tokens.
    std::string operation = url != nullptr ? url->ToUTF8() : std::string();
    operation = operation.substr(0, operation.find('?'));
    System::String* error = www->get_error();
    if (error != nullptr)
    {
        Warn("Access request " + operation + " failed: " + error->ToUTF8());
        www->Dispose();
        result->SetError();
        return;
    }
    System::String* text = www->get_text();
    www->Dispose();
    WebResult<T>* webResult = ReadWebResult<T>(text);
    if (webResult == nullptr)
    {
        Warn("Access reply to " + operation + " unreadable");
        result->SetError();
        return;
    }
    result->SetResult(webResult);
    result->SetSucceed();
}

template Kelto::Enumerator AccessService::DoPostJSON<PFTokenDTO*>(System::String*, System::String*, PFTokenResult*);
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::AccessService)
