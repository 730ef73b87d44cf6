// Feeds arbitrary bytes to the readers of the access server's replies: the
// first byte chooses the reader, the rest is its text. 0: a platform-token
// envelope, 1: a games-token envelope, 2: an entry-list envelope, whose
// accepted lists then read into a zone and every entry of it, 3: the stored
// list of remembered entries. A reader answers a damaged text with null; a
// raise out of one, an accepted entry list the zone reader refuses, or a
// zone of another size than the list's groups is a fault.
#include <cstdint>
#include <string_view>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/zuv/basal/shared/AccessModels.h"
#include "vask/zuv/basal/shared/AccessTokens.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace accessfuzz
{
using namespace vask::zuv::main;

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
}

void ReadEntries(System::String* text)
{
    WebResult<TextList*>* reply = ReadWebResult<TextList*>(text);
    if (reply == nullptr || !reply->get_IsSucceed())
        return;
    TextList* body = reply->body;
    GameZone* zone = nullptr;
    try
    {
        zone = GameZone::ForValues(body);
    }
    catch (const Kelto::ScriptThrow&)
    {
        __builtin_trap();
    }
    if (zone->get_Entries()->get_Count() * 4 != body->get_Count() ||
        zone->get_Entries()->get_Count() > GameEntry::MAX_ENTRIES)
        __builtin_trap();
    for (GameEntry* e : *zone->get_Entries())
        if (e->Name == nullptr)
            __builtin_trap();
}

void Read(uint8_t mode, System::String* text)
{
    switch (mode)
    {
    case 0:
        if (auto* r = ReadWebResult<PFTokenDTO*>(text); r != nullptr && r->body != nullptr)
            PFToken::ForDTO(r->body)->ToString();
        break;
    case 1:
        if (auto* r = ReadWebResult<GamesTokenDTO*>(text); r != nullptr && r->body != nullptr)
            GamesToken::ForDTO(r->body)->ToString();
        break;
    case 2:
        ReadEntries(text);
        break;
    default:
        if (LastEntryIDList* list = LastEntryIDList::FromText(text))
            list->AddID(1);
        break;
    }
}
}  // namespace accessfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (accessfuzz::Start(), true);
    (void)started;
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try
    {
        accessfuzz::Read(data[0] % 4, System::String::FromUTF8(text));
    }
    catch (const Kelto::ScriptThrow&)
    {
        __builtin_trap();  // the readers answer damaged texts with null
    }
    return 0;
}
