// The attributes script classes carry for the engine: required components,
// one-per-object behaviours, edit-mode behaviours, serialization and former
// field names; and the plain-data ones (inspector hints, menus, compiler
// markers) that exist so that classes carrying them load.
#pragma once

#include "Runtime/Kelto/System/Attribute.h"

namespace LudraEngine
{
// Names up to three component types. AttributeHelperEngine reads all three fields through the
// instance, so a value set here decides what GetRequiredComponents returns.
class RequireComponent : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    // Fills the first field only; readers must expect null in the other two.
    void Ctor(System::Type* requiredComponent) { m_Type0 = requiredComponent; }
    KELTO_MEMBER(System::Type*, m_Type0);
    KELTO_MEMBER(System::Type*, m_Type1);
    KELTO_MEMBER(System::Type*, m_Type2);
};

// Makes an attribute without data: being present on a class or member is all it says. The base is
// a parameter, and the macro is undefined again at the end of this namespace.
#define LUDRA_MARKER_ATTRIBUTE(Name_, Base_) \
    class Name_ : public Base_                \
    {                                         \
        KELTO_SCRIPT_CLASS(Base_)             \
    public:                                   \
        void Ctor() {}                        \
    };

// AttributeHelperEngine looks for this marker and ExecuteInEditMode by class, never by instance.
// PropertyAttribute has to stay above the classes further down that derive from it.
LUDRA_MARKER_ATTRIBUTE(DisallowMultipleComponent, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(ExecuteInEditMode, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(HideInInspector, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(SerializeField, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(SerializePrivateVariables, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(SelectionBaseAttribute, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(PropertyAttribute, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(WrapperlessIcall, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(WritableAttribute, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(AssemblyIsEditorAssembly, System::Attribute)
// On "OnRenderImage": the effect runs on the opaque picture, before
// transparent objects; it turns an HDR picture into LDR.
LUDRA_MARKER_ATTRIBUTE(ImageEffectOpaque, System::Attribute)
LUDRA_MARKER_ATTRIBUTE(ImageEffectTransformsToLDR, System::Attribute)

class AddComponentMenu : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    // Leaves m_Ordering untouched, so the order is 0 when none is given.
    void Ctor(System::String* menuName) { m_AddComponentMenu = menuName; }
    void Ctor(System::String* menuName, int32_t order)
    {
        m_AddComponentMenu = menuName;
        m_Ordering = order;
    }
    // Set only by the constructors; the class offers no accessor for either field.
    KELTO_MEMBER(System::String*, m_AddComponentMenu, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Ordering, .Flags(Kelto::kFieldPrivate));
};

// Carries the text of one menu item and nothing else.
class ContextMenu : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    void Ctor(System::String* name) { m_ItemName = name; }
    KELTO_MEMBER(System::String*, m_ItemName, .Flags(Kelto::kFieldPrivate));
};

// First of the attributes built on PropertyAttribute, which lets a reader find them all by that
// base class. Each only stores its constructor's arguments.
class TooltipAttribute : public PropertyAttribute
{
    KELTO_SCRIPT_CLASS(PropertyAttribute)
public:
    void Ctor(System::String* text) { tooltip = text; }
    KELTO_MEMBER(System::String*, tooltip);
};

class SpaceAttribute : public PropertyAttribute
{
    KELTO_SCRIPT_CLASS(PropertyAttribute)
public:
    void Ctor(float inHeight) { height = inHeight; }
    KELTO_MEMBER(float, height);
};

// Holds the two limits as given, without comparing them or applying them to a value.
class RangeAttribute : public PropertyAttribute
{
    KELTO_SCRIPT_CLASS(PropertyAttribute)
public:
    void Ctor(float inMin, float inMax)
    {
        min = inMin;
        max = inMax;
    }
    KELTO_MEMBER(float, min);
    KELTO_MEMBER(float, max);
};

// Carries a single line count, where TextAreaAttribute below carries a lower and an upper one.
class MultilineAttribute : public PropertyAttribute
{
    KELTO_SCRIPT_CLASS(PropertyAttribute)
public:
    void Ctor(int32_t inLines) { lines = inLines; }
    KELTO_MEMBER(int32_t, lines);
};

class TextAreaAttribute : public PropertyAttribute
{
    KELTO_SCRIPT_CLASS(PropertyAttribute)
public:
    void Ctor(int32_t inMinLines, int32_t inMaxLines)
    {
        minLines = inMinLines;
        maxLines = inMaxLines;
    }
    KELTO_MEMBER(int32_t, minLines);
    KELTO_MEMBER(int32_t, maxLines);
};

class RuntimeStructAlignmentAttribute : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    // Set in the constructor because a plain field would start at 0; an instance made without
    // arguments therefore reads 1.
    void Ctor() { Align = 1; }
    KELTO_MEMBER(int32_t, Align);
};

namespace Serialization
{
// One instance holds one former name.
class FormerlySerializedAsAttribute : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    void Ctor(System::String* oldName) { m_oldName = oldName; }
    KELTO_METHOD_DECL(System::String*, get_oldName, ()) { return m_oldName; }
    KELTO_MEMBER(System::String*, m_oldName, .Flags(Kelto::kFieldPrivate));
};
}  // namespace Serialization

namespace Internal
{
// Carries a value for a parameter or member and compares by that value, not by identity.
class DefaultValueAttribute : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    // Takes text only, though the field and get_Value are typed as Object. Equals and GetHashCode
    // therefore reach the text through virtual calls.
    void Ctor(System::String* value) { DefaultValue = value; }
    KELTO_METHOD_DECL(System::Object*, get_Value, ()) { return DefaultValue; }
    // Overridden together with GetHashCode, since attributes with equal values must also hash
    // alike to work as keys. Change both or neither.
    KELTO_METHOD_DECL(bool, Equals, (System::Object* obj)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override;
    KELTO_MEMBER(System::Object*, DefaultValue, .Flags(Kelto::kFieldPrivate));
};

LUDRA_MARKER_ATTRIBUTE(ExcludeFromDocsAttribute, System::Attribute)
}  // namespace Internal
#undef LUDRA_MARKER_ATTRIBUTE
}  // namespace LudraEngine

namespace LudraEngineInternal
{
// The numbers run from 0 in the order written, and the constructor of TypeInferenceRuleAttribute
// uses them as indexes into its table of names. Inserting or moving an enumerator shifts the later
// ones, so the table must change with it.
enum class TypeInferenceRules : int32_t
{
    TypeReferencedByFirstArgument,
    TypeReferencedBySecondArgument,
    ArrayOfTypeReferencedByFirstArgument,
    TypeOfFirstArgument,
};
KELTO_ENUM(TypeInferenceRules)

class TypeInferenceRuleAttribute : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    // Keeps the enumerator's name.
    void Ctor(TypeInferenceRules rule);
    // Accepts any text, so a rule is not limited to the enum's names.
    void Ctor(System::String* rule) { _rule = rule; }
    // Gives back the stored text, whichever constructor set it, so readers need not know whether
    // the rule came as enum or text.
    KELTO_METHOD_DECL(System::String*, ToString, ()) override { return _rule; }
    KELTO_MEMBER(System::String*, _rule, .Flags(Kelto::kFieldPrivate));
};
}  // namespace LudraEngineInternal
