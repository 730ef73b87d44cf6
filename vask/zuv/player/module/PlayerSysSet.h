// The player's switches: background music, sound effects and the daily
// energy reminders. Each kind has the key its state is kept under in the
// account's local data ("True" or "False"), a default for a key never
// written (on for the reminders, off for the mutes) and the action that
// applies a new state. The reminders are local notifications scheduled from
// the game properties' schedule; the platform's notification service is
// installed by the platform layer (a fake one in tests). Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/ED.h"

namespace vask::zuv::player
{
enum class PlayerSysSetType : int32_t
{
    MUTE_MUSIC = 0,
    MUTE_AUDIO = 1,
    PUSH_ENERGY = 2,
};
KELTO_ENUM(PlayerSysSetType)

class ZuvPlayerSysSetTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Action = Kelto::Delegate<void(bool)>;
    using Entry = basal::ED3<System::String*, bool, Action*>;
    using Table = System::Collections::Generic::Dictionary<PlayerSysSetType, Entry*>;

    // "" for a kind not in the table.
    KELTO_METHOD_DECL(static System::String*, GetLocalDataKey, (PlayerSysSetType type));
    // False for a kind not in the table.
    KELTO_METHOD_DECL(static bool, IsPush, (PlayerSysSetType type));
    // Nothing for a kind not in the table.
    KELTO_METHOD_DECL(static void, DoSysSet, (PlayerSysSetType type, bool state));
    // Every kind in order with its stored state, or its default for a key
    // never written: what the login applies once the account's local data exist.
    KELTO_METHOD_DECL(static void, ApplyStoredStates, ());
    // The reminder action: stores the state, cancels every reminder, and
    // when on schedules the schedule's reminders of the rest of today on.
    KELTO_METHOD_DECL(static void, SetEnergyReminders, (bool state));

    static Table* get_DATA();

    KELTO_STATIC_MEMBER(Table*, DATA);
};
}  // namespace vask::zuv::player
