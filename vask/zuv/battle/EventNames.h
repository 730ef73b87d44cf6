// The names of a battle's events: every battler and battlefield makes its
// own events, each named by its type, so the names are made once a type.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battle
{
// The member name of an event type of Count members (0 to Count - 1).
template <class Type, int32_t Count>
System::String* EventName(Type type)
{
    static const struct Names
    {
        Names()
        {
            for (int32_t i = 0; i < Count; ++i)
                of[i] = Kelto::Handle<System::String>(util::Enums::GetName(static_cast<Type>(i)));
        }
        Kelto::Handle<System::String> of[Count];
    } names;
    return names.of[static_cast<int32_t>(type)].Get();
}
}  // namespace vask::zuv::battle
