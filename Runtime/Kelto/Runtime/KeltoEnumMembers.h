// The member names of script enums. The runtime's enums are value types of
// their underlying integer; a definition that lists its members with
// KELTO_DEFINE_ENUM_MEMBERS also records each member's name and value, so
// game code can turn values into names and names into values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace Kelto
{
struct EnumMember
{
    const char* name;
    int64_t value;
};

template <class Enum>
constexpr EnumMember Member(const char* name, Enum value)
{
    return EnumMember{name, static_cast<int64_t>(static_cast<std::underlying_type_t<Enum>>(value))};
}

// Replaces the class's member list (kept in the order given). Safe from any
// thread, as classes register lazily.
void SetEnumMembers(ScriptClass* klass, std::initializer_list<EnumMember> members);
// In ascending order of value (the order given among equal values); empty
// for an enum that recorded none.
std::vector<EnumMember> GetEnumMembers(ScriptClass* klass);
// The first member with the value; false when none has it.
bool FindEnumName(ScriptClass* klass, int64_t value, std::string& name);
// The member with exactly this name (letter case counts).
bool FindEnumValue(ScriptClass* klass, std::string_view name, int64_t& value);
}  // namespace Kelto

// KELTO_DEFINE_ENUM with the members: Kelto::Member("WHITE", Quality::WHITE), ...
#define KELTO_DEFINE_ENUM_MEMBERS(Enum_, Assembly_, Namespace_, Name_, ...)                              \
    ::Kelto::ScriptClass* KeltoClassOf(Enum_*)                                                           \
    {                                                                                                    \
        static ::Kelto::ClassSlot slot;                                                                  \
        return ::Kelto::DefineClassSlow(slot, Assembly_, Namespace_, Name_, [](::Kelto::ScriptClass* k) { \
            ::Kelto::SetEnum(k, ::Kelto::ClassOf<std::underlying_type_t<Enum_>>(), sizeof(Enum_));      \
            ::Kelto::SetEnumMembers(k, {__VA_ARGS__});                                                   \
        });                                                                                              \
    }
