/*
 * Hands the engine's classes to the class registry at start-up. RegisterAllClassesGranular first
 * calls the core classes' own registration functions, then runs the functions that other libraries
 * have enrolled in a fixed array. A library must enrol before that call, since the array is walked
 * once per call and later entries wait for another.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr int kMaxModuleClassRegistrations = 22;
// Filled from the front and never emptied, so the first null slot marks the end for both the
// search and the walk.
ModuleClassRegistrationFunction gModuleClassRegistrations[kMaxModuleClassRegistrations] = {};
}  // namespace

bool RegisterModuleClassRegistration(ModuleClassRegistrationFunction function)
{
    if (function == nullptr)
        return false;
    for (ModuleClassRegistrationFunction& slot : gModuleClassRegistrations)
    {
        // Enrolling the same function twice succeeds without taking a second slot, so its classes
        // are not registered twice.
        if (slot == function)
            return true;
        if (slot == nullptr)
        {
            slot = function;
            return true;
        }
    }
    ErrorString("Too many module class registrations; the rest are dropped");
    return false;
}

void InvokeRegisterStaticallyLinkedModuleClasses(ClassRegistrationContext& context)
{
    for (ModuleClassRegistrationFunction function : gModuleClassRegistrations)
    {
        if (function == nullptr)
            break;
        function(context);
        ++context.registeredFunctions;
    }
}

void RegisterAllClassesGranular()
{
    // The core classes implemented here, in the engine's registration order;
    // the others of that order register from their own libraries.
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_LevelGameManager();
    RegisterClass_Transform();
    RegisterClass_RectTransform();
    RegisterClass_GlobalGameManager();
    RegisterClass_GameManager();
    RegisterClass_EditorExtension();
    RegisterClass_TagManager();
    RegisterClass_NamedObject();
    RegisterClass_TextAsset();
    RegisterClass_Behaviour();
    RegisterClass_DelayedCallManager();

    // Starts at zero and counts the module functions that were run.
    ClassRegistrationContext context;
    InvokeRegisterStaticallyLinkedModuleClasses(context);
}

void RegisterAllClasses()
{
    RegisterAllClassesGranular();
}
