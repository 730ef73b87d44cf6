// A class of named constants (its values are objects that its static
// ForName finds by their names) specialises NamedConstants to true beside its
// definition; Enums::ToEnum and ToEnums of a pointer to it then ask the class.
#pragma once

#include <type_traits>

namespace vask::zuv::util
{
template <class T>
struct NamedConstants : std::false_type
{
};
}  // namespace vask::zuv::util
