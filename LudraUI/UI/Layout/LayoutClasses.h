// The layout components' classes, declared with the library's assembly.
#pragma once

namespace LudraEngine::UI
{
void DeclareLayoutClasses();
}  // namespace LudraEngine::UI
