/*
 * Holds the KELTO_DEFINE entries for the layout role interfaces, one for each interface.
 */
#include "LudraUI/UI/Layout/LayoutInterfaces.h"

KELTO_DEFINE(LudraEngine::UI::ILayoutElement)
KELTO_DEFINE(LudraEngine::UI::ILayoutController)
KELTO_DEFINE(LudraEngine::UI::ILayoutGroup)
KELTO_DEFINE(LudraEngine::UI::ILayoutSelfController)
KELTO_DEFINE(LudraEngine::UI::ILayoutIgnorer)
