// Feeds arbitrary bytes to the Vendra scanner and grammar as a shader text.
//   byte 0: the renderer kind the sub-program filter uses
//   the rest: the text, run once through the scanner alone and once parsed
#include <cstddef>
#include <cstdint>

#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int renderer = data[0] % 20;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    ShaderErrors scanErrors;
    Vendra::ScanVendraTokens(text, length, scanErrors, nullptr, nullptr);
    ShaderErrors errors;
    Vendra::PreParseResult result = Vendra::PreParseShader(text, length, renderer, errors);
    if (result.status == 0 && !result.shader)
        __builtin_trap();
    return 0;
}
