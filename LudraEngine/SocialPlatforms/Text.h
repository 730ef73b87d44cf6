// The texts of the platform's ToString forms: values joined by " - ",
// labelled ones as "label: value", booleans "True" / "False", dates
// "yyyy-MM-dd HH:mm:ss", states and scopes by name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "LudraEngine/SocialPlatforms/SocialPlatforms.h"
#include "Runtime/Kelto/System/DateTime.h"

namespace LudraEngine::SocialPlatforms::text
{
std::string Of(System::String* value);
std::string Of(bool value);
std::string Of(int32_t value);
std::string Of(int64_t value);
std::string Of(double value);
std::string Of(System::DateTime value);
std::string Of(UserState value);
std::string Of(UserScope value);
std::string Of(TimeScope value);
std::string Labelled(const char* label, const std::string& value);
System::String* Joined(std::initializer_list<std::string> values);
}  // namespace LudraEngine::SocialPlatforms::text
