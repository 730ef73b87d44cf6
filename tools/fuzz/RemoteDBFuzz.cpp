// Feeds arbitrary bytes to the remote key-value store's fill: the bytes are
// decoded as the response envelope of its load, which the store's callback
// takes as the game server's answer. The load must finish either way
// (succeeded only for a successful answer with a pair list), every key the
// answer carried must read back as its last value (the empty text for none),
// and the keys the answer left out keep what the store held. A raise or a
// crash is a fault.
//
// Seeds: the scenario fixtures' replies to the store's load and writes
// (tools/fuzz/AlterationFuzz.cpp writes them).
//
// Caps: an input of at most 64 KiB (the decoder bounds each list by the
// bytes left); nothing nests past the pair list.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/core/ProtoExTags.h"
#include "vask/dto/DBPairDTO.h"
#include "vask/dto/DBPairListDTO.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace remotedbfuzz
{
using vask::zuv::basal::RemoteDBManager;
using vask::zuv::basal::RemoteDBType;
using vask::zuv::basal::SimpleCResult;
using vask::zuv::basal::ZuvResponse;

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    vask::core::RawProtoExIDs::Touch();
    vask::core::MessageMapping::RegistType<ZuvResponse>();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        vask::core::MessageMapping::RegistType(k);
}

void Fill(vask::core::ByteArray* bytes)
{
    System::Object* decoded = nullptr;
    try
    {
        vask::core::ProtoEx::Deserialize(bytes, 0, decoded);
    }
    catch (const Kelto::ScriptThrow&)
    {
        return;
    }
    auto* response = dynamic_cast<ZuvResponse*>(decoded);
    if (response == nullptr)
        return;
    // A store that holds the guide's value already, loading; the answer
    // reaches its callback as the server's would.
    auto* store = Kelto::New<RemoteDBManager>(static_cast<vask::zuv::server::ClientService*>(nullptr));
    store->DBMap->set_Item(static_cast<int32_t>(RemoteDBType::GUIDE), Kelto::Str("held"));
    auto* load = Kelto::New<SimpleCResult>(static_cast<System::Object*>(store));
    store->loadResult = load;
    store->RequestCallback(response);

    // Only a successful answer finishes the load: with a pair list, or with
    // no body at all (nothing stored). A failed one, or one with another
    // body, leaves it waiting.
    auto* answer = response->get_Succeed() ? response->GetDTO<dto::DBPairListDTO>() : nullptr;
    const bool finishes = response->get_Succeed() && (answer != nullptr || response->get_Body() == nullptr);
    if (finishes ? !load->get_IsFinished() || !load->get_IsSucceed() || store->loadResult != nullptr
                 : load->get_IsFinished() || store->loadResult != load)
        __builtin_trap();
    auto* pairs = answer != nullptr ? answer->get_pairList() : nullptr;
    // The last pair of a key wins.
    std::map<int32_t, std::string> sent;
    for (int32_t i = 0; pairs != nullptr && i < pairs->get_Count(); ++i)
        if (dto::DBPairDTO* pair = pairs->get_Item(i))
            sent[pair->get_key()] = pair->get_value() != nullptr ? pair->get_value()->ToUTF8() : std::string();
    for (const auto& [key, value] : sent)
    {
        System::String* shown = store->GetRemoteDB(static_cast<RemoteDBType>(key));
        if (shown == nullptr || !store->HasRemoteDB(static_cast<RemoteDBType>(key)) || shown->ToUTF8() != value)
            __builtin_trap();
    }
    if (sent.count(static_cast<int32_t>(RemoteDBType::GUIDE)) == 0 && store->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8() != "held")
        __builtin_trap();
}
}  // namespace remotedbfuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    remotedbfuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 16))
        return 0;
    auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(size));
    std::memcpy(bytes->Elements(), data, size);
    try
    {
        remotedbfuzz::Fill(bytes);
    }
    catch (const Kelto::ScriptThrow&)
    {
        __builtin_trap();
    }
    return 0;
}
