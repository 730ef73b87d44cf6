// The formats the serialized-file reader accepts and the build target every
// file must carry: what a writer needs without the reader's header.
#pragma once

#include <cstdint>

inline constexpr int32_t kLowestReadableFormatVersion = 0;
inline constexpr int32_t kCurrentSerializedFileVersion = 15;
inline constexpr int32_t kThisPlatformBuildTarget = 9;
