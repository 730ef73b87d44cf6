#include "vask/widgets/interaction/UITable.h"

KELTO_DEFINE(vask::widgets::UITable)
