// Enum values to and from their member names, and lists of names in one
// text. Names come from the members an enum's definition records
// (KELTO_DEFINE_ENUM_MEMBERS); a decimal number stands for its value.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/util/NamedConstants.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::util
{
class Enums : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The member's name; a value no member has gives its decimal number.
    template <class T>
    static System::String* GetName(T value)
    {
        return NameOf(Kelto::ClassOf<T>(), ValueOf(value));
    }
    // The member named exactly so, or the value of a decimal number that
    // fits the enum's integer; anything else raises ArgumentException. For a
    // pointer to a class of named constants, that class's ForName (with its
    // own error for a name it lacks).
    template <class T>
    static T ToEnum(System::String* name)
    {
        if constexpr (std::is_pointer_v<T>)
        {
            using C = std::remove_pointer_t<T>;
            static_assert(NamedConstants<C>::value, "ToEnum reads enums and the classes of named constants");
            return C::ForName(name);
        }
        else
            return static_cast<T>(static_cast<std::underlying_type_t<T>>(Parse(Kelto::ClassOf<T>(), name, Range<T>())));
    }
    // Split at every character of the separator (null: ","); a null text
    // gives an empty array, an empty part raises as ToEnum does.
    template <class T>
    static Kelto::Array<T>* ToEnums(System::String* names, System::String* separator = nullptr)
    {
        if constexpr (std::is_pointer_v<T>)
        {
            Kelto::Array<System::String*>* parts = SplitList(names, separator);
            auto* result = Kelto::Array<T>::New(parts->m_Length);
            for (int32_t i = 0; i < parts->m_Length; ++i)
                (*result)[i] = ToEnum<T>((*parts)[i]);
            return result;
        }
        else
            return ParsedList<T>(ParseList(Kelto::ClassOf<T>(), names, separator, Range<T>()));
    }
    // Every recorded member in ascending order of value.
    template <class T>
    static Kelto::Array<T>* GetValues()
    {
        const auto members = Kelto::GetEnumMembers(Kelto::ClassOf<T>());
        auto* result = Kelto::Array<T>::New(int32_t(members.size()));
        for (size_t i = 0; i < members.size(); ++i)
            (*result)[int32_t(i)] = static_cast<T>(static_cast<std::underlying_type_t<T>>(members[i].value));
        return result;
    }

private:
    template <class T>
    static Kelto::Array<T>* ParsedList(const Kelto::MetaVector<int64_t>& values)
    {
        auto* result = Kelto::Array<T>::New(int32_t(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            (*result)[int32_t(i)] = static_cast<T>(static_cast<std::underlying_type_t<T>>(values[i]));
        return result;
    }
    // The parts of a list text as ParseList cuts it; none for no text.
    static Kelto::Array<System::String*>* SplitList(System::String* names, System::String* separator);
    struct ValueRange
    {
        int64_t min;
        int64_t max;
    };
    template <class T>
    static ValueRange Range()
    {
        using U = std::underlying_type_t<T>;
        static_assert(sizeof(U) < 8 || std::is_signed_v<U>, "64-bit unsigned enums are not read");
        return ValueRange{int64_t(std::numeric_limits<U>::min()), int64_t(std::numeric_limits<U>::max())};
    }
    template <class T>
    static int64_t ValueOf(T value)
    {
        return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
    }
    static System::String* NameOf(Kelto::ScriptClass* klass, int64_t value);
    static int64_t Parse(Kelto::ScriptClass* klass, System::String* name, ValueRange range);
    static Kelto::MetaVector<int64_t> ParseList(Kelto::ScriptClass* klass, System::String* names, System::String* separator,
                                          ValueRange range);
};
}  // namespace vask::zuv::util
