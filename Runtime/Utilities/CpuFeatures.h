// What the processor this process runs on can execute. Code built for wider
// instructions beside its plain form (a function with a target attribute)
// is taken only where these say so.
#pragma once

// AVX2: 256-bit integer and float vectors. The check also asks that the
// system saves the wide registers; false off x86.
bool CpuHasAvx2();
// AVX: 256-bit float vectors; false off x86.
bool CpuHasAvx();
