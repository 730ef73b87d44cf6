// Feeds the game server's byte stream to the frame decoder as the receive
// thread would: the first byte sets the size of the chunks the rest is cut
// into, so frames split inside their head, at its end and inside the body.
// Corpus: Tests/fuzz/frame.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoExTags.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/basal/netx/NetHandler.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

using namespace vask::zuv::basal;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    vask::core::RawProtoExIDs::Touch();
    vask::core::MessageMapping::RegistType<ZuvRequest>();
    vask::core::MessageMapping::RegistType<ZuvResponse>();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        vask::core::MessageMapping::RegistType(k);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const size_t run = size_t(data[0]) + 1;
    auto* decoder = Kelto::New<ZuvDecoder>();
    for (size_t at = 1; at < size; at += run)
    {
        const size_t n = std::min(run, size - at);
        auto* chunk = Kelto::New<netx::ReceivedBytes>();
        chunk->array = vask::core::ByteArray::New(int32_t(n));
        std::memcpy(chunk->array->Elements(), data + at, n);
        chunk->offset = 0;
        chunk->count = int32_t(n);
        System::Object* message = chunk;
        bool error = false;
        try
        {
            decoder->OnMessage(nullptr, netx::NetStreamType::IN, message, error);
        }
        catch (const Kelto::ScriptThrow&)
        {
            // A body that doesn't decode ends the connection; the fuzzer
            // looks for crashes and overruns, not for refusals.
            error = true;
        }
        if (error)
            break;
    }
    return 0;
}
