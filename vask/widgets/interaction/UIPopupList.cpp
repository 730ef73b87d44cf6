#include "vask/widgets/interaction/UIPopupList.h"

#include "LudraEngine/GameObject.h"

KELTO_DEFINE(vask::widgets::UIPopupList)
