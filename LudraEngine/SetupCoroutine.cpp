#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/SetupCoroutine.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Number.h"

namespace LudraEngine
{
namespace
{
// Numbers in the invariant form, anything else by its ToString.
System::String* TextOf(System::Object* argument)
{
    using namespace Kelto;
    ScriptClass* klass = argument->GetKeltoClass();
    const void* value = reinterpret_cast<const char*>(argument) + kBoxOffset;
    if (klass == ClassOf<float>())
        return System::Single::ToString(*static_cast<const float*>(value));
    if (klass == ClassOf<double>())
        return System::Double::ToString(*static_cast<const double*>(value));
    if (klass == ClassOf<int32_t>())
        return System::Int32::ToString(*static_cast<const int32_t*>(value));
    return argument->ToString();
}

// The argument as the one parameter's value, or false when it cannot be.
bool Convert(System::Object* argument, const Kelto::ScriptType* parameter, System::Object*& boxed)
{
    using namespace Kelto;
    // A by-reference parameter wants an address to write to, which a call
    // by name cannot give.
    if (parameter->byRef)
        return false;
    if (parameter->code == kTypeString)
    {
        boxed = argument == nullptr ? nullptr : TextOf(argument);
        return true;
    }
    auto* text = argument != nullptr && argument->GetKeltoClass() == ClassOf<System::String>()
                     ? static_cast<System::String*>(argument)
                     : nullptr;
    if (text == nullptr)
        return false;
    if (parameter->code == kTypeI4)
    {
        int32_t value = 0;
        if (!System::Int32::TryParse(text, value))
            return false;
        boxed = BoxValue(parameter->klass, &value);
        return true;
    }
    if (parameter->code == kTypeR4)
    {
        float value = 0;
        if (!System::Single::TryParse(text, value))
            return false;
        boxed = BoxValue(parameter->klass, &value);
        return true;
    }
    if (parameter->code == kTypeR8)
    {
        double value = 0;
        if (!System::Double::TryParse(text, value))
            return false;
        boxed = BoxValue(parameter->klass, &value);
        return true;
    }
    return false;
}

// The one-parameter method of that name and kind on the class chain from
// `klass`, called on `target` (null for a static one).
System::Object* InvokeByName(Kelto::ScriptClass* klass, System::Object* target, bool isStatic, System::String* name,
                             System::Object* argument)
{
    const std::string methodName = name != nullptr ? name->ToUTF8() : std::string();
    for (Kelto::ScriptClass* k = klass; k != nullptr; k = k->parent)
    {
        for (Kelto::ScriptMethod* m : k->methods)
        {
            if (m->isStatic != isStatic || m->name != methodName.c_str() || m->ParameterCount() != 1)
                continue;
            System::Object* boxed = nullptr;
            if (!Convert(argument, m->parameters[0], boxed))
                Kelto::Raise<System::ArgumentException>("The argument does not convert to the method's parameter.");
            // Value parameters are passed by the address of the boxed value.
            void* args[1] = {boxed};
            if (boxed != nullptr && m->parameters[0]->klass->isValueType)
                args[0] = reinterpret_cast<char*>(boxed) + Kelto::kBoxOffset;
            return m->invoker(target, args);
        }
    }
    Kelto::Raise<System::ArgumentException>("No method of that name takes one parameter.");
}
}  // namespace

System::Object* SetupCoroutine::InvokeMember(System::Object* behaviour, System::String* name, System::Object* argument)
{
    Kelto::NotNull(behaviour);
    return InvokeByName(behaviour->GetKeltoClass(), behaviour, false, name, argument);
}

System::Object* SetupCoroutine::InvokeStatic(System::Type* klass, System::String* name, System::Object* argument)
{
    Kelto::NotNull(klass);
    return InvokeByName(klass->m_Class, nullptr, true, name, argument);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::SetupCoroutine)
