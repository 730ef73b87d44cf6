#include "Runtime/BaseClasses/PPtr.h"

Object* ResolvePPtrInstanceID(int32_t instanceID)
{
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectFromPersistentManager(instanceID);
}
