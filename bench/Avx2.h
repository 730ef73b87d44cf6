// The attribute that builds a function for AVX2, taken where the engine's
// CpuHasAvx2 (included here) says the processor has it. Where the
// measured code takes an AVX2 path chosen at run time, its anchor does the
// same: the same loop built for both, or in lanes where the compiler keeps it
// one element a step, so that each side runs its fastest form on the machine
// the benchmark runs on. Never with fused multiply-adds, which the measured
// paths do not use either.
#pragma once

#include "Runtime/Utilities/CpuFeatures.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define BENCH_HAS_AVX2_PATH 1
#define BENCH_AVX2 __attribute__((target("avx2")))
#else
#define BENCH_HAS_AVX2_PATH 0
#define BENCH_AVX2
#endif
