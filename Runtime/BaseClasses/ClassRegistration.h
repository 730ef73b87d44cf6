// Start-up registration of the engine's classes.
//
// Every implemented class has a RegisterClass_<Name>() that hands its
// callbacks to the class registry. This library's classes are registered by
// RegisterAllClassesGranular; a later library adds one function that calls
// its own RegisterClass_ functions and enrols it with
// RegisterModuleClassRegistration (from its module registration, which the
// module manager calls explicitly), so no central list needs editing and no
// registration can be dropped by static linking. Classes of the class table
// without an implementation are registered from the table by
// Object::InitializeAllClasses.
#pragma once

struct ClassRegistrationContext
{
    int registeredFunctions = 0;
};

using ModuleClassRegistrationFunction = void (*)(ClassRegistrationContext& context);

// Fills the first free of 22 slots; false when they are all taken.
bool RegisterModuleClassRegistration(ModuleClassRegistrationFunction function);
void InvokeRegisterStaticallyLinkedModuleClasses(ClassRegistrationContext& context);

void RegisterAllClassesGranular();
void RegisterAllClasses();
