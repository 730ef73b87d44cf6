/*
 * Supplies the KELTO_DEFINE for the blend record, which declares no methods.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Rendering/ReflectionProbeBlendInfo.h"

KELTO_DEFINE(LudraEngine::Rendering::ReflectionProbeBlendInfo)
