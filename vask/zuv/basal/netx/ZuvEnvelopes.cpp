#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Security/Cryptography/MD5.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "vask/zuv/ZuvClock.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

namespace vask::zuv::basal
{
int16_t ZuvRequest::RANDOM_KEYS[ZuvRequest::RANDOM_KEY_COUNT] = {};
int32_t ZuvRequest::LAST_ID = 11;

void ZuvRequest::Ctor()
{
    handlerID = -1;
    paramList = Kelto::New<System::Collections::Generic::List<System::Object*>>();
}

void ZuvRequest::Ctor(System::Object* creater, ResponseCallback* onResponse, bool credential, int32_t requestPriority)
{
    Ctor(creater, onResponse, credential, requestPriority, LAST_ID++);
}

void ZuvRequest::Ctor(System::Object* creater, ResponseCallback* onResponse, bool credential, int32_t requestPriority,
                      int32_t requestID)
{
    Ctor();
    id = requestID;
    checkKeyCreater = creater;
    callback = onResponse;
    needCredential = credential;
    priority = requestPriority;
    createLocalTime = vask::zuv::ZuvClock::GetLocalTime();
    UpdateTime();
}

void ZuvRequest::UpdateTime()
{
    time = vask::zuv::ZuvClock::GetServerTime();
    localTime = vask::zuv::ZuvClock::GetLocalTime();
}

void ZuvRequest::ConfigureRandomKeys(System::String* text)
{
    if (text == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: text");
    std::string all = text->ToUTF8();
    int16_t keys[RANDOM_KEY_COUNT];
    int32_t n = 0;
    size_t from = 0;
    for (;;)
    {
        size_t comma = all.find(',', from);
        std::string item = all.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        size_t a = item.find_first_not_of(" \t\r\n");
        size_t b = item.find_last_not_of(" \t\r\n");
        item = a == std::string::npos ? std::string() : item.substr(a, b - a + 1);
        char* end = nullptr;
        long value = item.empty() ? 0 : std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != 0 || value < INT16_MIN || value > INT16_MAX || n == RANDOM_KEY_COUNT)
            Kelto::Raise<System::FormatException>("The random keys must be 100 integers of 16 bits separated by commas.");
        keys[n++] = static_cast<int16_t>(value);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (n != RANDOM_KEY_COUNT)
        Kelto::Raise<System::FormatException>("The random keys must be 100 integers of 16 bits separated by commas.");
    std::copy(keys, keys + RANDOM_KEY_COUNT, RANDOM_KEYS);
}

int16_t ZuvRequest::get_RandomKey() const
{
    int32_t index = id % RANDOM_KEY_COUNT;
    return RANDOM_KEYS[index < 0 ? index + RANDOM_KEY_COUNT : index];
}

void ZuvRequest::Dispose()
{
    checkKeyCreater = nullptr;
    callback = nullptr;
}

void DefaultCheckKeyCreater::Ctor()
{
    recipe = Kelto::Str(DEFAULT_RECIPE);
    pKey = Kelto::Str("");
    openID = Kelto::Str("");
    openKey = Kelto::Str("");
}

void DefaultCheckKeyCreater::Configure(Properties* settings)
{
    recipe = settings->GetText(Kelto::Str("CHECK_KEY_RECIPE"), Kelto::Str(DEFAULT_RECIPE));
    pKey = settings->GetText(Kelto::Str("P_KEY"), Kelto::Str(""));
    if (settings->HasKey(Kelto::Str("RANDOM_KEYS")))
        ZuvRequest::ConfigureRandomKeys(settings->GetText(Kelto::Str("RANDOM_KEYS"), nullptr));
}

namespace
{
std::string TextOf(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string();
}

template <class V>
bool BoxedText(System::Object* p, std::string& text)
{
    if (p->GetKeltoClass() != Kelto::ClassOf<V>())
        return false;
    V value = *Kelto::Unbox<V>(p);
    if constexpr (std::is_same_v<V, bool>)
        text = value ? "True" : "False";
    else if constexpr (std::is_floating_point_v<V>)
    {
        char buffer[40];
        std::snprintf(buffer, sizeof(buffer), "%.17g", static_cast<double>(value));
        text = buffer;
    }
    else
        text = std::to_string(value);
    return true;
}

// A parameter's text: numbers and flags in their invariant form, texts as
// they are, anything else by the creater's object text or its own ToString.
std::string ParameterText(System::Object* p, DefaultCheckKeyCreater::ObjectText* objectText)
{
    std::string text;
    if (p == nullptr)
        return text;
    if (BoxedText<bool>(p, text) || BoxedText<int8_t>(p, text) || BoxedText<uint8_t>(p, text) ||
        BoxedText<int16_t>(p, text) || BoxedText<uint16_t>(p, text) || BoxedText<int32_t>(p, text) ||
        BoxedText<uint32_t>(p, text) || BoxedText<int64_t>(p, text) || BoxedText<uint64_t>(p, text) ||
        BoxedText<float>(p, text) || BoxedText<double>(p, text))
        return text;
    if (dynamic_cast<System::String*>(p) == nullptr && objectText != nullptr)
        return TextOf(objectText->Invoke(p));
    return TextOf(p->ToString());
}
}  // namespace

System::String* DefaultCheckKeyCreater::Create(ZuvRequest* request)
{
    std::string params;
    System::Collections::Generic::List<System::Object*>* list = request->get_ParamList();
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        if (i > 0)
            params += ",";
        params += ParameterText(list->get_Item(i), objectText);
    }
    const std::pair<const char*, std::string> values[] = {
        {"{OPEN_ID}", TextOf(openID)},
        {"{OPEN_KEY}", TextOf(openKey)},
        {"{HANDLER_ID}", std::to_string(request->get_HandlerID())},
        {"{TIME}", std::to_string(request->get_Time())},
        {"{RANDOM_KEY}", std::to_string(request->get_RandomKey())},
        {"{PARAMS}", params},
        {"{P_KEY}", TextOf(pKey)},
    };
    std::string form = TextOf(recipe);
    std::string text;
    for (size_t at = 0; at < form.size();)
    {
        bool replaced = false;
        for (const auto& [name, value] : values)
        {
            size_t length = std::char_traits<char>::length(name);
            if (form.compare(at, length, name) == 0)
            {
                text += value;
                at += length;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            text += form[at++];
    }
    auto* bytes = System::Text::Encoding::get_UTF8()->GetBytes(Kelto::Str(text));
    auto* digest = System::Security::Cryptography::MD5::Create()->ComputeHash(bytes);
    char hex[33];
    for (int32_t i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest->Elements()[i]);
    return Kelto::Str(std::string(hex, 32));
}

System::String* ZuvRequest::get_CheckKey()
{
    System::Object* o = checkKeyCreater;
    auto* creater = dynamic_cast<CheckKeyCreater*>(o);
    return creater != nullptr ? creater->Create(this) : static_cast<System::String*>(receivedCheckKey);
}

void ZuvResponse::Ctor()
{
    id = -1;
    handlerID = -1;
}

System::String* ZuvResponse::ToString()
{
    System::Object* b = body;
    System::String* bodyText = b != nullptr ? b->ToString() : nullptr;
    return Kelto::Str("ZuvResponse(ID=" + std::to_string(id) + ", HandlerID=" + std::to_string(handlerID) +
                      ", Result=" + std::to_string(result) + ", Body=" + (bodyText != nullptr ? bodyText->ToUTF8() : "null") + ")");
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::CheckKeyCreater)

KELTO_DEFINE(vask::zuv::basal::DefaultCheckKeyCreater)

KELTO_DEFINE(vask::zuv::basal::ZuvRequest)

KELTO_DEFINE(vask::zuv::basal::ZuvResponse)
