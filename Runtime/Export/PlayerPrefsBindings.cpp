// Internal calls of LudraEngine.PlayerPrefs: the platform's preference store
// with script strings converted to and from UTF-8. A null key or string
// reads as "".
#include <string>

#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Every key and string argument below passes through here, so a null key and an empty one name the
// same entry.
std::string PrefsText(ScriptingString* text)
{
    return ICallString(text).IsNull() ? std::string() : ICallString(text).AsUTF8();
}
// The result is the store's own answer; nothing is raised here for a write it turns down.
bool PlayerPrefs_CUSTOM_TrySetInt(ScriptingString* key, int32_t value)
{
    return PlayerPrefs::SetInt(PrefsText(key), value);
}
bool PlayerPrefs_CUSTOM_TrySetFloat(ScriptingString* key, float value)
{
    return PlayerPrefs::SetFloat(PrefsText(key), value);
}
bool PlayerPrefs_CUSTOM_TrySetSetString(ScriptingString* key, ScriptingString* value)
{
    return PlayerPrefs::SetString(PrefsText(key), PrefsText(value));
}
int32_t PlayerPrefs_CUSTOM_GetInt(ScriptingString* key, int32_t defaultValue)
{
    return PlayerPrefs::GetInt(PrefsText(key), defaultValue);
}
float PlayerPrefs_CUSTOM_GetFloat(ScriptingString* key, float defaultValue)
{
    return PlayerPrefs::GetFloat(PrefsText(key), defaultValue);
}
ScriptingString* PlayerPrefs_CUSTOM_GetString(ScriptingString* key, ScriptingString* defaultValue)
{
    // A null default has become an empty string before the store sees it, so a script that passes
    // null does not get null back.
    const std::string value = PlayerPrefs::GetString(PrefsText(key), PrefsText(defaultValue));
    return scripting_string_new(value.c_str(), value.size());
}
bool PlayerPrefs_CUSTOM_HasKey(ScriptingString* key)
{
    return PlayerPrefs::HasKey(PrefsText(key));
}
void PlayerPrefs_CUSTOM_DeleteKey(ScriptingString* key)
{
    PlayerPrefs::DeleteKey(PrefsText(key));
}

void AddPrefsCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
// The cast drops the signature, so the compiler cannot notice when a function's parameters stray
// from the script-side declaration; the two have to change together.
#define LUDRA_PREFS_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

// This and the functions after it sit outside the anonymous namespace because
// RegisterAllStrippedInternalCalls calls them from another source file.
void Register_LudraEngine_PlayerPrefs_TrySetInt()
{
    AddPrefsCall("LudraEngine.PlayerPrefs::TrySetInt", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_TrySetInt));
}
void Register_LudraEngine_PlayerPrefs_TrySetFloat()
{
    AddPrefsCall("LudraEngine.PlayerPrefs::TrySetFloat", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_TrySetFloat));
}
void Register_LudraEngine_PlayerPrefs_TrySetSetString()
{
    // The doubled Set belongs to the registered name. Internal calls are matched by name, so it
    // must stay equal to the script-side declaration.
    AddPrefsCall("LudraEngine.PlayerPrefs::TrySetSetString", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_TrySetSetString));
}
void Register_LudraEngine_PlayerPrefs_GetInt()
{
    AddPrefsCall("LudraEngine.PlayerPrefs::GetInt", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_GetInt));
}
void Register_LudraEngine_PlayerPrefs_GetFloat()
{
    AddPrefsCall("LudraEngine.PlayerPrefs::GetFloat", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_GetFloat));
}
void Register_LudraEngine_PlayerPrefs_GetString()
{
    AddPrefsCall("LudraEngine.PlayerPrefs::GetString", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_GetString));
}
void Register_LudraEngine_PlayerPrefs_HasKey()
{
    AddPrefsCall("LudraEngine.PlayerPrefs::HasKey", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_HasKey));
}
void Register_LudraEngine_PlayerPrefs_DeleteKey()
{
    AddPrefsCall("LudraEngine.PlayerPrefs::DeleteKey", LUDRA_PREFS_FN(PlayerPrefs_CUSTOM_DeleteKey));
}
#undef LUDRA_PREFS_FN
