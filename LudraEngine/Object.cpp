#include "LudraEngine/Object.h"

KELTO_DEFINE_CLASS(LudraEngine::Object, "LudraEngine.dll", "LudraEngine", "Object") {}
