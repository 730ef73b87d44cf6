/*
 * Enters the standard utility behaviours, and the nested lists, entries and enums they use, into
 * the class registry by asking Kelto::ClassOf for each in a single call. The results are dropped,
 * as the calls are made for their effect. It has to run before scene or bundle data that names one
 * of these types is read.
 */
#include "LudraStandardAssets/Utility/UtilityAssembly.h"

#include "LudraStandardAssets/Utility/CameraMotion.h"
#include "LudraStandardAssets/Utility/ObjectUtilities.h"
#include "LudraStandardAssets/Utility/Waypoints.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

void LudraStandardAssets::DeclareStandardAssetClasses()
{
    using namespace LudraStandardAssets::Utility;
    // Nested types have lines of their own beside their owner, so a new serialized list, entry or
    // enum is added here along with its behaviour.
    Kelto::ClassOf<WaypointCircuit>();
    Kelto::ClassOf<WaypointCircuit::WaypointList>();
    Kelto::ClassOf<WaypointCircuit::RoutePoint>();
    Kelto::ClassOf<WaypointProgressTracker>();
    Kelto::ClassOf<WaypointProgressTracker::ProgressStyle>();
    Kelto::ClassOf<SmoothFollow>();
    Kelto::ClassOf<FollowTarget>();
    Kelto::ClassOf<CurveControlledBob>();
    Kelto::ClassOf<LerpControlledBob>();
    Kelto::ClassOf<FOVKick>();
    Kelto::ClassOf<CameraRefocus>();
    Kelto::ClassOf<ActivateTrigger>();
    Kelto::ClassOf<ActivateTrigger::Mode>();
    Kelto::ClassOf<AutoMobileShaderSwitch>();
    Kelto::ClassOf<AutoMobileShaderSwitch::ReplacementDefinition>();
    Kelto::ClassOf<AutoMobileShaderSwitch::ReplacementList>();
    Kelto::ClassOf<AutoMoveAndRotate>();
    Kelto::ClassOf<AutoMoveAndRotate::Vector3andSpace>();
    Kelto::ClassOf<DragRigidbody>();
    Kelto::ClassOf<DynamicShadowSettings>();
    Kelto::ClassOf<FPSCounter>();
    Kelto::ClassOf<ObjectResetter>();
    Kelto::ClassOf<ParticleSystemDestroyer>();
    Kelto::ClassOf<PlatformSpecificContent>();
    Kelto::ClassOf<PlatformSpecificContent::BuildTargetGroup>();
    Kelto::ClassOf<SimpleActivatorMenu>();
    Kelto::ClassOf<TimedObjectActivator>();
    Kelto::ClassOf<TimedObjectActivator::Action>();
    Kelto::ClassOf<TimedObjectActivator::Entry>();
    Kelto::ClassOf<TimedObjectActivator::Entries>();
    Kelto::ClassOf<TimedObjectDestructor>();
}
