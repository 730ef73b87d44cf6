// The event system's classes, entered in the library's assembly by its
// declaration (DeclareCanvasUIAssembly).
#pragma once

namespace LudraEngine::EventSystems
{
void DeclareEventSystemsClasses();
}  // namespace LudraEngine::EventSystems
