// Composite formatting for script code: "{0}", "{1,-6}", "{2:F2}", "{{".
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class LudraString : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // FormatException for a malformed placeholder (Kelto::FormatComposite).
    KELTO_METHOD_DECL(static System::String*, Format, (System::String* fmt, Kelto::Array<System::Object*>* args));

    // For the value types' text forms: the floats boxed, in order.
    static System::String* FormatFloats(const char* literal, const float* values, int32_t count);
};
}  // namespace LudraEngine
