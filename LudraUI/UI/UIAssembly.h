// The canvas UI library's script assembly: its classes are found by these
// names in scene data.
#pragma once

namespace LudraEngine::UI
{
inline constexpr const char* kKeltoAssembly = "LudraEngine.UI.dll";
}  // namespace LudraEngine::UI
namespace LudraEngine::EventSystems
{
inline constexpr const char* kKeltoAssembly = "LudraEngine.UI.dll";
}  // namespace LudraEngine::EventSystems

// Names the library's script classes in its assembly, so scene data and the
// script manager find them by name.
void DeclareCanvasUIAssembly();
