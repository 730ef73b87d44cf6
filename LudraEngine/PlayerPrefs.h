// The scripts' small persistent key-value store (integers, floats, strings)
// over the platform's preference store. Each "@" in a key reads as "_".
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
// Raised when the store refuses a value (a key or value over its bounds).
class PlayerPrefsException : public System::Exception
{
    KELTO_SCRIPT_CLASS(System::Exception)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    void Ctor(System::String* error) { System::Exception::Ctor(error); }
    void Ctor(std::string_view error) { Ctor(System::String::FromUTF8(error)); }
};

class PlayerPrefs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // These raise PlayerPrefsException when the store refuses the value.
    KELTO_METHOD_DECL(static void, SetInt, (System::String* key, int32_t value));
    KELTO_METHOD_DECL(static void, SetFloat, (System::String* key, float value));
    KELTO_METHOD_DECL(static void, SetString, (System::String* key, System::String* value));
    // A missing key, or one stored as another kind, gives the default.
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetInt, (System::String* key, int32_t defaultValue));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, GetInt, (System::String* key));
    KELTO_STATIC_OVERLOAD_DECL(float, GetFloat, (System::String* key, float defaultValue));
    KELTO_STATIC_OVERLOAD_DECL(float, GetFloat, (System::String* key));
    KELTO_STATIC_OVERLOAD_DECL(System::String*, GetString, (System::String* key, System::String* defaultValue));
    // Never null: "" for a missing key.
    KELTO_STATIC_OVERLOAD_DECL(System::String*, GetString, (System::String* key));
    KELTO_METHOD_DECL(static bool, HasKey, (System::String* key));
    KELTO_METHOD_DECL(static void, DeleteKey, (System::String* key));

    static constexpr const char* kRefusedMessage = "Could not store preference value";

private:
    static bool TrySetInt(System::String* key, int32_t value);
    static bool TrySetFloat(System::String* key, float value);
    static bool TrySetSetString(System::String* key, System::String* value);
};
}  // namespace LudraEngine
