#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Gizmos.h"

KELTO_DEFINE(LudraEngine::Gizmos)
