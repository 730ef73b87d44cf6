#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Font.h"

namespace LudraEngine
{
KELTO_DEFINE_ENUM(FontStyle, "LudraEngine.dll", "LudraEngine", "FontStyle")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::CharacterInfo)
