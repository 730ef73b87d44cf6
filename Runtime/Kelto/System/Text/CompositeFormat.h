// Composite formatting: "{0}", "{1,-8}" (width, left-aligned when negative),
// "{2:F2}" (a number format, Number.h), "{{" and "}}" for braces. The format
// is data and the arguments are values: nothing in either is ever taken as
// an instruction beyond this grammar.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
// Placeholder widths above this are refused: a width is padding the caller
// pays for, and formats may come from data.
inline constexpr int32_t kMaxFormatWidth = 1000000;

// Raises FormatException for a malformed placeholder, a lone brace, an index
// beyond `count` or a width above kMaxFormatWidth; ArgumentNullException for
// a null format. Null arguments format as empty text; boxed numbers take the
// placeholder's number format, other objects their ToString.
System::String* FormatComposite(System::String* format, System::Object* const* args, int32_t count);
}  // namespace Kelto
