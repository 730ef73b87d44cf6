// Feeds mutated bodies of every message class of the catalogue to the
// decoder. The first two bytes choose the class (the first byte's upper seven
// bits and the second byte: an index in registration order, modulo 145), the
// rest is the body that follows the class's tag and a length; an odd first
// byte decodes the rest as it stands instead, which may be a reply in its
// response envelope as the game reads it (the envelope has no codec of its
// own: the interpreter reads it and the reply's class's codec the reply, as
// in the game). Each input is decoded by the classes' generated codecs and by
// the interpreter alone: both must raise an exception of the same class, or
// take the same bytes into objects that the interpreter writes alike. What
// decodes is encoded again and decoded once more.
//
// An input may hold several such records with the eight bytes of kSeparator
// between them (an input without them is one record, as it always was). A
// decode stops at its first refusal, so each refusal path of the generated
// decoders takes bytes of its own; one record a file made the corpus some
// two thousand files, and tools/fuzz/pack-corpus joins them into a few.
// Every record is handled alone, from the state the process starts each
// input in. Corpus: Tests/fuzz/dto (seeds written by
// DTOMessagesTest.DISABLED_WriteFuzzSeeds).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

using namespace vask::core;

namespace
{
// Between records. No input of the corpus before packing held these bytes,
// and no proper prefix of them is also a suffix, so that the records a pack
// joins come apart where they were joined (tools/fuzz/pack-corpus).
constexpr uint8_t kSeparator[] = {0x9C, 0x3E, 0x7A, 0x0B, 0xD4, 0xF1, 0x62, 0x5E};

// The tag of each class at top level: an empty object's bytes less its length.
std::vector<std::vector<uint8_t>> g_Heads;

std::vector<uint8_t> Head(Kelto::ScriptClass* k)
{
    BytesList* data = nullptr;
    ProtoEx::Serialize(MessageMapping::GetInfo(k)->creater->Create(), ByteArray::New(1 << 16), 0, data);
    ByteArray* a = data->ToByteArray();
    ProtoExTag* tag = nullptr;
    int32_t n = ProtoExHelper::ReadExTag(a, 0, tag);
    return std::vector<uint8_t>(a->Elements(), a->Elements() + n);
}
// The interpreter's bytes of a decoded message, or its exception's class.
std::vector<uint8_t> Interpreted(System::Object* message)
{
    try
    {
        BytesList* data = nullptr;
        ProtoEx::SerializeInterpreted(message, ByteArray::New(1 << 18), 0, data);
        ByteArray* a = data->ToByteArray();
        return std::vector<uint8_t>(a->Elements(), a->Elements() + a->m_Length);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        const std::string name = e.Get()->GetKeltoClass()->name.c_str();
        return std::vector<uint8_t>(name.begin(), name.end());
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RawProtoExIDs::Touch();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        MessageMapping::RegistType(k);
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        g_Heads.push_back(Head(k));
    // Not among the heads, so that the first bytes choose the classes they did.
    MessageMapping::RegistType<vask::zuv::basal::ZuvResponse>();
    return 0;
}

namespace
{
// One record, as a whole input was before records were packed.
void DecodeRecord(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 1 << 16)
        return;
    ByteArray* input = nullptr;
    if (data[0] & 1)
    {
        input = ByteArray::New(int32_t(size - 2));
        std::memcpy(input->Elements(), data + 2, size - 2);
    }
    else
    {
        const std::vector<uint8_t>& head = g_Heads[(((data[0] >> 1) << 8) | data[1]) % g_Heads.size()];
        std::vector<uint8_t> bytes(head);
        size_t length = size - 2;
        do
        {
            bytes.push_back(uint8_t((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
            length >>= 7;
        } while (length != 0);
        bytes.insert(bytes.end(), data + 2, data + size);
        input = ByteArray::New(int32_t(bytes.size()));
        std::memcpy(input->Elements(), bytes.data(), bytes.size());
    }
    System::Object* decoded = nullptr;
    System::Object* interpreted = nullptr;
    Kelto::ScriptClass* raised = nullptr;
    Kelto::ScriptClass* raisedInterpreted = nullptr;
    int32_t taken = -1;
    int32_t takenInterpreted = -1;
    try
    {
        taken = ProtoEx::Deserialize(input, 0, decoded);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        raised = e.Get()->GetKeltoClass();
    }
    try
    {
        takenInterpreted = ProtoEx::DeserializeInterpreted(input, 0, interpreted);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        raisedInterpreted = e.Get()->GetKeltoClass();
    }
    if (raised != raisedInterpreted || taken != takenInterpreted)
        __builtin_trap();
    if (decoded == nullptr || interpreted == nullptr)
    {
        if (decoded != interpreted)
            __builtin_trap();
        return;
    }
    if (Interpreted(decoded) != Interpreted(interpreted))
        __builtin_trap();
    try
    {
        BytesList* encoded = nullptr;
        ProtoEx::Serialize(decoded, ByteArray::New(1 << 18), 0, encoded);
        System::Object* again = nullptr;
        ProtoEx::Deserialize(encoded->ToByteArray(), 0, again);
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A body may be larger again than the scratch buffer.
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* const end = data + size;
    for (const uint8_t* record = data;;)
    {
        const uint8_t* next = std::search(record, end, std::begin(kSeparator), std::end(kSeparator));
        DecodeRecord(record, size_t(next - record));
        if (next == end)
            return 0;
        record = next + sizeof(kSeparator);
    }
}
