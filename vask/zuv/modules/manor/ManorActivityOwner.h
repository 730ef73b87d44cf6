// Which timed entries of the city's menu (the guild feast, the guild war)
// are open now: written by the game data, the reminder reply and the guild.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

namespace vask::zuv::manor
{
class ManorActivityOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using OpenMap = System::Collections::Generic::Dictionary<ManorMenuType, bool>;

    void Ctor() { manorActivityOpenMap = Kelto::New<OpenMap>(); }
    // Writes the entry, also when it holds the value already, and tells the
    // player's activity listeners.
    KELTO_METHOD_DECL(void, SetOpen, (ManorMenuType type, bool open));
    // False for an entry never written.
    KELTO_METHOD_DECL(bool, IsOpen, (ManorMenuType type));

    KELTO_MEMBER(OpenMap*, manorActivityOpenMap, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::manor
