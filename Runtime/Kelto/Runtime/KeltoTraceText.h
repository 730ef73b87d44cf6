// The text of the runtime's raw stack traces, which the script-facing trace
// cleaner reads back: one line per script frame,
//   "  at Ns.Class:Method(Int32, String) [0x1f] in: path/File.cpp:12"
// (no " in: " part without line information), lines joined by '\n'. Paths
// are shown from the top of the source tree when they lie inside it.
#pragma once

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"

namespace Kelto
{
// The markers the trace cleaner looks for.
inline constexpr const char* kRawFramePrefix = "at ";
inline constexpr const char* kRawAddressOpener = " [0x";
inline constexpr const char* kRawAddressCloser = "]";
inline constexpr const char* kRawInFileMarker = " in: ";
// The script-visible name of a parameter's type: the class name, with '&'
// for a by-reference parameter.
MetaString ParameterTypeName(const ScriptType* type);
}  // namespace Kelto
