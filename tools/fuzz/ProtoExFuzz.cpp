// Feeds arbitrary bytes to the tag-based message decoder. The first byte
// chooses the entry: untyped, typed as the root class, into a kept target of
// the root class, or into a kept target of another class; the rest is the
// input. What decodes is encoded again and decoded once more.
#include <cstdint>
#include <cstring>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/core/ProtoEx.h"

using namespace vask::core;
using System::String;
using System::Collections::Generic::List;

namespace
{
class FuzzLeaf : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(60)))
public:
    KELTO_MEMBER(int32_t, v, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(String*, s, .Attribute(ProtoExField(2)));
};

// Every kind of member the format has: the number forms, text, bytes, a
// nested message, packed lists of numbers and messages, an unpacked list of
// any values, and itself.
class FuzzRoot : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(901)))
public:
    KELTO_MEMBER(int32_t, number, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(int32_t, zig, .Attribute(ProtoExField(2, {.format = FieldFormat::ZigZag})));
    KELTO_MEMBER(int64_t, big, .Attribute(ProtoExField(3)));
    KELTO_MEMBER(float, ratio, .Attribute(ProtoExField(4, {.format = FieldFormat::Fixed})));
    KELTO_MEMBER(double, precise, .Attribute(ProtoExField(5)));
    KELTO_MEMBER(bool, flag, .Attribute(ProtoExField(6)));
    KELTO_MEMBER(int16_t, shortValue, .Attribute(ProtoExField(7)));
    KELTO_MEMBER(int8_t, byteValue, .Attribute(ProtoExField(8)));
    KELTO_MEMBER(char16_t, letter, .Attribute(ProtoExField(9)));
    KELTO_MEMBER(String*, text, .Attribute(ProtoExField(10)));
    KELTO_MEMBER(ByteArray*, blob, .Attribute(ProtoExField(11)));
    KELTO_MEMBER(FuzzLeaf*, leaf, .Attribute(ProtoExField(12)));
    KELTO_MEMBER(List<int32_t>*, numbers, .Attribute(ProtoExField(13)));
    KELTO_MEMBER(List<FuzzLeaf*>*, leaves, .Attribute(ProtoExField(14)));
    KELTO_MEMBER(List<System::Object*>*, anything, .Attribute(ProtoExField(15, {.unpacked = true, .explicitTypeElement = true})));
    KELTO_MEMBER(FuzzRoot*, child, .Attribute(ProtoExField(16)));
};

}  // namespace

KELTO_DEFINE_IN(FuzzLeaf, "VaskCoreFuzz.dll", "Fuzz", "FuzzLeaf")

KELTO_DEFINE_IN(FuzzRoot, "VaskCoreFuzz.dll", "Fuzz", "FuzzRoot")

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RawProtoExIDs::Touch();
    MessageMapping::RegistType<FuzzLeaf>();
    MessageMapping::RegistType<FuzzRoot>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const uint8_t mode = data[0] & 3;
    ByteArray* input = ByteArray::New(int32_t(size - 1));
    if (size > 1)
        std::memcpy(input->Elements(), data + 1, size - 1);
    System::Object* decoded = nullptr;
    try
    {
        switch (mode)
        {
            case 0: ProtoEx::Deserialize(input, 0, decoded); break;
            case 1:
            {
                FuzzRoot* root = nullptr;
                ProtoEx::Deserialize<FuzzRoot>(input, 0, root);
                decoded = Kelto::ToObject(root);
                break;
            }
            case 2:
            {
                FuzzRoot* kept = Kelto::New<FuzzRoot>();
                kept->text = Kelto::Str("kept");
                kept->numbers = Kelto::New<List<int32_t>>();
                kept->numbers->Add(7);
                ProtoEx::Deserialize(input, 0, Kelto::ToObject(kept), decoded);
                break;
            }
            default:
            {
                FuzzLeaf* kept = Kelto::New<FuzzLeaf>();
                kept->s = Kelto::Str("kept");
                ProtoEx::Deserialize(input, 0, Kelto::ToObject(kept), decoded);
                break;
            }
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        return 0;
    }
    if (decoded == nullptr)
        return 0;
    try
    {
        BytesList* encoded = nullptr;
        ProtoEx::Serialize(decoded, ByteArray::New(1 << 17), 0, encoded);
        System::Object* again = nullptr;
        ProtoEx::Deserialize(encoded->ToByteArray(), 0, again);
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A decoded graph may hold what cannot be written (a value of no kind).
    }
    return 0;
}
