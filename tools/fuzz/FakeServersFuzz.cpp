// Feeds what reaches the fake servers from outside to their readers: the
// first byte picks the reader, the rest is its input. 0: a scenario file
// (its message texts, parameters and hex bodies included), 1: an HTTP
// request's head, 2: a request envelope as the game fake decodes it, 3: a
// message text alone, 4: a request target's query or a form body, as the
// access and channel fakes read them. Corpus: Tests/fuzz/fakeservers.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "tools/fakeservers/FakeServers/MessageText.h"
#include "tools/fakeservers/FakeServers/Scenario.h"
#include "tools/fakeservers/HttpServer/HttpServer.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/ProtoEx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    fakeservers::RegisterMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20) + 2)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5)
    {
        case 0:
        {
            fakeservers::Scenario scenario;
            std::string error;
            // Secrets files are looked for in a folder that has none.
            if (!fakeservers::ReadScenario(text, "fuzz.txt", "/nonexistent", scenario, error) && error.empty())
                __builtin_trap();
            break;
        }
        case 1:
        {
            fakehttp::Request request;
            size_t length = 0;
            fakehttp::ParseRequestHead(text, request, length);
            break;
        }
        case 2:
            try
            {
                fakeservers::DecodeRequest(std::vector<uint8_t>(data + 1, data + size));
            }
            catch (const Kelto::ScriptThrow&)
            {
            }
            break;
        case 3:
        {
            size_t at = 0;
            fakeservers::TextError error;
            Kelto::Ref<System::Object> message = fakeservers::ReadMessageText(text, at, error);
            if (message == nullptr && error.message.empty())
                __builtin_trap();
            // What the text built must be a message the codec can write and
            // read back, as a scenario's reply is.
            if (message != nullptr)
            {
                const std::vector<uint8_t> bytes = fakeservers::MessageBytes(message.Get());
                auto* body = vask::core::ByteArray::New(static_cast<int32_t>(bytes.size()));
                std::copy(bytes.begin(), bytes.end(), body->Elements());
                System::Object* decoded = nullptr;
                vask::core::ProtoEx::Deserialize(body, 0, decoded);
            }
            Kelto::TracedVector<System::Object*> values;
            fakeservers::ReadParameterText(text, values, error);
            break;
        }
        case 4:
        {
            std::map<std::string, std::string> form, query;
            fakehttp::ParseQuery(fakehttp::QueryOf(text), query, false);
            fakehttp::ParseQuery(text, form, true);
            for (const auto& [key, value] : form)
                if (fakehttp::JsonText(key).size() < key.size() + 2 || fakehttp::JsonText(value).size() < value.size() + 2)
                    __builtin_trap();
            break;
        }
    }
    return 0;
}
