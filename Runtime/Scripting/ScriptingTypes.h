// The engine's names for the script runtime's handles. Engine code holds them
// as opaque pointers and reaches them only through the scripting backend.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoFwd.h"

using ScriptingObject = System::Object;
using ScriptingString = System::String;
using ScriptingArray = System::Array;
using ScriptingException = System::Exception;
using ScriptingClass = Kelto::ScriptClass;
using ScriptingField = Kelto::ScriptField;
using ScriptingType = const Kelto::ScriptType;
using ScriptingImage = Kelto::ScriptImage;
using ScriptingThread = Kelto::ScriptThread;
struct ScriptingDomain;

// A script method: the runtime's record and one byte of extra data, by value.
struct ScriptingMethod
{
    Kelto::ScriptMethod* method = nullptr;
    uint8_t extra = 0;

    bool IsNull() const { return method == nullptr; }
    bool operator==(const ScriptingMethod& other) const { return method == other.method && extra == other.extra; }
};

// The strong handle of the collector: 0 for none.
using ScriptingGCHandle = uint32_t;
