// A text asset as scripts see it: its content as text or as bytes.
#pragma once

#include <cstdint>

#include "LudraEngine/Object.h"

namespace LudraEngine
{
class TextAsset : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // A new string decoded as UTF-8 from the content up to its first zero byte.
    KELTO_METHOD_DECL(System::String*, get_text, ());
    // A new array of the whole content, zero bytes included.
    KELTO_METHOD_DECL(Kelto::Array<uint8_t>*, get_bytes, ());
    KELTO_METHOD_DECL(System::String*, ToString, ()) override { return get_text(); }
};
}  // namespace LudraEngine
