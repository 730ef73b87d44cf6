// How a serialized file is written: its format version, byte order, type
// trees and the versions it names.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Serialize/Persistent/SerializedFileFormats.h"

struct SerializedFileWriteOptions
{
    int32_t version = kCurrentSerializedFileVersion;
    bool bigEndian = false;
    bool typeTrees = true;
    LudraStr engineVersion;  // empty: the engine's own
    int32_t buildTarget = kThisPlatformBuildTarget;
};
