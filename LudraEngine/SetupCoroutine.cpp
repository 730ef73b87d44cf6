#include "LudraEngine/SetupCoroutine.h"

#include <charconv>
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"

namespace LudraEngine
{
namespace
{
// The argument as the one parameter's value, or false when it cannot be.
bool Convert(System::Object* argument, const Kelto::ScriptType* parameter, System::Object*& boxed)
{
    using namespace Kelto;
    if (parameter->code == kTypeString)
    {
        boxed = argument == nullptr ? nullptr : argument->ToString();
        return true;
    }
    auto* text = argument != nullptr && argument->GetKeltoClass() == ClassOf<System::String>()
                     ? static_cast<System::String*>(argument)
                     : nullptr;
    if (text == nullptr)
        return false;
    const std::string s = text->ToUTF8();
    const char* end = s.data() + s.size();
    if (parameter->code == kTypeI4)
    {
        int32_t value = 0;
        if (std::from_chars(s.data(), end, value).ptr != end || s.empty())
            return false;
        boxed = BoxValue(parameter->klass, &value);
        return true;
    }
    if (parameter->code == kTypeR4 || parameter->code == kTypeR8)
    {
        double value = 0;
        if (std::from_chars(s.data(), end, value).ptr != end || s.empty())
            return false;
        const float single = static_cast<float>(value);
        boxed = parameter->code == kTypeR4 ? BoxValue(parameter->klass, &single) : BoxValue(parameter->klass, &value);
        return true;
    }
    return false;
}
}  // namespace

System::Object* SetupCoroutine::InvokeMember(System::Object* behaviour, System::String* name, System::Object* argument)
{
    Kelto::NotNull(behaviour);
    const std::string methodName = name != nullptr ? name->ToUTF8() : std::string();
    for (Kelto::ScriptClass* k = behaviour->GetKeltoClass(); k != nullptr; k = k->parent)
    {
        for (Kelto::ScriptMethod* m : k->methods)
        {
            if (m->isStatic || m->name != methodName.c_str() || m->ParameterCount() != 1)
                continue;
            System::Object* boxed = nullptr;
            if (!Convert(argument, m->parameters[0], boxed))
                Kelto::Raise<System::ArgumentException>("The argument does not convert to the method's parameter.");
            // Value parameters are passed by the address of the boxed value.
            void* args[1] = {boxed};
            if (boxed != nullptr && m->parameters[0]->klass->isValueType)
                args[0] = reinterpret_cast<char*>(boxed) + Kelto::kBoxOffset;
            return m->invoker(behaviour, args);
        }
    }
    Kelto::Raise<System::ArgumentException>("No method of that name takes one parameter.");
}
}  // namespace LudraEngine

KELTO_DEFINE_CLASS(LudraEngine::SetupCoroutine, "LudraEngine.dll", "LudraEngine", "SetupCoroutine")
{
    KELTO_STATIC_METHOD(InvokeMember);
}
