// Description setters for shader variant collections and compute shaders:
//   object <id> ShaderVariantCollection
//     set variant <passType> [KEYWORD ...] a variant (the keywords are stored sorted)
//     ref shader <id>                     a shader that has every variant listed
//   object <id> ComputeShader
//     set variant <renderer> <level>      appends a variant; the lines below fill the last one
//     set kernel <name> [byte ...]        appends a kernel with its device code
//     set kernelcb <name> <bindPoint>     a constant buffer the last kernel binds
//     set texture <name> <bindPoint>      the same for a texture, an input buffer and an
//     set inbuffer <name> <bindPoint>     output buffer
//     set outbuffer <name> <bindPoint>
//     set sampler <sampler> <bindPoint>   a built-in sampler of the last kernel
//     set cbuffer <name> <byteSize>       appends a constant buffer's layout
//     set param <name> <type> <offset> <arraySize> <rows> <cols>   a value of the last one
#pragma once

void RegisterGpuProgramDescriptionSetters();
