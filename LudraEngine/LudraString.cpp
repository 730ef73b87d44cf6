/*
 * Formats text for scripts by passing the arguments to Kelto::FormatComposite; floats are boxed
 * into an array first.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/LudraString.h"

#include "Runtime/Kelto/System/Text/CompositeFormat.h"

namespace LudraEngine
{
System::String* LudraString::Format(System::String* fmt, Kelto::Array<System::Object*>* args)
{
    // A null array counts as no arguments, so its length is never read.
    if (args == nullptr)
        return Kelto::FormatComposite(fmt, nullptr, 0);
    return Kelto::FormatComposite(fmt, args->Values(), args->get_Length());
}

System::String* LudraString::FormatFloats(const char* literal, const float* values, int32_t count)
{
    auto* args = Kelto::Array<System::Object*>::New(count);
    // Order is kept: values[1] fills placeholder {1}.
    for (int32_t i = 0; i < count; ++i)
        (*args)[i] = Kelto::Box(values[i]);
    return Format(System::String::FromUTF8(literal), args);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::LudraString)
