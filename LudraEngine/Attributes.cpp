/*
 * Holds the attribute code too long for the header, and the definitions of the attribute classes.
 * DefaultValueAttribute compares by the value it carries, so separate instances with equal values
 * count as equal. TypeInferenceRuleAttribute turns its enum value into text once, in the
 * constructor, and ToString then returns that text.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Attributes.h"
#include <string>

namespace LudraEngine::Internal
{
bool DefaultValueAttribute::Equals(System::Object* obj)
{
    // Null and objects of other classes both come out as null here, so neither can be equal.
    auto* other = dynamic_cast<DefaultValueAttribute*>(obj);
    if (other == nullptr)
        return false;
    // Handled apart because a null value has no Equals to call.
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
    // Indexed by the enum's number, so the order must match TypeInferenceRules exactly; a new
    // enumerator needs its name at the same place.
    static const char* const kNames[] = {"TypeReferencedByFirstArgument", "TypeReferencedBySecondArgument",
                                         "ArrayOfTypeReferencedByFirstArgument", "TypeOfFirstArgument"};
    // As unsigned, a negative value becomes a very large one, so the single comparison below
    // covers both ends of the range.
    auto index = static_cast<uint32_t>(rule);
    // Values 0 to 3 give a name, 2 for example ArrayOfTypeReferencedByFirstArgument. Others are
    // written as a signed number: 7 gives "7" and -1 gives "-1".
    _rule = index < std::size(kNames) ? System::String::FromUTF8(kNames[index])
                                      : System::String::FromUTF8(std::to_string(static_cast<int32_t>(rule)));
}
}  // namespace LudraEngineInternal

// Each attribute class of the header has its line here, including those made by the marker macro.
// A new class needs one too.
KELTO_DEFINE(LudraEngine::RequireComponent)
KELTO_DEFINE(LudraEngine::DisallowMultipleComponent)
KELTO_DEFINE(LudraEngine::ExecuteInEditMode)
KELTO_DEFINE(LudraEngine::HideInInspector)
KELTO_DEFINE(LudraEngine::SerializeField)
KELTO_DEFINE(LudraEngine::SerializePrivateVariables)
KELTO_DEFINE(LudraEngine::SelectionBaseAttribute)
KELTO_DEFINE(LudraEngine::PropertyAttribute)
KELTO_DEFINE(LudraEngine::WrapperlessIcall)
KELTO_DEFINE(LudraEngine::WritableAttribute)
KELTO_DEFINE(LudraEngine::ImageEffectOpaque)
KELTO_DEFINE(LudraEngine::ImageEffectTransformsToLDR)
KELTO_DEFINE(LudraEngine::AssemblyIsEditorAssembly)
KELTO_DEFINE(LudraEngine::AddComponentMenu)
KELTO_DEFINE(LudraEngine::ContextMenu)
KELTO_DEFINE(LudraEngine::TooltipAttribute)
KELTO_DEFINE(LudraEngine::SpaceAttribute)
KELTO_DEFINE(LudraEngine::RangeAttribute)
KELTO_DEFINE(LudraEngine::MultilineAttribute)
KELTO_DEFINE(LudraEngine::TextAreaAttribute)
KELTO_DEFINE(LudraEngine::RuntimeStructAlignmentAttribute)
KELTO_DEFINE(LudraEngine::Internal::ExcludeFromDocsAttribute)

KELTO_DEFINE(LudraEngine::Serialization::FormerlySerializedAsAttribute)
KELTO_DEFINE(LudraEngine::Internal::DefaultValueAttribute)
KELTO_DEFINE(LudraEngineInternal::TypeInferenceRuleAttribute)
