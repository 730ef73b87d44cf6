#include "Runtime/UI/UIClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/UI/CanvasGroup.h"

namespace
{
void RegisterUIClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_CanvasGroup();
}
}  // namespace

void RegisterUIClasses()
{
    RegisterModuleClassRegistration(&RegisterUIClassesWithContext);
}
