// The exception the engine raises into scripts for its own refusals.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class LudraException : public System::Exception
{
    KELTO_SCRIPT_CLASS(System::Exception)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    static constexpr int32_t kHResult = -2147467261;  // 0x80004003
    void Ctor();
    void Ctor(System::String* message);
    void Ctor(std::string_view message) { Ctor(System::String::FromUTF8(message)); }
    void Ctor(System::String* message, System::Exception* innerException);
};
}  // namespace LudraEngine
