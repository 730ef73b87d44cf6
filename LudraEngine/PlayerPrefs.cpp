/*
 * Reads and writes the scripts' preferences through native calls. Each typed setter wraps a
 * private TrySet method that reports refusal as false, and turns that into a PlayerPrefsException,
 * so scripts get an exception where the native side gives a flag. Getters never raise here: they
 * hand the caller's default to the native side, which picks between it and the stored value. No
 * values are cached in this class.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/PlayerPrefs.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
bool PlayerPrefs::TrySetInt(System::String* key, int32_t value)
{
    LUDRA_ICALL(fn, bool (*)(System::String*, int32_t),
                "LudraEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)");
    return fn(key, value);
}
bool PlayerPrefs::TrySetFloat(System::String* key, float value)
{
    LUDRA_ICALL(fn, bool (*)(System::String*, float),
                "LudraEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)");
    return fn(key, value);
}
// The doubled "Set" is part of the signature string as well, so renaming the method alone would
// leave the two out of step.
bool PlayerPrefs::TrySetSetString(System::String* key, System::String* value)
{
    LUDRA_ICALL(fn, bool (*)(System::String*, System::String*),
                "LudraEngine.PlayerPrefs::TrySetSetString(System.String,System.String)");
    return fn(key, value);
}
void PlayerPrefs::SetInt(System::String* key, int32_t value)
{
    // The result must be tested, since false is the sole sign here that the value was refused.
    if (!TrySetInt(key, value))
        Kelto::Raise<PlayerPrefsException>(kRefusedMessage);
}
void PlayerPrefs::SetFloat(System::String* key, float value)
{
    if (!TrySetFloat(key, value))
        Kelto::Raise<PlayerPrefsException>(kRefusedMessage);
}
void PlayerPrefs::SetString(System::String* key, System::String* value)
{
    if (!TrySetSetString(key, value))
        Kelto::Raise<PlayerPrefsException>(kRefusedMessage);
}
int32_t PlayerPrefs::GetInt(System::String* key, int32_t defaultValue)
{
    LUDRA_ICALL(fn, int32_t (*)(System::String*, int32_t),
                "LudraEngine.PlayerPrefs::GetInt(System.String,System.Int32)");
    return fn(key, defaultValue);
}
int32_t PlayerPrefs::GetInt(System::String* key)
{
    // A result of 0 can mean a stored 0 or the default; HasKey tells the two apart.
    return GetInt(key, 0);
}
float PlayerPrefs::GetFloat(System::String* key, float defaultValue)
{
    LUDRA_ICALL(fn, float (*)(System::String*, float),
                "LudraEngine.PlayerPrefs::GetFloat(System.String,System.Single)");
    return fn(key, defaultValue);
}
float PlayerPrefs::GetFloat(System::String* key)
{
    return GetFloat(key, 0.0f);
}
System::String* PlayerPrefs::GetString(System::String* key, System::String* defaultValue)
{
    LUDRA_ICALL(fn, System::String* (*)(System::String*, System::String*),
                "LudraEngine.PlayerPrefs::GetString(System.String,System.String)");
    return fn(key, defaultValue);
}
System::String* PlayerPrefs::GetString(System::String* key)
{
    return GetString(key, System::String::FromUTF8(""));
}
bool PlayerPrefs::HasKey(System::String* key)
{
    LUDRA_ICALL(fn, bool (*)(System::String*), "LudraEngine.PlayerPrefs::HasKey(System.String)");
    return fn(key);
}
void PlayerPrefs::DeleteKey(System::String* key)
{
    LUDRA_ICALL(fn, void (*)(System::String*), "LudraEngine.PlayerPrefs::DeleteKey(System.String)");
    fn(key);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::PlayerPrefsException)

KELTO_DEFINE(LudraEngine::PlayerPrefs)
