// Feeds arbitrary bytes, as the text the game server keeps for a player
// under GUIDE, to the reader of the tutorial guide's progress: it gives at
// most one pair for every two comma-separated parts, and a text of pairs it
// wrote itself (every pair read back as "id,value" joined by commas) reads
// back the same. A raise or a crash is a fault. (The story scenes' DRAMA
// record is read by the configuration's JSON reader, which config_fuzz
// covers.)
//
// Seeds: pair lists as the game writes them, and a few broken ones.
//
// Caps: an input of at most 64 KiB.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/zuv/guide/GuideModel.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace guideprogressfuzz
{
using vask::zuv::basal::GuideRemoteData;

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
}

std::string Written(GuideRemoteData::Values* pairs)
{
    std::string text;
    for (auto entry : *pairs)
        text += (text.empty() ? "" : ",") + std::to_string(entry.Key) + "," + std::to_string(entry.Value);
    return text;
}

void Read(std::string_view bytes)
{
    System::String* text = System::String::FromUTF8(bytes);
    GuideRemoteData::Values* pairs = GuideRemoteData::Parse(text);
    int32_t parts = 1;
    for (char c : text->ToUTF8())
        parts += c == ',' ? 1 : 0;
    if (pairs == nullptr || pairs->get_Count() > parts / 2)
        __builtin_trap();
    const std::string written = Written(pairs);
    if (Written(GuideRemoteData::Parse(Kelto::Str(written))) != written)
        __builtin_trap();
}
}  // namespace guideprogressfuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    guideprogressfuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    try
    {
        guideprogressfuzz::Read(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const Kelto::ScriptThrow&)
    {
        __builtin_trap();
    }
    return 0;
}
