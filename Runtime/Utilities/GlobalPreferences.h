// Process-wide preferences, stored as player preferences.
#pragma once

#include "Runtime/Containers/LudraStr.h"

LudraStr GetGlobalPreference(const char* key);
void SetGlobalPreference(const char* key, const LudraStr& value);
// "yes" is true, "no" is false, anything else gives the default.
bool GetGlobalBoolPreference(const char* key, bool defaultValue);
void SetGlobalBoolPreference(const char* key, bool value);
