/*
 * Turns the attribute declarations on script classes into MessageInfo records and answers lookups
 * of them by identifier or by class. RegistType walks a class's fields and properties, makes one
 * ProtoExFieldDesc for each declared member and publishes the finished record in two maps. A
 * descriptor pairs a declared type with a FieldAccessor, which reads and writes the member on an
 * instance; its kind is worked out from the type on each call and may itself consult the maps. The
 * maps share one lock, and a generation counter tells callers when answers they have kept may be
 * out of date. A message class has to be registered before descriptors that mention it report a
 * kind for it.
 */
#include "vask/core/MessageMapping.h"

#include <atomic>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Threading/Thread.h"

namespace vask::core
{
using System::Collections::Generic::Dictionary;
using System::Collections::Generic::List;

// ---- Declarations ------------------------------------------------------------------------
void ProtoExFieldAttribute::Ctor(int32_t fieldID)
{
    if (fieldID <= 0)
        Kelto::Raise<System::ArgumentException>("A field identifier must be greater than 0");
    FieldID = fieldID;
    // The same defaults as FieldOptions, so an attribute constructed directly equals one made by
    // ProtoExField without options.
    Format = FieldFormat::DEFAULT;
    ExplicitType = false;
    Unpacked = false;
    ExplicitTypeElement = true;
}

ProtoExFieldAttribute* ProtoExField(int32_t fieldID, FieldOptions options)
{
    Kelto::Ref<ProtoExFieldAttribute> a = Kelto::New<ProtoExFieldAttribute>(fieldID);
    a->Format = options.format;
    a->ExplicitType = options.explicitType;
    a->Unpacked = options.unpacked;
    a->ExplicitTypeElement = options.explicitTypeElement;
    return a;
}

// The codec is kept as a plain pointer and not copied, so it must outlive the attribute.
// RegistType hands the same pointer on to the MessageInfo.
ProtoExContractAttribute* ProtoExContract(int32_t contractID, const ProtoExCodec* codec)
{
    ProtoExContractAttribute* a = Kelto::New<ProtoExContractAttribute>(contractID);
    a->codec = codec;
    return a;
}

// ---- FieldAccessor -----------------------------------------------------------------------
FieldAccessor* FieldAccessor::Create()
{
    // Leaves valid false. Descriptors of a whole message, a list element or a loose value use such
    // an accessor: they have a type but no place in an instance, and GetValue and SetValue raise
    // on it.
    return Kelto::New<FieldAccessor>();
}

FieldAccessor* FieldAccessor::Create(Kelto::ScriptField* field)
{
    Kelto::Ref<FieldAccessor> a = Create();
    a->fieldInfo = Kelto::NotNull(field);
    a->valid = true;
    return a;
}

FieldAccessor* FieldAccessor::Create(Kelto::ScriptField* holder, Kelto::ScriptField* field)
{
    Kelto::Ref<FieldAccessor> a = Create(field);
    // fieldInfo is a member of the held object's class, not of the instance's, so GetValue and
    // SetValue must go through holderInfo first.
    a->holderInfo = holder;
    return a;
}

FieldAccessor* FieldAccessor::Create(Kelto::ScriptProperty* property)
{
    Kelto::Ref<FieldAccessor> a = Create();
    a->propertyInfo = Kelto::NotNull(property);
    a->isProperty = true;
    a->valid = true;
    return a;
}

System::Object* FieldAccessor::GetValue(Kelto::Ref<System::Object> instance)
{
    if (!valid)
        Kelto::Raise<System::Exception>("The descriptor belongs to no member");
    if (isProperty)
        return Kelto::GetPropertyValue(instance, propertyInfo);
    if (holderInfo != nullptr)
    {
        System::Object* held = Kelto::GetFieldValue(instance, holderInfo);
        // Two steps: the inline field gives the held object, then the member is read from that.
        // With no held object the answer is null, the same as for a held object whose member is
        // null.
        return held != nullptr ? Kelto::GetFieldValue(held, fieldInfo) : nullptr;
    }
    return Kelto::GetFieldValue(instance, fieldInfo);
}

void FieldAccessor::SetValue(Kelto::Ref<System::Object> instance, Kelto::Ref<System::Object> value)
{
    if (!valid)
        Kelto::Raise<System::Exception>("The descriptor belongs to no member");
    if (!isProperty && holderInfo != nullptr)
    {
        Kelto::Ref<System::Object> held = Kelto::GetFieldValue(instance, holderInfo);
        if (held == nullptr)
        {
            // The member already reads as null while there is no held object, so storing null
            // needs no object.
            if (value == nullptr)
                return;
            // The object is allocated from the inline field's declared type, and no constructor is
            // invoked here, unlike in NewByDefaultConstructor. It is attached to the instance
            // first and then receives the value below, so later members behind the same field find
            // it and share it.
            held = Kelto::AllocateObject(holderInfo->type->klass);
            Kelto::SetFieldValue(instance, holderInfo, held);
        }
        Kelto::SetFieldValue(held, fieldInfo, value);
        return;
    }
    if (!isProperty)
    {
        Kelto::SetFieldValue(instance, fieldInfo, value);
        return;
    }
    try
    {
        // A setter is script code and may refuse the value. The bare throw below passes on the
        // same exception after logging it, so the caller still sees the failure.
        Kelto::SetPropertyValue(instance, propertyInfo, value);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
        throw;
    }
}

// ---- The kind rule -----------------------------------------------------------------------
bool IsListType(const Kelto::ScriptClass* type)
{
    // Name, namespace and core library image must match, so a class called List`1 from elsewhere
    // is no list. The open definition is excluded because it has no element type, and
    // CreateListItemDesc relies on there being one argument to read.
    return type != nullptr && type->isGeneric && !type->isGenericDefinition && type->genericArguments.size() == 1 &&
           type->image == Kelto::GetCorlib() && type->name == "List`1" &&
           type->nameSpace == "System.Collections.Generic";
}

// Works from the cheapest test to the registry lookup, which takes the mapping lock and is reached
// only by types that are not built in. A type that nothing matches gets the NULL kind, which
// get_IsValid reports as false.
ProtoExID* KindOfType(Kelto::ScriptClass* t)
{
    auto kind = [](RawProtoExID raw) { return RawProtoExIDs::ToProtoExID(raw); };
    if (t == nullptr)
        return ProtoExID::get_NULL();
    if (t->isPrimitive)
    {
        // Signedness is not part of the kind: int32_t and uint32_t both give INT. Code that needs
        // the difference has to look at the type itself.
        switch (t->byvalType.code)
        {
            case Kelto::kTypeBoolean: return kind(RawProtoExID::BOOLEAN);
            case Kelto::kTypeChar: return kind(RawProtoExID::CHAR);
            case Kelto::kTypeI1:
            case Kelto::kTypeU1: return kind(RawProtoExID::BYTE);
            case Kelto::kTypeI2:
            case Kelto::kTypeU2: return kind(RawProtoExID::SHORT);
            case Kelto::kTypeI4:
            case Kelto::kTypeU4: return kind(RawProtoExID::INT);
            case Kelto::kTypeI8:
            case Kelto::kTypeU8: return kind(RawProtoExID::LONG);
            case Kelto::kTypeR4: return kind(RawProtoExID::FLOAT);
            case Kelto::kTypeR8: return kind(RawProtoExID::DOUBLE);
            default: return ProtoExID::get_NULL();
        }
    }
    if (t == System::String::KeltoStaticClass())
        return kind(RawProtoExID::STRING);
    if (t == ByteArray::KeltoStaticClass())
        return kind(RawProtoExID::BYTES);
    if (IsListType(t))
        return kind(RawProtoExID::REPEATED);
    // The registry is asked anew on each call, so the same class gives NULL before its
    // registration and its own identifier afterwards.
    if (Kelto::Ref<MessageInfo> info = MessageMapping::GetInfo(t))
        return info->protoExID;
    return ProtoExID::get_NULL();
}

// ---- ProtoExFieldDesc --------------------------------------------------------------------
ProtoExFieldDesc* ProtoExFieldDesc::Create(Kelto::Ref<FieldAccessor> accessor, Kelto::ScriptClass* fieldType,
                                           int32_t fieldID, FieldFormat format, bool isUnpacked, bool explicitType,
                                           bool explicitTypeElement)
{
    Kelto::Ref<ProtoExFieldDesc> d = Kelto::New<ProtoExFieldDesc>();
    d->accessor = accessor;
    d->fieldType = fieldType;
    d->fieldID = fieldID;
    d->format = format;
    d->isUnpacked = isUnpacked;
    d->explicitType = explicitType;
    d->explicitTypeElement = explicitTypeElement;
    return d;
}

ProtoExFieldDesc* ProtoExFieldDesc::Create(Kelto::ScriptField* holder, Kelto::ScriptField* field,
                                           Kelto::Ref<ProtoExFieldAttribute> a)
{
    // The type described is that of the member itself, even behind an inline field; the holder
    // matters only to the accessor.
    return Create(holder != nullptr ? FieldAccessor::Create(holder, field) : FieldAccessor::Create(field),
                  field->type->klass, a->FieldID, a->Format, a->Unpacked,
                  a->ExplicitType, a->ExplicitTypeElement);
}

ProtoExFieldDesc* ProtoExFieldDesc::Create(Kelto::ScriptProperty* property, Kelto::Ref<ProtoExFieldAttribute> a)
{
    // A property without a type gets a null fieldType, which the kind rule and the lookups accept:
    // the descriptor then has the NULL kind.
    return Create(FieldAccessor::Create(property), property->type ? property->type->klass : nullptr, a->FieldID,
                  a->Format, a->Unpacked, a->ExplicitType, a->ExplicitTypeElement);
}

ProtoExFieldDesc* ProtoExFieldDesc::Create(Kelto::Ref<System::Object> value, int32_t fieldID, FieldFormat format,
                                           bool isUnpacked, bool explicitType, bool explicitTypeElement)
{
    if (value == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: value");
    // The run-time class is used, so a value held through a base class reference is described as
    // what it really is. The accessor belongs to no member, since the caller already has the
    // value.
    return Create(FieldAccessor::Create(), value->GetKeltoClass(), fieldID, format, isUnpacked, explicitType,
                  explicitTypeElement);
}

bool ProtoExFieldDesc::get_IsList()
{
    return IsListType(fieldType);
}

bool ProtoExFieldDesc::get_IsMessage()
{
    return MessageMapping::Has(fieldType);
}

ProtoExID* ProtoExFieldDesc::GetProtoExID()
{
    return KindOfType(fieldType);
}

MessageInfo* ProtoExFieldDesc::GetMessageInfo()
{
    return MessageMapping::GetInfo(fieldType);
}

ProtoExFieldDesc* ProtoExFieldDesc::CreateListItemDesc()
{
    if (!get_IsList())
        Kelto::Raise<System::Exception>("The descriptor is not a list");
    // The list's explicitTypeElement becomes the element's explicitType, and is passed on once
    // more for lists within lists. For a list of lists with explicitType false and
    // explicitTypeElement true, the inner list and its own elements both get explicitType true.
    // The field identifier is 0 because an element has no tag of its own.
    return Create(FieldAccessor::Create(), fieldType->genericArguments[0], 0, format, isUnpacked, explicitTypeElement,
                  explicitTypeElement);
}

ProtoExFieldDesc* ProtoExFieldDesc::CreateMapKeyDesc()
{
    // get_IsMap answers false for every descriptor, so a caller that asks it first does not get
    // here.
    Kelto::Raise<System::Exception>("Maps are not supported");
}

ProtoExFieldDesc* ProtoExFieldDesc::CreateMapValueDesc()
{
    Kelto::Raise<System::Exception>("Maps are not supported");
}

namespace
{
System::Object* NewByDefaultConstructor(Kelto::ScriptClass* k)
{
    Kelto::Ref<System::Object> o = k->construct ? Kelto::AllocateObject(k) : nullptr;
    if (o == nullptr)
        Kelto::Raise<System::ArgumentException>(std::string("No parameterless constructor for ") + k->name.c_str());
    // The last few classes of this thread and their constructors, so the
    // signature is searched once per class rather than once per object.
    struct Cached
    {
        Kelto::ScriptClass* klass;
        Kelto::ScriptMethod* ctor;
    };
    // One cache per thread, so it needs no lock. Eight slots are filled in turn: a ninth class
    // overwrites the slot of the first, which is then searched again when next needed.
    thread_local Cached cache[8] = {};
    thread_local uint32_t next = 0;
    Kelto::ScriptMethod* ctor = nullptr;
    // Needed beside ctor because a null constructor is cached as well: a class without one is a
    // hit with ctor null, not a miss to be searched each time.
    bool found = false;
    for (const Cached& c : cache)
        if (c.klass == k)
        {
            ctor = c.ctor;
            found = true;
            break;
        }
    if (!found)
    {
        ctor = Kelto::FindOwnMethodBySignature(k, ".ctor()");
        // Stored before the constructor runs, so a constructor that itself creates objects through
        // this function finds the entry already in place.
        cache[next++ % 8] = {k, ctor};
    }
    if (ctor != nullptr)
        ctor->invoker(o, nullptr);
    return o;
}
}  // namespace

// Gives each supported type a value that is not null: an empty string, an empty array, a zeroed
// box or a newly constructed list or message. Null is left for a missing type, void, void* and
// classes that are not registered.
System::Object* ProtoExFieldDesc::GetDefaultValue()
{
    Kelto::ScriptClass* t = fieldType;
    if (t == nullptr)
        return nullptr;
    if (t->isPrimitive)
    {
        // A char is boxed as the digit '0', code 48, and not as a zeroed box like the other
        // primitives, so this test must stay ahead of AllocateObject.
        if (t == Kelto::ClassOf<char16_t>())
            return Kelto::Box<char16_t>(u'0');
        if (t == Kelto::ClassOf<void>() || t == Kelto::ClassOf<void*>())
            return nullptr;
        return Kelto::AllocateObject(t);  // a zeroed box: false or 0
    }
    if (t == System::String::KeltoStaticClass())
        return System::String::Empty();
    if (t == ByteArray::KeltoStaticClass())
        return ByteArray::New(0);
    if (IsListType(t))
        return NewByDefaultConstructor(t);
    // The object comes from the class's constructor, so its members hold what that constructor
    // sets, not necessarily zeros.
    if (Kelto::Ref<MessageInfo> info = MessageMapping::GetInfo(t))
        return info->creater->Create();
    return nullptr;
}

// ---- TypeCreater and MessageInfo ---------------------------------------------------------
TypeCreater* TypeCreater::Create(Kelto::ScriptClass* type)
{
    Kelto::Ref<TypeCreater> c = Kelto::New<TypeCreater>();
    c->type = type;
    return c;
}

System::Object* TypeCreater::Create()
{
    return NewByDefaultConstructor(type);
}

MessageInfo* MessageInfo::Create(Kelto::Ref<ProtoExID> protoExID, Kelto::Ref<ProtoExFieldDesc> messageDesc,
                                 Kelto::Ref<TypeCreater> creater)
{
    Kelto::Ref<MessageInfo> info = Kelto::New<MessageInfo>();
    info->protoExID = protoExID;
    info->messageDesc = messageDesc;
    info->creater = creater;
    return info;
}

void MessageInfo::AddFieldDesc(Kelto::Ref<ProtoExFieldDesc> fieldDesc)
{
    // The list is made with the first member. A message class that declares none keeps a null
    // fieldDescList, so users of get_FieldDescList must test for null, as SortByTag does.
    if (fieldDescList == nullptr)
        fieldDescList = Kelto::New<List<ProtoExFieldDesc*>>();
    fieldDescList->Add(fieldDesc);
}

// ---- MessageMapping ----------------------------------------------------------------------
namespace
{
// Registration happens on the main thread, but configuration records register
// late while network threads look classes up: every access takes this lock.
// Nothing called under it takes a lock of the format, so it never nests with
// the schema cache's lock (the runtime's own locks come after it). The lock
// is the runtime's Monitor on an object of its own, as C#'s lock statement
// would take it; static data is a root, so the object lives for good.
System::Object* MappingLock()
{
    // A local static is created on the first call, and C++ lets only one thread create it. At
    // namespace scope it would be allocated during program start-up, possibly before the script
    // runtime is ready.
    static System::Object* const lockObject = Kelto::New<System::Object>();
    return lockObject;
}

// Raised while the mapping lock is held, after the maps have changed, but read without the lock;
// hence atomic.
std::atomic<uint32_t> g_Generation{0};

// Static data is a root of the collector.
Dictionary<ProtoExID*, MessageInfo*>* g_ByKind;
Dictionary<int64_t, MessageInfo*>* g_ByClass;  // keyed by the class record's address

// The address stands for the class, so two records of the same name stay apart, and a lookup costs
// no string comparison.
int64_t ClassKey(const Kelto::ScriptClass* type)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(type));
}

// The caller must hold MappingLock. Both maps are made together, so a test of g_ByKind is enough
// to know that g_ByClass exists, which Clear relies on.
void EnsureMapsLocked()
{
    if (g_ByKind == nullptr)
    {
        g_ByKind = Kelto::New<Dictionary<ProtoExID*, MessageInfo*>>();
        g_ByClass = Kelto::New<Dictionary<int64_t, MessageInfo*>>();
    }
}

// The member's or class's own list names the attribute class itself.
bool Carries(const Kelto::MetaVector<Kelto::ScriptClass*>& attributes, const Kelto::ScriptClass* attribute)
{
    for (Kelto::ScriptClass* a : attributes)
        if (a == attribute)
            return true;
    return false;
}

bool IsInline(const Kelto::ScriptField* f)
{
    return Carries(f->attributes, ProtoExInlineAttribute::KeltoStaticClass());
}

// Public instance members that carry a declaration, visited with the inline
// field they lie behind (null for the class's own).
template <class Visit>
void ForEachDeclaredFieldOf(Kelto::ScriptClass* k, Kelto::ScriptField* holder, Visit& visit)
{
    for (Kelto::ScriptField* f : k->fields)
    {
        if (f->flags & Kelto::kFieldStatic)
            continue;
        // Tested before the access check below, so a private inline field is opened too. Only the
        // class's own fields are opened: with a holder set, a further inline field is not
        // followed, which also ends the recursion for a class that holds its own type.
        if (holder == nullptr && IsInline(f))
        {
            Kelto::ScriptClass* held = f->type->klass;
            if (held == nullptr || held->isValueType)
                Kelto::Raise<System::ArgumentException>(std::string("An inline member holds no object: ") +
                                                        f->name.c_str());
            // Visits the held class's own fields without climbing to its parents; that climb is
            // done by ForEachDeclaredField, for the message class alone. The members are visited
            // at the point where the inline field stands, which keeps the declared order.
            ForEachDeclaredFieldOf(held, f, visit);
            continue;
        }
        if ((f->flags & Kelto::kFieldAccessMask) != Kelto::kFieldPublic)
            continue;
        if (auto* a = static_cast<ProtoExFieldAttribute*>(
                Kelto::FindAttributeObject(f->attributeObjects, ProtoExFieldAttribute::KeltoStaticClass())))
        {
            // An absent object reads as null members: only references can be absent.
            if (holder != nullptr && f->type->klass != nullptr && f->type->klass->isValueType)
                Kelto::Raise<System::ArgumentException>(std::string("A member behind an inline field holds a value: ") +
                                                        f->name.c_str());
            visit(holder, f, a);
        }
    }
}

// The class's own first, then its parents'.
template <class Visit>
void ForEachDeclaredField(Kelto::ScriptClass* type, Visit&& visit)
{
    for (Kelto::ScriptClass* k = type; k != nullptr; k = k->parent)
        ForEachDeclaredFieldOf(k, nullptr, visit);
}

// Follows the same order as the fields, the class before its parents, but tests no access flags:
// the declaration alone decides.
template <class Visit>
void ForEachDeclaredProperty(Kelto::ScriptClass* type, Visit&& visit)
{
    for (Kelto::ScriptClass* k = type; k != nullptr; k = k->parent)
        for (Kelto::ScriptProperty* p : k->properties)
            if (auto* a = static_cast<ProtoExFieldAttribute*>(
                    Kelto::FindAttributeObject(p->attributeObjects, ProtoExFieldAttribute::KeltoStaticClass())))
                visit(p, a);
}

// Stable: members that share a tag keep their order (the later one wins).
void SortByTag(List<ProtoExFieldDesc*>* descs)
{
    // An insertion sort. The strict comparison does not move a descriptor past one with an equal
    // tag: 3a, 1, 3b, 2 becomes 1, 3a, 3b, 2 and then 1, 2, 3a, 3b. A null list, from a class with
    // no declared members, ends the loop at once.
    for (int32_t i = 1; descs != nullptr && i < descs->get_Count(); ++i)
    {
        // The first shift overwrites this descriptor's slot, so the reference holds it until it is
        // written back below.
        Kelto::Ref<ProtoExFieldDesc> moving = descs->get_Item(i);
        int32_t j = i;
        for (; j > 0 && descs->get_Item(j - 1)->fieldID > moving->fieldID; --j)
            descs->set_Item(j, descs->get_Item(j - 1));
        descs->set_Item(j, moving.Get());
    }
}
}  // namespace

void MessageMapping::RegistType(Kelto::ScriptClass* type, Kelto::Ref<ProtoExID> protoExID)
{
    Kelto::NotNull(type);
    auto* contract = static_cast<ProtoExContractAttribute*>(
        Kelto::FindAttributeObject(type->attributeObjects, ProtoExContractAttribute::KeltoStaticClass()));
    // An identifier given by the caller wins over the one in the contract, and lets a class
    // without a contract be registered. Where there is a contract, its codec is used in either
    // case.
    if (protoExID == nullptr)
    {
        if (contract == nullptr)
            Kelto::Raise<System::ArgumentException>(std::string("The class carries no contract declaration: ") +
                                                    type->name.c_str());
        protoExID = contract->protoExID;
    }
    {
        // An early refusal that saves building a record for a taken identifier. The lock ends with
        // this block; the check that decides is the one made just before publishing.
        System::Threading::LockScope lock(MappingLock());
        EnsureMapsLocked();
        if (g_ByKind->ContainsKey(protoExID))
            Kelto::Raise<System::ArgumentException>("The identifier is already registered: " +
                                                    protoExID->ToString()->ToUTF8());
    }
    // Built outside the lock: the kind rule looks classes up again.
    ProtoExFieldDesc* messageDesc =
        ProtoExFieldDesc::Create(FieldAccessor::Create(), type, 0, FieldFormat::DEFAULT, false, true, true);
    Kelto::Ref<MessageInfo> info = MessageInfo::Create(protoExID, messageDesc, TypeCreater::Create(type));
    info->codec = contract != nullptr ? contract->codec : nullptr;
    // From here until the maps are written the record is known to this call alone. If a
    // declaration is refused with an exception, the maps and the generation stay as they were.
    ForEachDeclaredField(type, [&](Kelto::ScriptField* holder, Kelto::ScriptField* f, Kelto::Ref<ProtoExFieldAttribute> a) {
        info->AddFieldDesc(ProtoExFieldDesc::Create(holder, f, a));
    });
    ForEachDeclaredProperty(type, [&](Kelto::ScriptProperty* p, Kelto::Ref<ProtoExFieldAttribute> a) {
        info->AddFieldDesc(ProtoExFieldDesc::Create(p, a));
    });
    // Fields were added before properties whatever their tags. Fields tagged 1 and 4 and a
    // property tagged 2 stand as 1, 4, 2; with the attribute they become 1, 2, 4.
    if (Carries(type->attributes, ProtoExTagOrderAttribute::KeltoStaticClass()))
        SortByTag(info->fieldDescList);
    System::Threading::LockScope lock(MappingLock());
    EnsureMapsLocked();
    // Checked again: another thread may have registered the identifier meanwhile.
    if (g_ByKind->ContainsKey(protoExID))
        Kelto::Raise<System::ArgumentException>("The identifier is already registered: " +
                                                protoExID->ToString()->ToUTF8());
    g_ByKind->Add(protoExID, info);
    // Replaces an earlier entry where Add would not. A class registered under 100 and then 200 is
    // found by both identifiers, each with its own record, while a lookup by class gives the
    // record for 200.
    g_ByClass->set_Item(ClassKey(type), info);
    // Comes after both maps are written, so a thread that sees the new number and then looks up
    // finds the new entry.
    g_Generation.fetch_add(1, std::memory_order_release);
}

MessageInfo* MessageMapping::GetInfo(Kelto::Ref<ProtoExID> protoExID)
{
    if (protoExID == nullptr)
        return nullptr;
    System::Threading::LockScope lock(MappingLock());
    MessageInfo* info = nullptr;  // filled by TryGetValue
    // The maps do not exist before the first registration; a lookup then answers null, as for an
    // unknown identifier.
    if (g_ByKind != nullptr)
        g_ByKind->TryGetValue(protoExID, info);
    return info;
}

// Matches the exact class: parents are not tried, so a class derived from a registered one needs a
// registration of its own.
MessageInfo* MessageMapping::GetInfo(Kelto::ScriptClass* type)
{
    if (type == nullptr)
        return nullptr;
    System::Threading::LockScope lock(MappingLock());
    MessageInfo* info = nullptr;  // filled by TryGetValue
    if (g_ByClass != nullptr)
        g_ByClass->TryGetValue(ClassKey(type), info);
    return info;
}

bool MessageMapping::Has(Kelto::Ref<ProtoExID> protoExID)
{
    return GetInfo(protoExID) != nullptr;
}

bool MessageMapping::Has(Kelto::ScriptClass* type)
{
    return GetInfo(type) != nullptr;
}

// Empties the maps but keeps them for later registrations. A MessageInfo that a caller still holds
// is not changed, which is why the generation is raised: kept answers have to be looked up again.
void MessageMapping::Clear()
{
    System::Threading::LockScope lock(MappingLock());
    if (g_ByKind != nullptr)
    {
        g_ByKind->Clear();
        g_ByClass->Clear();
    }
    g_Generation.fetch_add(1, std::memory_order_release);
}

// Read this before the lookups whose results are to be kept. If a registration lands in between,
// the kept number is already old and the next comparison shows it; reading it afterwards would
// hide the change. Compare for inequality, since the counter wraps.
uint32_t MessageMapping::Generation()
{
    return g_Generation.load(std::memory_order_acquire);
}
}  // namespace vask::core

// The definitions for the script classes declared in the header. TypeCreater is given its script
// name explicitly, because that name nests it in MessageMapping while the C++ class stands beside
// it.
KELTO_DEFINE(vask::core::ProtoExContractAttribute)

KELTO_DEFINE(vask::core::ProtoExFieldAttribute)

KELTO_DEFINE(vask::core::ProtoExInlineAttribute)

KELTO_DEFINE(vask::core::ProtoExTagOrderAttribute)

KELTO_DEFINE(vask::core::FieldAccessor)

KELTO_DEFINE(vask::core::ProtoExFieldDesc)

KELTO_DEFINE_NAMED(vask::core::TypeCreater, "vask.core", "MessageMapping/TypeCreater")

KELTO_DEFINE(vask::core::MessageInfo)
