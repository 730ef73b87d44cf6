// What the access server's replies become on the client: the reply envelope,
// the game entries and the zone of them, and the remembered last entries in
// the player preferences.
//
// Entry lists come from outside: a list is four texts per entry (decimal id,
// name, decimal state, decimal load), read only when well formed (see
// GameEntry::IsEntryList); the readers raise FormatException otherwise.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"  // the script namespace of the main module

namespace vask::zuv::main
{
using TextList = System::Collections::Generic::List<System::String*>;

// The reply envelope (member names as on the wire): code 100 is success.
// It has no text form of its own on purpose: its JSON would carry the
// platform token, the ticket and the open key into whatever logs it.
template <class T>
class WebResult : public System::Object
{
    KELTO_GENERIC_CLASS(WebResult, System::Object, LudraLiterals::kConfigManagerNamespace, "WebResult`1")
    {
        c.template GenericArgument<T>();
    }

public:
    static constexpr int32_t SUCCEED = 100;
    KELTO_MEMBER(int32_t, result);
    KELTO_MEMBER(T, body);
    KELTO_METHOD_DECL(bool, get_IsSucceed, ()) { return result == SUCCEED; }
};

// The envelope of a reply text, or null when it is no envelope of T (with T
// the list of texts, a code-100 reply also when its body is no whole entry
// list, GameEntry::IsEntryList). For the three payloads of the access server.
template <class T>
WebResult<T>* ReadWebResult(System::String* text);

// Payloads of the same naming that no request decodes.
class GameZoneDTO : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, zoneID);
    KELTO_MEMBER(TextList*, entries);
};

class GameEntryDTO : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, state);
    KELTO_MEMBER(int32_t, online);
};

enum class EntryState : int32_t
{
    OFFLINE = 0,
    ONLINE = 1,
    MAINTAIN = 2,
};
KELTO_ENUM(EntryState)

// The load of an online entry.
enum class OnlineType : int32_t
{
    IDLE = 1,
    SMOOTH = 2,
    BUSY = 3,
    FULL = 4,
    NEW = 5,
};
KELTO_ENUM(OnlineType)

class GameEntry : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The most entries a list may hold.
    static constexpr int32_t MAX_ENTRIES = 1000;

    // The entry of the four texts from startIndex on: decimal id, name
    // (trimmed), decimal state and load. FormatException for a text that is
    // no decimal 32-bit number or a group past the list's end.
    KELTO_STATIC_OVERLOAD_DECL(GameEntry*, ForValues, (TextList * values, int32_t startIndex));
    KELTO_STATIC_OVERLOAD_DECL(GameEntry*, ForValues,
                               (int32_t id, System::String* name, int32_t state, int32_t online));
    // True for a list of one to MAX_ENTRIES whole groups whose numbers are
    // decimal 32-bit values and whose names are texts.
    KELTO_METHOD_DECL(static bool, IsEntryList, (TextList * values));

    KELTO_MEMBER(int32_t, ID);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(EntryState, State);
    KELTO_MEMBER(OnlineType, Online);
};

using EntryList = System::Collections::Generic::List<GameEntry*>;

// The ids of the entries entered, most recent first, each once.
class LastEntryIDList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { IDList = Kelto::New<System::Collections::Generic::List<int32_t>>(); }
    KELTO_METHOD_DECL(void, AddID, (int32_t id));
    // The stored list, or a new one when the key is missing or its text is
    // no such list (a damaged preference starts the list again).
    static LastEntryIDList* Load();
    // The list of a stored text; null for a text that is no such list.
    static LastEntryIDList* FromText(System::String* json);
    void Store();

    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, IDList);
};

class GameZone : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* LAST_ENTRIES_KEY = "LAST_ENTRIES_KEY_2";

    // A whole entry list, the last group first; LastEntries are the
    // remembered ids found in it, in the remembered order.
    KELTO_METHOD_DECL(static GameZone*, ForValues, (TextList * values));
    // Records an entered entry in the player preferences.
    KELTO_METHOD_DECL(static void, AddLastEntry, (int32_t id));

    KELTO_METHOD_DECL(EntryList*, get_Entries, ()) { return entries; }
    KELTO_METHOD_DECL(EntryList*, get_LastEntries, ()) { return lastEntries; }

    KELTO_MEMBER(EntryList*, entries);
    KELTO_MEMBER(EntryList*, lastEntries);
};
}  // namespace vask::zuv::main
