// What the bridge asks of a behaviour class's attributes: the components it
// requires, the class that forbids a second one per game object, whether it
// runs in edit mode. Each walks the class and its bases up to (not
// including) KeltoBehaviour, reading each class's own attributes.
#pragma once

#include "LudraEngine/Attributes.h"
#include "Runtime/Kelto/System/Collections/Stack.h"

namespace LudraEngine
{
class AttributeHelperEngine : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Initialize(&MakeEmptyArrays))
public:
    // Null when nothing in the walk requires a component; a class directly
    // under KeltoBehaviour with exactly one RequireComponent gets that
    // attribute's three types, nulls included.
    KELTO_METHOD_DECL(static Kelto::Array<System::Type*>*, GetRequiredComponents, (System::Type* klass));
    // The class nearest KeltoBehaviour that carries DisallowMultipleComponent.
    KELTO_METHOD_DECL(static System::Type*, GetParentTypeDisallowingMultipleInclusion, (System::Type* type));
    KELTO_METHOD_DECL(static bool, CheckIsEditorScript, (System::Type* klass));

    // Empty arrays made when the class is declared; nothing reads them.
    KELTO_STATIC_MEMBER(Kelto::Array<DisallowMultipleComponent*>*, _disallowMultipleComponentArray,
                        .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<ExecuteInEditMode*>*, _executeInEditModeArray, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Kelto::Array<RequireComponent*>*, _requireComponentArray, .Flags(Kelto::kFieldPrivate));

private:
    static void MakeEmptyArrays();
};
}  // namespace LudraEngine

namespace LudraEngineInternal
{
// The object stack the engine's script side keeps its own state in.
class GenericStack : public System::Collections::Stack
{
    KELTO_SCRIPT_CLASS(System::Collections::Stack)
public:
    void Ctor() { System::Collections::Stack::Ctor(); }
};
}  // namespace LudraEngineInternal
