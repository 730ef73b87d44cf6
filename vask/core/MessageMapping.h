// What the tag-based format knows of a class: its contract identifier, a
// factory and the ordered members to encode. Classes declare it themselves
// through attribute instances on the script runtime's registry records:
//
//   class HeroDTO : public System::Object
//   {
//       KELTO_SCRIPT_CLASS(System::Object)
//       KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(10000200)))
//   public:
//       KELTO_MEMBER(int32_t, heroID, .Attribute(vask::core::ProtoExField(1)));
//       KELTO_MEMBER(List<int32_t>*, skills, .Attribute(vask::core::ProtoExField(2, {.unpacked = true})));
//   };
//
//   KELTO_DEFINE(HeroDTO)
//
// MessageMapping::RegistType reads those records into a MessageInfo.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoFwd.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/core/ProtoExTags.h"

namespace vask::core
{
struct ProtoExCodec;

class ProtoExContractAttribute : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(int32_t contractID) { protoExID = ProtoExID::Create(contractID); }
    ProtoExID* get_ProtoExID() { return protoExID; }
    KELTO_MEMBER(ProtoExID*, protoExID);
    const ProtoExCodec* codec = nullptr;  // generated for the class (vask/core/ProtoExCodec.h), if it has one
};

class ProtoExFieldAttribute : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // ArgumentException for a field identifier of 0 or less.
    void Ctor(int32_t fieldID);
    KELTO_MEMBER(int32_t, FieldID);
    KELTO_MEMBER(FieldFormat, Format);
    KELTO_MEMBER(bool, ExplicitType);
    KELTO_MEMBER(bool, Unpacked);
    KELTO_MEMBER(bool, ExplicitTypeElement);
};

// On a reference field of a message class (of any access): the declared
// members of the object it holds are the message's own, in their order, where
// the field stands. The object is made when one of them is first set to
// something, so messages that carry none of them do without it; its members
// are references, all null while there is no object.
class ProtoExInlineAttribute : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
};

// On a class whose tagged members are some data members and some accessor
// pairs (a configuration record whose columns check their value on being
// set): its member table is in ascending tag order, the columns' order,
// rather than data members first. Written on the class as
// .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()).
class ProtoExTagOrderAttribute : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
};

// The settings of a member declaration beside its field identifier.
struct FieldOptions
{
    FieldFormat format = FieldFormat::DEFAULT;
    bool explicitType = false;
    bool unpacked = false;
    bool explicitTypeElement = true;
};
ProtoExFieldAttribute* ProtoExField(int32_t fieldID, FieldOptions options = {});
ProtoExContractAttribute* ProtoExContract(int32_t contractID, const ProtoExCodec* codec = nullptr);

// Access to one member on an instance: a data member, a data member of the
// object an inline field holds, or an accessor pair.
class FieldAccessor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    static FieldAccessor* Create();
    static FieldAccessor* Create(Kelto::ScriptField* field);
    static FieldAccessor* Create(Kelto::ScriptField* holder, Kelto::ScriptField* field);
    static FieldAccessor* Create(Kelto::ScriptProperty* property);
    bool IsValid() { return valid; }
    System::Object* GetValue(Kelto::Ref<System::Object> instance);
    // A failing setter is logged (LudraEngine::Debug::LogException) and raised again.
    void SetValue(Kelto::Ref<System::Object> instance, Kelto::Ref<System::Object> value);

    KELTO_MEMBER(bool, isProperty);
    KELTO_MEMBER(bool, valid);
    Kelto::ScriptField* fieldInfo;        // registry record, not a script object
    Kelto::ScriptField* holderInfo;       // the inline field fieldInfo lies behind, if any (a registry record)
    Kelto::ScriptProperty* propertyInfo;  // registry record, not a script object
};

class MessageInfo;

// How one member, one list element type or one value is encoded.
class ProtoExFieldDesc : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static ProtoExFieldDesc* Create(Kelto::Ref<FieldAccessor> accessor, Kelto::ScriptClass* fieldType, int32_t fieldID,
                                    FieldFormat format, bool isUnpacked, bool explicitType, bool explicitTypeElement);
    // `holder`: the inline field the member lies behind, if any.
    static ProtoExFieldDesc* Create(Kelto::ScriptField* holder, Kelto::ScriptField* field,
                                    Kelto::Ref<ProtoExFieldAttribute> declaration);
    static ProtoExFieldDesc* Create(Kelto::ScriptProperty* property, Kelto::Ref<ProtoExFieldAttribute> declaration);
    // A descriptor of the value's run-time class; ArgumentNullException for none.
    static ProtoExFieldDesc* Create(Kelto::Ref<System::Object> value, int32_t fieldID, FieldFormat format,
                                    bool isUnpacked, bool explicitType, bool explicitTypeElement);

    int32_t get_FieldID() { return fieldID; }
    FieldFormat get_Format() { return format; }
    bool get_IsUnpacked() { return isUnpacked; }
    bool get_IsExplicitType() { return explicitType; }
    bool get_IsExplicitTypeElement() { return explicitTypeElement; }
    bool get_IsList();
    bool get_IsMap() { return false; }
    bool get_IsMessage();
    bool get_IsRaw() { return GetProtoExID()->raw; }
    bool get_IsValid() { return !ProtoExID::Same(GetProtoExID(), ProtoExID::get_NULL()); }

    ProtoExID* GetProtoExID();
    MessageInfo* GetMessageInfo();
    System::Object* GetValue(Kelto::Ref<System::Object> instance) { return accessor->GetValue(instance); }
    void SetValue(Kelto::Ref<System::Object> instance, Kelto::Ref<System::Object> value)
    {
        accessor->SetValue(instance, value);
    }
    ProtoExFieldDesc* CreateListItemDesc();
    ProtoExFieldDesc* CreateMapKeyDesc();
    ProtoExFieldDesc* CreateMapValueDesc();
    System::Object* GetDefaultValue();

    KELTO_MEMBER(FieldAccessor*, accessor);
    Kelto::ScriptClass* fieldType;  // registry record, not a script object
    KELTO_MEMBER(FieldFormat, format);
    KELTO_MEMBER(int32_t, fieldID);
    KELTO_MEMBER(bool, isUnpacked);
    KELTO_MEMBER(bool, explicitType);
    KELTO_MEMBER(bool, explicitTypeElement);
};

// The kind rule: the value kind of a declared type (or of a value's class).
ProtoExID* KindOfType(Kelto::ScriptClass* type);
// A list type: a List`1 instance of the core library.
bool IsListType(const Kelto::ScriptClass* type);

class TypeCreater : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    static TypeCreater* Create(Kelto::ScriptClass* type);
    // A new instance as the class's no-argument constructor leaves it.
    System::Object* Create();
    Kelto::ScriptClass* type;  // registry record, not a script object
};

class MessageInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static MessageInfo* Create(Kelto::Ref<ProtoExID> protoExID, Kelto::Ref<ProtoExFieldDesc> messageDesc,
                               Kelto::Ref<TypeCreater> creater);
    void AddFieldDesc(Kelto::Ref<ProtoExFieldDesc> fieldDesc);
    ProtoExID* get_ProtoExID() { return protoExID; }
    ProtoExFieldDesc* get_MessageDesc() { return messageDesc; }
    TypeCreater* get_Creater() { return creater; }
    System::Collections::Generic::List<ProtoExFieldDesc*>* get_FieldDescList() { return fieldDescList; }

    KELTO_MEMBER(ProtoExID*, protoExID);
    KELTO_MEMBER(TypeCreater*, creater);
    KELTO_MEMBER(ProtoExFieldDesc*, messageDesc);
    KELTO_MEMBER(System::Collections::Generic::List<ProtoExFieldDesc*>*, fieldDescList);
    const ProtoExCodec* codec = nullptr;  // from the class's contract declaration
};

// Registered classes by message kind and by class. Safe from any thread: one
// lock guards both maps (registration is rare, lookups are short).
class MessageMapping
{
public:
    // ArgumentException when the class has no contract and none is given, or
    // when the identifier is taken (the first registration stays).
    static void RegistType(Kelto::ScriptClass* type, Kelto::Ref<ProtoExID> protoExID = nullptr);
    template <class T>
    static void RegistType(Kelto::Ref<ProtoExID> protoExID = nullptr)
    {
        RegistType(Kelto::ClassOf<T>(), protoExID);
    }
    static MessageInfo* GetInfo(Kelto::Ref<ProtoExID> protoExID);
    static MessageInfo* GetInfo(Kelto::ScriptClass* type);
    static bool Has(Kelto::Ref<ProtoExID> protoExID);
    static bool Has(Kelto::ScriptClass* type);
    static void Clear();
    // Changes whenever a registration or Clear changes what the lookups
    // answer, so schemas can keep what they resolved until then without
    // taking the lock per member.
    static uint32_t Generation();
};
}  // namespace vask::core
