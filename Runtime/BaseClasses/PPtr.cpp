/*
 * Turns instance identifiers into object pointers and refuses an object whose class does not fit
 * the reference.
 */
#include "Runtime/BaseClasses/PPtr.h"

#include <string>

#include "Runtime/Utilities/LogAssert.h"

Object* ResolvePPtrInstanceID(int32_t instanceID)
{
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectFromPersistentManager(instanceID);
}

Object* CheckPPtrClass(Object* object, int32_t instanceID, int32_t classID)
{
    // Null passes through without an error, because a missing target is not a class mismatch.
    if (object == nullptr || Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return object;
    // Either name can be null, and appending a null pointer to a std::string is undefined, hence
    // the "?" below.
    const char* expected = Object::ClassIDToString(classID);
    const char* found = Object::ClassIDToString(object->GetClassID());
    ErrorStringObject(std::string("The reference to instance ") + std::to_string(instanceID) + " expects a " +
                          (expected != nullptr ? expected : "?") + " but the object is a " +
                          (found != nullptr ? found : "?"),
                      instanceID);
    return nullptr;
}
