/*
 * Enrols the line, trail and billboard renderers and the billboard asset through one callback
 * handed to the module registration.
 */
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"
#include "Runtime/Graphics/CameraFacing/LineRenderer.h"
#include "Runtime/Graphics/CameraFacing/TrailRenderer.h"

namespace
{
// The context stays unnamed because none of the four registrations needs it.
void RegisterCameraFacingClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_LineRenderer();
    RegisterClass_TrailRenderer();
    RegisterClass_BillboardAsset();
    RegisterClass_BillboardRenderer();
}
}  // namespace

void RegisterCameraFacingClasses()
{
    RegisterModuleClassRegistration(&RegisterCameraFacingClassesWithContext);
}
