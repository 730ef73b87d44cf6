// Status words of the navigation core: an outcome in the top bits, details
// in the low bits, combined by OR. The core reports through these and never logs.
#pragma once

#include <cstdint>

typedef uint32_t dtStatus;
typedef uint64_t dtPolyRef;
typedef uint64_t dtTileRef;

static const dtStatus DT_FAILURE = 0x80000000u;
static const dtStatus DT_SUCCESS = 0x40000000u;
static const dtStatus DT_IN_PROGRESS = 0x20000000u;
static const dtStatus DT_STATUS_DETAIL_MASK = 0x0ffffffu;
static const dtStatus DT_WRONG_MAGIC = 1u << 0;
static const dtStatus DT_WRONG_VERSION = 1u << 1;
static const dtStatus DT_OUT_OF_MEMORY = 1u << 2;
static const dtStatus DT_INVALID_PARAM = 1u << 3;
static const dtStatus DT_BUFFER_TOO_SMALL = 1u << 4;
static const dtStatus DT_OUT_OF_NODES = 1u << 5;
static const dtStatus DT_PARTIAL_RESULT = 1u << 6;

inline bool dtStatusSucceed(dtStatus status)
{
    return (status & DT_SUCCESS) != 0;
}
inline bool dtStatusFailed(dtStatus status)
{
    return (status & DT_FAILURE) != 0;
}
inline bool dtStatusInProgress(dtStatus status)
{
    return (status & DT_IN_PROGRESS) != 0;
}
inline bool dtStatusDetail(dtStatus status, uint32_t detail)
{
    return (status & detail) != 0;
}
