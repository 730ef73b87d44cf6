/*
 * Works out the stored layout of a script class by creating an instance and running the serializer
 * over it with a proxy that writes into a type tree.
 */
#include "Runtime/KeltoBridge/ScriptStoredFields.h"

#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

bool GenerateStoredScriptFields(const std::string& assembly, const std::string& nameSpace,
                                const std::string& className, TypeTree& fields)
{
    ScriptingClass* klass = scripting_class_from_fullname(assembly.c_str(), nameSpace.c_str(), className.c_str());
    // An instance of its own: the serializer lays out the fields of an object.
    ScriptingObject* instance = klass != nullptr ? scripting_object_new(klass) : nullptr;
    if (instance == nullptr)
        return false;
    // Cleared once an instance exists, so a failed call leaves the caller's tree as it was.
    fields.Clear();
    ProxyTransfer proxy(fields, 0);
    proxy.BeginTransfer("Base", className.c_str(), nullptr, 0);
    TransferScriptingObject(proxy, instance, klass, nullptr);
    proxy.EndTransfer();
    return true;
}
