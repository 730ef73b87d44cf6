/*
 * Queues one callback for the module's class registration; when that callback runs, it registers
 * the canvas renderer, the canvas group and the canvas, in that order.
 */
#include "Runtime/UI/UIClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
void RegisterUIClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_CanvasRenderer();
    RegisterClass_CanvasGroup();
    RegisterClass_Canvas();
}
}  // namespace

void RegisterUIClasses()
{
    RegisterModuleClassRegistration(&RegisterUIClassesWithContext);
}
