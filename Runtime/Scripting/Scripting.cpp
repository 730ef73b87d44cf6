/*
 * Connects native engine code with script objects: it reads and writes the native fields inside
 * them, makes wrappers for engine classes, raises script exceptions, reaches array elements and
 * inspects types for the serializer. The functions that raise first build their message and then
 * meet in one helper, which allocates the exception and throws it. Wrapper creation depends on the
 * object model installed through the global setter and gives null until there is one.
 */
#include "Runtime/Scripting/Scripting.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/ScriptingObjectModel.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
ScriptingObjectModel* g_ObjectModel = nullptr;

// Does not check for null, and the object must really start with these fields. With 8-byte
// pointers the offset is 16, which puts the identifier at 16 and, after 4 bytes of alignment, the
// cached pointer at 24.
ScriptingWrapperFields* Fields(ScriptingObject* object)
{
    return reinterpret_cast<ScriptingWrapperFields*>(reinterpret_cast<char*>(object) + Scripting::kWrapperFieldsOffset);
}

// The terminator takes one byte, so at most 5,119 bytes of a message survive.
constexpr size_t kRaiseBufferSize = 5120;

[[noreturn]] void RaiseOfClass(ScriptingClass* klass, const char* message)
{
    // A class that is not an exception would make the cast below write the message into an
    // unrelated object. A lookup that found nothing arrives here as null and takes the same way
    // out, so callers need not check their class.
    if (klass == nullptr || !Kelto::IsSubclassOf(klass, Kelto::ClassOf<System::Exception>()))
    {
        ErrorString("The script exception class to raise is missing; raising System.Exception instead");
        klass = Kelto::ClassOf<System::Exception>();
    }
    auto* exception = static_cast<System::Exception*>(Kelto::AllocateObject(klass));
    exception->_message = System::String::FromUTF8(message);
    // Has to leave the function, since it is declared as not returning and so are the raising
    // functions built on it.
    Kelto::Throw(exception);
}

// Formats into `buffer` (kRaiseBufferSize bytes); longer messages are cut.
#define KELTO_FORMAT_MESSAGE(buffer_, format_)                    \
    char buffer_[kRaiseBufferSize];                               \
    {                                                             \
        va_list args;                                             \
        va_start(args, format_);                                  \
        std::vsnprintf(buffer_, sizeof(buffer_), format_, args);  \
        va_end(args);                                             \
    }

ScriptingClass* CorlibClass(const char* nameSpace, const char* name)
{
    return Kelto::FindClass(Kelto::GetCorlib(), nameSpace, name);
}
}  // namespace

// The model is borrowed: replacing it, or setting null, does not delete the previous one.
void SetScriptingObjectModel(ScriptingObjectModel* model)
{
    g_ObjectModel = model;
}

ScriptingObjectModel* GetScriptingObjectModel()
{
    return g_ObjectModel;
}

namespace Scripting
{
void SetCachedPtrOnScriptingWrapper(ScriptingObject* wrapper, void* pointer)
{
    Fields(wrapper)->m_CachedPtr = pointer;
}

int32_t GetInstanceIDFromScriptingWrapper(ScriptingObject* wrapper)
{
    // Null reads as identifier 0 here, whereas the setters need a real wrapper.
    return wrapper ? Fields(wrapper)->m_InstanceID : 0;
}

void SetInstanceIDOnScriptingWrapper(ScriptingObject* wrapper, int32_t instanceID)
{
    Fields(wrapper)->m_InstanceID = instanceID;
}

void* GetIntPtrFieldOfScriptingObject(ScriptingObject* object)
{
    void* p;
    // The pointer is the object's first field here, so it lies at the offset itself (16 with
    // 8-byte pointers) and not at 24, where a wrapper keeps its cached pointer.
    std::memcpy(&p, reinterpret_cast<char*>(object) + kWrapperFieldsOffset, sizeof(p));
    return p;
}

void SetIntPtrFieldOfScriptingObject(ScriptingObject* object, void* pointer)
{
    std::memcpy(reinterpret_cast<char*>(object) + kWrapperFieldsOffset, &pointer, sizeof(pointer));
}

// Climbs from the class towards its base until a script class is found, so an engine class without
// one gets its nearest ancestor's wrapper: if 30 has none and its parent 20 has one, the result is
// of 20's class. The native fields are not filled in here, so the caller has to set them.
ScriptingObject* InstantiateScriptingWrapperForClassID(int classID)
{
    if (g_ObjectModel == nullptr)
        return nullptr;
    // Bounded: class chains are shallow, and a broken table must not loop.
    for (int depth = 0; depth < 256; ++depth)
    {
        if (ScriptingClass* klass = g_ObjectModel->ClassIDToScriptingClass(classID))
            return scripting_object_new(klass);
        // Identifier 0 ends the chain, but only after it has been looked up itself.
        if (classID == 0)
            break;
        int super = g_ObjectModel->GetSuperClassID(classID);
        // A class that names itself as its parent would only repeat the same lookup.
        if (super == classID)
            break;
        classID = super;
    }
    return nullptr;
}

ScriptingArray* CreateScriptingArrayFromScriptingObjects(ScriptingObject* const* objects, int count,
                                                         ScriptingClass* klass)
{
    // A negative count gives an empty array; converted to size_t unclamped, -1 would ask for the
    // largest possible length.
    ScriptingArray* array = scripting_array_new(klass, sizeof(void*), static_cast<size_t>(count < 0 ? 0 : count));
    // The array is tested in the loop condition, so if none was made the elements are skipped and
    // null is returned.
    for (int i = 0; array && i < count; ++i)
        SetScriptingArrayObjectElementImpl(array, i, objects[i]);
    return array;
}

void RaiseKeltoException(const char* format, ...)
{
    ScriptingClass* klass = nullptr;
    // The class is looked up in the first image alone, so its assembly has to come first in the
    // manager's list of names. Before any assembly is loaded the class stays null, and
    // System.Exception is raised instead.
    if (ScriptingAssemblies* manager = GetScriptingAssembliesPtr(); manager && manager->GetAssemblyCount() > 0)
        klass = scripting_class_from_name(manager->GetImageFromAssemblyIndex(0), "LudraEngine", "LudraException");
    KELTO_FORMAT_MESSAGE(message, format)
    RaiseOfClass(klass, message);
}

// The message has to be formatted inside each generated function, because va_start works only in
// the function that received the variable arguments.
#define KELTO_RAISE_FROM_CORLIB(Function_, Namespace_, Name_) \
    void Function_(const char* format, ...)                   \
    {                                                         \
        KELTO_FORMAT_MESSAGE(message, format)                 \
        RaiseOfClass(CorlibClass(Namespace_, Name_), message); \
    }
KELTO_RAISE_FROM_CORLIB(RaiseOutOfRangeException, "System", "IndexOutOfRangeException")
KELTO_RAISE_FROM_CORLIB(RaiseNullException, "System", "NullReferenceException")
KELTO_RAISE_FROM_CORLIB(RaiseArgumentException, "System", "ArgumentException")
KELTO_RAISE_FROM_CORLIB(RaiseSecurityException, "System.Security", "SecurityException")
#undef KELTO_RAISE_FROM_CORLIB

void RaiseNullExceptionObject(ScriptingObject*)
{
    RaiseOfClass(CorlibClass("System", "NullReferenceException"), "");
}

void RaiseNotOfClass(const char* className)
{
    // Joined instead of formatted, so a long class name is not cut and a percent sign in it has no
    // effect.
    const std::string message = std::string("The object is not a ") + className + ".";
    RaiseOfClass(CorlibClass("System", "InvalidCastException"), message.c_str());
}

void SetScriptingArrayObjectElementImpl(ScriptingArray* array, int index, ScriptingObject* object)
{
    *GetScriptingArrayObjectElementImpl(array, index) = object;
}

void SetScriptingArrayStringElementImpl(ScriptingArray* array, int index, ScriptingString* string)
{
    *GetScriptingArrayStringElementImpl(array, index) = string;
}

// Returns a pointer into the array itself. The element size has to agree with the one the array
// was created with, and the index must not be negative, since the conversion would turn it into a
// huge one.
Kelto::Ref<ScriptingObject>* GetScriptingArrayObjectElementImpl(ScriptingArray* array, int index)
{
    return static_cast<Kelto::Ref<ScriptingObject>*>(
        scripting_array_element_ptr(array, static_cast<size_t>(index), sizeof(void*)));
}

Kelto::Ref<ScriptingString>* GetScriptingArrayStringElementImpl(ScriptingArray* array, int index)
{
    return static_cast<Kelto::Ref<ScriptingString>*>(
        scripting_array_element_ptr(array, static_cast<size_t>(index), sizeof(void*)));
}

ScriptingObject* GetScriptingArrayObjectElementNoRefImpl(ScriptingArray* array, int index)
{
    return *GetScriptingArrayObjectElementImpl(array, index);
}

ScriptingString* GetScriptingArrayStringElementNoRefImpl(ScriptingArray* array, int index)
{
    return *GetScriptingArrayStringElementImpl(array, index);
}

bool IsSystemCollectionsGenericList(ScriptingClass* klass)
{
    // The name is that of the generic type with one parameter. Comparing the image too keeps out a
    // class of the same name from another assembly.
    return klass != nullptr && klass->name == "List`1" && klass->image == Kelto::GetCorlib();
}

ScriptingField* BackingArrayFieldForListOfT(ScriptingClass* klass)
{
    if (!IsSystemCollectionsGenericList(klass) || klass->fields.size() < 2)
        return nullptr;
    // Picked by position, so changing the order of the list type's fields changes what the
    // serializer gets. The size test above keeps the index in range.
    return klass->fields[1];
}

// Reads through the field's type, that type's class and the field's parent, so none of them may be
// null. The text is cut after 1,023 bytes.
std::string ErrorMessageForUnsupportedEnumField(ScriptingField* field)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof(buffer), "Unsupported enum type '%s' used for field '%s' in class '%s'",
                  field->type->klass->name.c_str(), field->name.c_str(), field->parent->name.c_str());
    return buffer;
}

// Runs the constructor on an object that already exists. An exception from it ends here as a log
// entry, so the caller is not told and the object stays as far as the constructor got.
void RuntimeObjectInitLogException(ScriptingObject* object)
{
    if (object == nullptr)
        return;
    ScriptingException* exception = nullptr;
    scripting_object_invoke_default_constructor(object, &exception);
    if (exception != nullptr)
        LogException(exception, 0, "");
}
}  // namespace Scripting

int GetScriptingArraySize(ScriptingArray* array)
{
    return static_cast<int>(scripting_array_length(array));
}

std::string ICallString::AsUTF8() const
{
    // Converts anew on each call, and the implicit conversion to std::string comes here as well,
    // so keep the result when it is needed more than once.
    return scripting_cpp_string_for(m_String);
}
