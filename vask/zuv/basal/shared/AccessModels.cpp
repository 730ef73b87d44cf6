/*
 * Turns reply texts into entry objects and keeps the remembered entry ids in the player
 * preferences. ReadWebResult decodes an envelope and lets a code-100 list through only when
 * IsEntryList accepts it, so GameZone::ForValues can walk that list group by group. ForValues then
 * looks up the ids that LastEntryIDList::Load returns, while AddLastEntry changes them by load,
 * add and store. The two paths share only the preference key, so a zone already built does not
 * show a later AddLastEntry.
 */
#include "vask/zuv/basal/shared/AccessModels.h"

#include "LudraEngine/PlayerPrefs.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

#include <type_traits>

namespace vask::zuv::main
{
namespace
{
// Texts per entry. The loops step by it, but the offsets +1 to +3 are written out, so a new group
// size means changing both.
constexpr int32_t kGroup = 4;

// On false, value keeps what the caller had in it.
bool IsDecimal(System::String* text, int32_t& value)
{
    if (text == nullptr)
        return false;
    int64_t parsed = 0;
    // Parsed in 64 bits but bounded to 32, so "99999999999" is refused and the cast below loses
    // nothing.
    if (Kelto::ParseInteger(text->View(), INT32_MIN, INT32_MAX, parsed) != Kelto::ParseStatus::Ok)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

int32_t DecimalAt(TextList* values, int32_t index)
{
    int32_t value = 0;
    // The index is tested before get_Item, so a group cut short raises: for two texts read from 0,
    // index 2 is not below the count 2.
    if (index < 0 || index >= values->get_Count() || !IsDecimal(values->get_Item(index), value))
        Kelto::Raise<System::FormatException>("An entry list's number is no decimal 32-bit value");
    return value;
}

}  // namespace

GameEntry* GameEntry::ForValues(TextList* values, int32_t startIndex)
{
    const int32_t id = DecimalAt(values, startIndex);
    // DecimalAt has already shown that startIndex is in the list. A null name must stop here,
    // before Trim is called on it.
    if (startIndex + 1 >= values->get_Count() || values->get_Item(startIndex + 1) == nullptr)
        Kelto::Raise<System::FormatException>("An entry list's name is missing");
    System::String* name = values->get_Item(startIndex + 1)->Trim();
    return ForValues(id, name, DecimalAt(values, startIndex + 2), DecimalAt(values, startIndex + 3));
}

GameEntry* GameEntry::ForValues(int32_t id, System::String* name, int32_t state, int32_t online)
{
    auto* e = Kelto::New<GameEntry>();
    e->ID = id;
    e->Name = name;
    // IsEntryList checks only the form of the numbers, so one without an enum member is kept as it
    // is; code that switches on State or Online needs a default.
    e->State = static_cast<EntryState>(state);
    e->Online = static_cast<OnlineType>(online);
    return e;
}

bool GameEntry::IsEntryList(TextList* values)
{
    if (values == nullptr)
        return false;
    const int32_t count = values->get_Count();
    // Zero needs its own test because 0 % 4 would pass as whole groups. 4000 texts pass, 4004 do
    // not.
    if (count == 0 || count % kGroup != 0 || count / kGroup > MAX_ENTRIES)
        return false;
    for (int32_t at = 0; at < count; at += kGroup)
    {
        int32_t number = 0;
        // at + 3 stays inside the list because the count is a multiple of kGroup. The parsed
        // number is dropped; GameEntry::ForValues parses again.
        if (!IsDecimal(values->get_Item(at), number) || values->get_Item(at + 1) == nullptr ||
            !IsDecimal(values->get_Item(at + 2), number) || !IsDecimal(values->get_Item(at + 3), number))
            return false;
    }
    return true;
}

// Puts id in front and copies the old ids behind it: 3 added to 7, 3, 9 gives 3, 7, 9. The
// Contains test also drops duplicates found in a stored list. No length limit applies.
void LastEntryIDList::AddID(int32_t id)
{
    auto* next = Kelto::New<System::Collections::Generic::List<int32_t>>();
    next->Add(id);
    for (int32_t old : *IDList)
        if (!next->Contains(old))
            next->Add(old);
    IDList = next;
}

// Neither the result nor its IDList may be null, since the callers use both without a test.
LastEntryIDList* LastEntryIDList::Load()
{
    Kelto::Ref<System::String> key = Kelto::Str(GameZone::LAST_ENTRIES_KEY);
    LastEntryIDList* stored = nullptr;
    if (LudraEngine::PlayerPrefs::HasKey(key))
        stored = FromText(LudraEngine::PlayerPrefs::GetString(key));
    // A damaged text starts the list again.
    return stored != nullptr ? stored : Kelto::New<LastEntryIDList>();
}

LastEntryIDList* LastEntryIDList::FromText(System::String* json)
{
    try
    {
        auto* list = util::JsonUtil::ToObject<LastEntryIDList>(json);
        return list != nullptr && list->IDList != nullptr ? list : nullptr;
    }
    catch (const Kelto::ScriptThrow&)
    {
        // Only a script exception counts as a damaged text; other C++ exceptions pass through.
        return nullptr;
    }
}

void LastEntryIDList::Store()
{
    LudraEngine::PlayerPrefs::SetString(Kelto::Str(GameZone::LAST_ENTRIES_KEY), util::JsonUtil::ToJson(this));
}

GameZone* GameZone::ForValues(TextList* values)
{
    auto* zone = Kelto::New<GameZone>();
    auto* read = Kelto::New<EntryList>();
    auto* byID = Kelto::New<System::Collections::Generic::Dictionary<int32_t, GameEntry*>>();
    for (int32_t off = 0; off < values->get_Count(); off += kGroup)
    {
        GameEntry* entry = GameEntry::ForValues(values, off);
        read->Add(entry);
        // set_Item replaces where Add would raise on a repeated id, so the later group answers the
        // lookup below.
        byID->set_Item(entry->ID, entry);
    }
    zone->entries = Kelto::New<EntryList>();
    // The reversal is a second pass because the first must run forwards for the later of two equal
    // ids to win in byID.
    for (int32_t i = read->get_Count() - 1; i >= 0; --i)
        zone->entries->Add(read->get_Item(i));
    zone->lastEntries = Kelto::New<EntryList>();
    if (LudraEngine::PlayerPrefs::HasKey(Kelto::Str(LAST_ENTRIES_KEY)))
    {
        for (int32_t id : *LastEntryIDList::Load()->IDList)
        {
            GameEntry* found = nullptr;
            // An id without a group here is skipped but stays stored, so it shows again once a
            // list contains it.
            if (byID->TryGetValue(id, found))
                zone->lastEntries->Add(found);
        }
    }
    return zone;
}

// The id is not checked against a zone. If the stored text is damaged, Load gives an empty list
// and Store replaces the text with this id alone.
void GameZone::AddLastEntry(int32_t id)
{
    LastEntryIDList* list = LastEntryIDList::Load();
    list->AddID(id);
    list->Store();
}

template <class T>
WebResult<T>* ReadWebResult(System::String* text)
{
    WebResult<T>* webResult = nullptr;
    try
    {
        webResult = util::JsonUtil::ToObject<WebResult<T>>(text);
    }
    catch (const Kelto::ScriptThrow&)
    {
        return nullptr;
    }
    // A reply with another code is returned whatever its body, so the caller can still read the
    // code. For the other payload types the body is not examined here.
    if constexpr (std::is_same_v<T, TextList*>)
    {
        if (webResult != nullptr && webResult->get_IsSucceed() && !GameEntry::IsEntryList(webResult->body))
            return nullptr;
    }
    return webResult;
}

// The template's body is in this source file, so a new payload type needs its own line here or its
// callers fail to link.
template WebResult<PFTokenDTO*>* ReadWebResult<PFTokenDTO*>(System::String*);
template WebResult<TextList*>* ReadWebResult<TextList*>(System::String*);
template WebResult<GamesTokenDTO*>* ReadWebResult<GamesTokenDTO*>(System::String*);
}  // namespace vask::zuv::main

namespace vask::zuv::main
{
KELTO_DEFINE_ENUM_MEMBERS(EntryState, ::Kelto::kGameAssembly, LudraLiterals::kConfigManagerNamespace, "EntryState",
                          Kelto::Member("OFFLINE", EntryState::OFFLINE), Kelto::Member("ONLINE", EntryState::ONLINE),
                          Kelto::Member("MAINTAIN", EntryState::MAINTAIN))
KELTO_DEFINE_ENUM_MEMBERS(OnlineType, ::Kelto::kGameAssembly, LudraLiterals::kConfigManagerNamespace, "OnlineType",
                          Kelto::Member("IDLE", OnlineType::IDLE), Kelto::Member("SMOOTH", OnlineType::SMOOTH),
                          Kelto::Member("BUSY", OnlineType::BUSY), Kelto::Member("FULL", OnlineType::FULL),
                          Kelto::Member("NEW", OnlineType::NEW))
}  // namespace vask::zuv::main
KELTO_DEFINE(vask::zuv::main::GameZoneDTO)
KELTO_DEFINE(vask::zuv::main::GameEntryDTO)
KELTO_DEFINE(vask::zuv::main::GameEntry)
KELTO_DEFINE(vask::zuv::main::LastEntryIDList)
KELTO_DEFINE(vask::zuv::main::GameZone)
