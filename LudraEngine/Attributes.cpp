#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Attributes.h"

namespace LudraEngine::Internal
{
bool DefaultValueAttribute::Equals(System::Object* obj)
{
    auto* other = dynamic_cast<DefaultValueAttribute*>(obj);
    if (other == nullptr)
        return false;
    if (DefaultValue == nullptr)
        return other->DefaultValue == nullptr;
    return DefaultValue->Equals(other->DefaultValue);
}

int32_t DefaultValueAttribute::GetHashCode()
{
    return DefaultValue == nullptr ? System::Attribute::GetHashCode() : DefaultValue->GetHashCode();
}
}  // namespace LudraEngine::Internal

namespace LudraEngineInternal
{
KELTO_DEFINE_ENUM(TypeInferenceRules, "LudraEngine.dll", "LudraEngineInternal", "TypeInferenceRules")

void TypeInferenceRuleAttribute::Ctor(TypeInferenceRules rule)
{
    static const char* const kNames[] = {"TypeReferencedByFirstArgument", "TypeReferencedBySecondArgument",
                                         "ArrayOfTypeReferencedByFirstArgument", "TypeOfFirstArgument"};
    auto index = static_cast<uint32_t>(rule);
    _rule = index < std::size(kNames) ? System::String::FromUTF8(kNames[index])
                                      : System::String::FromUTF8(std::to_string(static_cast<int32_t>(rule)));
}
}  // namespace LudraEngineInternal

#define LUDRA_DEFINE_ATTRIBUTE(Type_, Namespace_, Name_) \
    KELTO_DEFINE_CLASS(Type_, "LudraEngine.dll", Namespace_, Name_) {}

KELTO_DEFINE(LudraEngine::RequireComponent)
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::DisallowMultipleComponent, "LudraEngine", "DisallowMultipleComponent")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::ExecuteInEditMode, "LudraEngine", "ExecuteInEditMode")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::HideInInspector, "LudraEngine", "HideInInspector")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::SerializeField, "LudraEngine", "SerializeField")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::SerializePrivateVariables, "LudraEngine", "SerializePrivateVariables")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::SelectionBaseAttribute, "LudraEngine", "SelectionBaseAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::PropertyAttribute, "LudraEngine", "PropertyAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::WrapperlessIcall, "LudraEngine", "WrapperlessIcall")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::WritableAttribute, "LudraEngine", "WritableAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::AssemblyIsEditorAssembly, "LudraEngine", "AssemblyIsEditorAssembly")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::AddComponentMenu, "LudraEngine", "AddComponentMenu")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::ContextMenu, "LudraEngine", "ContextMenu")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::TooltipAttribute, "LudraEngine", "TooltipAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::SpaceAttribute, "LudraEngine", "SpaceAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::RangeAttribute, "LudraEngine", "RangeAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::MultilineAttribute, "LudraEngine", "MultilineAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::TextAreaAttribute, "LudraEngine", "TextAreaAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::RuntimeStructAlignmentAttribute, "LudraEngine", "RuntimeStructAlignmentAttribute")
LUDRA_DEFINE_ATTRIBUTE(LudraEngine::Internal::ExcludeFromDocsAttribute, "LudraEngine.Internal", "ExcludeFromDocsAttribute")

KELTO_DEFINE(LudraEngine::Serialization::FormerlySerializedAsAttribute)
KELTO_DEFINE(LudraEngine::Internal::DefaultValueAttribute)
KELTO_DEFINE_CLASS(LudraEngineInternal::TypeInferenceRuleAttribute, "LudraEngine.dll", "LudraEngineInternal",
                   "TypeInferenceRuleAttribute")
{
}
#undef LUDRA_DEFINE_ATTRIBUTE
