/*
 * Holds the script definition of the interface declared in the header.
 */
#include "LudraUI/UI/Graphics/IVertexModifier.h"

KELTO_DEFINE(LudraEngine::UI::IVertexModifier)
