/*
 * Turns received byte chunks into lists of responses and outgoing requests into framed writes. The
 * decoder keeps one DataPackage between calls, because a frame may start in one chunk and end in a
 * later one. Each package fills its head, reads the body size from it, fills the body and is then
 * unpacked and replaced. The encoder goes the other way with a head and a body buffer that it
 * reuses for each request, so calls on one encoder must not overlap. Both report a broken stream
 * or a failed write through error, apart from the return value, which only says whether the chain
 * goes on.
 */
#include "vask/zuv/basal/netx/ZuvCodec.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "LudraEngine/RoadWork.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/ProtoEx.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/Logging.h"

namespace vask::zuv::basal
{
using vask::core::ByteArray;

ByteArray* ZuvNetValues::DP_HEARD_SIGN()
{
    // A new array on each call, so a caller that writes to it changes no other caller's copy.
    ByteArray* sign = ByteArray::New(4);
    std::memcpy(sign->Elements(), "vask", 4);
    return sign;
}

void DataPackage::Ctor()
{
    // The body buffer has to wait until the head has named its size.
    headBuffer = ByteArray::New(ZuvNetValues::HEAD_LENGTH);
    state = static_cast<int32_t>(FillState::NONE);
}

int32_t DataPackage::Fill(ByteArray* bytes, int32_t offset, int32_t count)
{
    // count is the end index in the array, not a length, so an offset that has reached it leaves
    // nothing to take.
    if (offset >= count)
        return 0;
    int32_t h = 0;
    if (state == static_cast<int32_t>(FillState::NONE))
    {
        // A head may arrive in pieces: after 5 bytes, 4 are missing, and the next call takes at
        // most those 4.
        int32_t missing = ZuvNetValues::HEAD_LENGTH - headIndex;
        h = count - offset < missing ? count - offset : missing;
        std::memcpy(headBuffer->Elements() + headIndex, bytes->Elements() + offset, static_cast<size_t>(h));
        headIndex += h;
        if (headIndex < ZuvNetValues::HEAD_LENGTH)
            return h;
        ProcessHead();
        if (IsBadSize())
            return h;  // stays NONE with a full head: the decoder drops the stream
        // Sized exactly to the body, so bodyIndex reaching bodySize means that the buffer is full.
        bodyBuffer = ByteArray::New(bodySize);
        // An empty body completes with its head; nothing else would ever complete it.
        state = static_cast<int32_t>(bodySize == 0 ? FillState::BODY_OK : FillState::HEAD_OK);
    }
    // Stays 0 when the chunk ends with the head, or when the frame was complete before this call.
    int32_t b = 0;
    if (h < count - offset && state == static_cast<int32_t>(FillState::HEAD_OK))
    {
        int32_t missing = bodySize - bodyIndex;
        b = count - offset - h < missing ? count - offset - h : missing;
        std::memcpy(bodyBuffer->Elements() + bodyIndex, bytes->Elements() + offset + h, static_cast<size_t>(b));
        bodyIndex += b;
        if (bodyIndex == bodySize)
            state = static_cast<int32_t>(FillState::BODY_OK);
    }
    return h + b;
}

void DataPackage::ProcessHead()
{
    const uint8_t* head = headBuffer->Elements();
    char text[12];
    // Four hex pairs, three dashes and the closing zero fill the 12 characters exactly.
    std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X", head[0], head[1], head[2], head[3]);
    sign = Kelto::Str(text);
    option = head[4];
    // Each byte is widened before its shift, so a high first byte does not overflow a signed int.
    // The bytes 00 00 01 02 give 258; FF FF FF FF becomes -1 in bodySize and is refused by
    // IsBadSize.
    uint32_t size = (uint32_t{head[5]} << 24) | (uint32_t{head[6]} << 16) | (uint32_t{head[7]} << 8) | uint32_t{head[8]};
    bodySize = static_cast<int32_t>(size);
}

bool DataPackage::IsBadSize() const
{
    return headIndex == ZuvNetValues::HEAD_LENGTH && (bodySize < 0 || bodySize > ZuvNetValues::MAX_BODY_SIZE);
}

void DataPackage::Dispose()
{
    // State and indexes keep their values, so a disposed package cannot take another frame.
    sign = nullptr;
    headBuffer = nullptr;
    bodyBuffer = nullptr;
}

namespace
{
vask::zuv::InnerLogger* CodecLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("ZuvCodec")).Get();
}
}  // namespace

void ZuvDecoder::Ctor()
{
    log = CodecLog();
}

bool ZuvDecoder::OnMessage(netx::NetClient* client, netx::NetStreamType, System::Object*& message, bool& error)
{
    auto* chunk = dynamic_cast<netx::ReceivedBytes*>(message);
    if (chunk == nullptr)
        return false;
    LudraEngine::RoadWorkSpan decode(LudraEngine::RoadWork::Decode);
    Kelto::Ref<System::Collections::Generic::List<System::Object*>> responses;
    ByteArray* bytes = chunk->array;
    // An absolute index, as Fill expects: offset 4 and count 10 end at 14.
    int32_t end = chunk->offset + chunk->count;
    int32_t offset = chunk->offset;
    while (offset < end)
    {
        if (currPackage == nullptr)
            currPackage = Kelto::New<DataPackage>();
        DataPackage* package = currPackage;
        offset += package->Fill(bytes, offset, end);
        // Checked before IsFillOK: such a package never becomes complete. Responses already
        // gathered from this chunk are dropped with it, as message is not replaced.
        if (package->IsBadSize())
        {
            if (client != nullptr)
                client->NoteReceiveFault(Kelto::Str("a frame whose head names a body of " +
                                                    std::to_string(package->bodySize) + " bytes (at most " +
                                                    std::to_string(ZuvNetValues::MAX_BODY_SIZE) + ")"));
            package->Dispose();
            currPackage = nullptr;
            error = true;
            return false;
        }
        // An incomplete frame has taken all the bytes there were, so the loop ends here and
        // currPackage carries the frame over to the next chunk.
        if (!package->IsFillOK())
            continue;
        // The clock is read only for a debug log: this runs for every frame.
        const bool timed = log->get_DebugEnabled();
        const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        Kelto::Ref<ZuvResponse> response = Kelto::New<ZuvResponse>();
        package->Unpack<ZuvResponse>(response);
        if (timed)
        {
            std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            log->Debug(Kelto::Str("Decoded the answer to operation " + std::to_string(response->get_HandlerID()) +
                                  " in " + std::to_string(took.count()) + " ms"),
                       nullptr);
        }
        // Made only for the first complete frame, so a null list means that the chunk completed
        // none.
        if (responses == nullptr)
            responses = Kelto::New<System::Collections::Generic::List<System::Object*>>();
        responses->Add(response.Get());
        package->Dispose();
        // A finished package takes 0 bytes, so keeping it would stop offset from advancing.
        currPackage = nullptr;
    }
    if (responses == nullptr)
        return false;
    message = responses.Get();
    return true;
}

void ZuvDecoder::Reset()
{
    // Otherwise the first bytes of the new connection would be taken as the rest of the old frame.
    if (currPackage != nullptr)
        static_cast<DataPackage*>(currPackage)->Dispose();
    currPackage = nullptr;
}

void ZuvEncoder::Ctor()
{
    headData = ByteArray::New(ZuvNetValues::HEAD_LENGTH);
    // The first five bytes are the same for each request; only the four size bytes change later.
    std::memcpy(headData->Elements(), "vask", 4);
    headData->Elements()[4] = ZuvNetValues::DP_HEARD_OPTION;
    buffer = ByteArray::New(BUFFER_SIZE);
    log = CodecLog();
}

bool ZuvEncoder::OnMessage(netx::NetClient* client, netx::NetStreamType, System::Object*& message, bool& error)
{
    auto* request = dynamic_cast<ZuvRequest*>(message);
    if (request == nullptr)
        return false;
    message = nullptr;
    Kelto::Ref<vask::core::BytesList> list = Kelto::New<vask::core::BytesList>();
    // The head joins the list before the body size is known, so UpdateBodySize has to run before
    // WriteBytes.
    list->Add(headData, 0, ZuvNetValues::HEAD_LENGTH);
    vask::core::BytesList* data = list;
    int32_t size = vask::core::ProtoEx::Serialize<ZuvRequest>(request, buffer, 0, data);
    UpdateBodySize(size);
    System::Net::Sockets::SocketError code = System::Net::Sockets::SocketError::Success;
    error = !client->WriteBytes(list, code);
    if (!error && log->get_DebugEnabled())
        log->Debug(Kelto::Str("Sent operation " + std::to_string(request->get_HandlerID()) + ", request " +
                              std::to_string(request->get_ID()) + ", " +
                              std::to_string(list->get_ByteCount()) + " bytes"),
                   nullptr);
    // False after a good write too: the request ends here, and only error tells of a failure.
    return false;
}

void ZuvEncoder::UpdateBodySize(int32_t size)
{
    // The reverse of ProcessHead: 258 is written as 00 00 01 02.
    uint8_t* head = headData->Elements();
    auto value = static_cast<uint32_t>(size);
    head[5] = static_cast<uint8_t>(value >> 24);
    head[6] = static_cast<uint8_t>(value >> 16);
    head[7] = static_cast<uint8_t>(value >> 8);
    head[8] = static_cast<uint8_t>(value);
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::DataPackage)
KELTO_DEFINE(vask::zuv::basal::ZuvDecoder)
KELTO_DEFINE(vask::zuv::basal::ZuvEncoder)
