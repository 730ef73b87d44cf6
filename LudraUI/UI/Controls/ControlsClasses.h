// The interactive controls' classes, declared with the library's assembly.
#pragma once

namespace LudraEngine::UI
{
void DeclareControlsClasses();
}  // namespace LudraEngine::UI
