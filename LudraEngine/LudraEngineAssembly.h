// The engine's script assembly ("LudraEngine.dll"): declared once at start-up
// so that the engine finds its classes by name.
#pragma once

void DeclareLudraEngineAssembly();

namespace LudraEngine
{
// The assembly of the classes of this namespace that KELTO_DEFINE defines.
inline constexpr const char* kKeltoAssembly = "LudraEngine.dll";
}  // namespace LudraEngine
namespace LudraEngineInternal
{
inline constexpr const char* kKeltoAssembly = "LudraEngine.dll";
}  // namespace LudraEngineInternal
