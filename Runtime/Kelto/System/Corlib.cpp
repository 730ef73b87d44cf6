// The core library's own classes: the root, primitives, Type, String, arrays,
// exceptions and the generic definitions; and the list that opens them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/Runtime/KeltoStackTraceInternal.h"
#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/LinkedList.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "Runtime/Kelto/System/Collections/Generic/SortedList.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
namespace
{
// Fills in the record of a primitive as a sealed, serializable value type. A boxed value lies
// kBoxOffset bytes into its object, so an instance takes kBoxOffset plus the value's size, and
// m_value is registered at that same offset.
void DefinePrimitive(ScriptClass* k, TypeCode code, uint32_t size)
{
    k->isValueType = true;
    k->flags |= kClassSealed | kClassSerializable;
    k->valueSize = size;
    k->instanceSize = static_cast<uint32_t>(kBoxOffset + size);
    k->construct = &ConstructValueBox;
    SetPrimitive(k, code);
    k->parent = System::ValueType::KeltoStaticClass();
    AddField(k, "m_value", &k->byvalType, kFieldPrivate, static_cast<int32_t>(kBoxOffset), nullptr);
}

// Registers an open generic type under the caller's slot. The record is marked generic, a
// definition and abstract, and gets no fields or methods here; instances over real arguments have
// records of their own.
ScriptClass* DefineGenericDefinition(ClassSlot& slot, const char* nameSpace, const char* name)
{
    return DefineClassSlow(slot, ::Kelto::kCoreAssembly, nameSpace, name, [](ScriptClass* k) {
        k->isGeneric = true;
        k->isGenericDefinition = true;
        k->flags |= kClassAbstract;
        k->parent = System::Object::KeltoStaticClass();
    });
}
}  // namespace

// Defines ClassTraits<Type_>::Get(). The slot is a static local, so repeated calls for one type
// pass the same slot to DefineClassSlow. The array constructor is stored along with the value's
// description, so that the record also knows how to construct arrays of the type.
#define KELTO_DEFINE_PRIMITIVE(Type_, Name_, Code_)                                                       \
    ScriptClass* ClassTraits<Type_>::Get()                                                                \
    {                                                                                                     \
        static ClassSlot slot;                                                                            \
        return DefineClassSlow(slot, ::Kelto::kCoreAssembly, "System", Name_,                                     \
                               [](ScriptClass* k) {                                                       \
                                   DefinePrimitive(k, Code_, sizeof(Type_));                              \
                                   k->typedArrayConstruct.store(&::Kelto::Array<Type_>::Construct);       \
                               });                                                                        \
    }
// The sizes come from sizeof, so IntPtr, declared over void*, is as wide as a pointer on the
// platform being built for.
KELTO_DEFINE_PRIMITIVE(bool, "Boolean", kTypeBoolean)
KELTO_DEFINE_PRIMITIVE(char16_t, "Char", kTypeChar)
KELTO_DEFINE_PRIMITIVE(int8_t, "SByte", kTypeI1)
KELTO_DEFINE_PRIMITIVE(uint8_t, "Byte", kTypeU1)
KELTO_DEFINE_PRIMITIVE(int16_t, "Int16", kTypeI2)
KELTO_DEFINE_PRIMITIVE(uint16_t, "UInt16", kTypeU2)
KELTO_DEFINE_PRIMITIVE(int32_t, "Int32", kTypeI4)
KELTO_DEFINE_PRIMITIVE(uint32_t, "UInt32", kTypeU4)
KELTO_DEFINE_PRIMITIVE(int64_t, "Int64", kTypeI8)
KELTO_DEFINE_PRIMITIVE(uint64_t, "UInt64", kTypeU8)
KELTO_DEFINE_PRIMITIVE(float, "Single", kTypeR4)
KELTO_DEFINE_PRIMITIVE(double, "Double", kTypeR8)
KELTO_DEFINE_PRIMITIVE(void*, "IntPtr", kTypeI)
#undef KELTO_DEFINE_PRIMITIVE

ScriptClass* ClassTraits<void>::Get()
{
    static ClassSlot slot;
    return DefineClassSlow(slot, ::Kelto::kCoreAssembly, "System", "Void", [](ScriptClass* k) {
        DefinePrimitive(k, kTypeVoid, 0);
        // DefinePrimitive has just added an m_value field, but void has no value to hold, so the
        // list is emptied again.
        k->fields.clear();
    });
}

// The number after the backtick counts the type parameters: one for a list, two for a dictionary's
// key and value. Keep it in step when adding a definition, since it is part of the name that
// lookups use.
ScriptClass* ListDefinition()
{
    static ClassSlot slot;
    return DefineGenericDefinition(slot, "System.Collections.Generic", "List`1");
}
ScriptClass* DictionaryDefinition()
{
    static ClassSlot slot;
    return DefineGenericDefinition(slot, "System.Collections.Generic", "Dictionary`2");
}
ScriptClass* QueueDefinition()
{
    static ClassSlot slot;
    return DefineGenericDefinition(slot, "System.Collections.Generic", "Queue`1");
}
ScriptClass* LinkedListDefinition()
{
    static ClassSlot slot;
    return DefineGenericDefinition(slot, "System.Collections.Generic", "LinkedList`1");
}
ScriptClass* SortedListDefinition()
{
    static ClassSlot slot;
    return DefineGenericDefinition(slot, "System.Collections.Generic", "SortedList`2");
}

// Opens the core classes by asking for their records; the results are dropped because the defining
// is what matters. A primitive's definition asks for ValueType by itself, so it does not depend on
// the order of this list for its parent.
void DeclareCorlib()
{
    ClassOf<System::Object>();
    ClassOf<System::ValueType>();
    ClassOf<System::Enum>();
    ClassOf<void>();
    ClassOf<bool>();
    ClassOf<char16_t>();
    ClassOf<int8_t>();
    ClassOf<uint8_t>();
    ClassOf<int16_t>();
    ClassOf<uint16_t>();
    ClassOf<int32_t>();
    ClassOf<uint32_t>();
    ClassOf<int64_t>();
    ClassOf<uint64_t>();
    ClassOf<float>();
    ClassOf<double>();
    ClassOf<void*>();
    ClassOf<System::Type>();
    ClassOf<System::String>();
    ClassOf<System::Array>();
    ClassOf<System::Exception>();
    ClassOf<System::SystemException>();
    ClassOf<System::ArgumentException>();
    ClassOf<System::ArgumentNullException>();
    ClassOf<System::ArgumentOutOfRangeException>();
    ClassOf<System::NullReferenceException>();
    ClassOf<System::IndexOutOfRangeException>();
    ClassOf<System::InvalidCastException>();
    ClassOf<System::InvalidOperationException>();
    ClassOf<System::ObjectDisposedException>();
    ClassOf<System::ArithmeticException>();
    ClassOf<System::OverflowException>();
    ClassOf<System::DivideByZeroException>();
    ClassOf<System::NotSupportedException>();
    ClassOf<System::NotImplementedException>();
    ClassOf<System::FormatException>();
    ClassOf<System::OutOfMemoryException>();
    ClassOf<System::Collections::Generic::KeyNotFoundException>();
    ClassOf<System::Security::SecurityException>();
    ClassOf<System::IO::IOException>();
    ClassOf<System::IO::EndOfStreamException>();
    ClassOf<System::Threading::ThreadStateException>();
    ClassOf<System::Threading::SynchronizationLockException>();
    ClassOf<System::Net::Sockets::SocketException>();
    // An open definition has no C++ type that ClassOf could be given, so these go through their
    // own functions.
    ListDefinition();
    DictionaryDefinition();
    QueueDefinition();
    LinkedListDefinition();
    SortedListDefinition();
    DeclareCorlibClasses();
}

// The collections' implementations over System::Object that the instances
// over other classes share (kInstanceInLibrary), registered here once.
template <class T>
ScriptClass* LibraryInstanceClass()
{
    // Stops the build if a type is listed below for which kInstanceInLibrary does not hold.
    static_assert(kInstanceInLibrary<T>);
    return T::KeltoStaticClass();
}
// Explicit instantiations, which make the compiler emit the function for these types in this file.
// A dictionary needs one line for each key type that is to be shared, since only the value side is
// reduced to System::Object.
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::ListBase<System::Object*>>();
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::QueueBase<System::Object*>>();
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::LinkedListBase<System::Object*>>();
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::DictionaryBase<int32_t, System::Object*>>();
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::DictionaryBase<int64_t, System::Object*>>();
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::DictionaryBase<uint32_t, System::Object*>>();
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::DictionaryBase<System::String*, System::Object*>>();
template ScriptClass* LibraryInstanceClass<System::Collections::Generic::SortedListBase<int32_t, System::Object*>>();
}  // namespace Kelto

// The members of the list of System::Object that List.h defines out of line,
// compiled here for every file whose lists share it.
template class System::Collections::Generic::ListBase<System::Object*>;

namespace Kelto
{

// std::hash gives equal results for floats that compare equal, so 0.0 and -0.0 agree. It promises
// nothing of the kind for NaN, which FloatHash below deals with before calling this.
int32_t HashFloat(float value)
{
    return static_cast<int32_t>(std::hash<float>()(value));
}

// Where size_t has 64 bits the result is cut to its low 32. Equal doubles still agree; unequal
// ones may collide, which a hash allows.
int32_t HashDouble(double value)
{
    return static_cast<int32_t>(std::hash<double>()(value));
}
}  // namespace Kelto

namespace System
{
KELTO_DEFINE(Object)

String* Object::ToString()
{
    // The default text is the full name of the object's class, such as Tests.Counter. A class
    // without a namespace gives its bare name, with no leading dot.
    const Kelto::ScriptClass* k = GetKeltoClass();
    std::string name = k->nameSpace.empty() ? std::string() : std::string(k->nameSpace.c_str()) + ".";
    name += k->name.c_str();
    return String::FromUTF8(name);
}

// Identity is the default rule. ValueType::Equals replaces it with a comparison of contents, since
// two boxes of one value are different objects.
bool Object::Equals(Object* other)
{
    return this == other;
}

// Hashes the address, in keeping with Equals by identity. The low three bits are dropped because
// they are equal for addresses aligned to eight bytes, and the upper half is folded into the
// lower: 0x1000 gives 0x200. The hash holds as long as the object keeps its address.
int32_t Object::GetHashCode()
{
    auto bits = reinterpret_cast<uintptr_t>(this) >> 3;
    return static_cast<int32_t>(bits ^ (bits >> 32));
}

Type* Object::GetType()
{
    return TypeOfClass(GetKeltoClass());
}

Kelto::ScriptClass* Array::ElementClass() const
{
    return GetKeltoClass()->elementClass;
}

KELTO_DEFINE(ValueType)

String* ValueType::ToString()
{
    const Kelto::ScriptClass* k = GetKeltoClass();
    // An enum's box holds a plain number, so it is read by the code of its base type. The enum's
    // own record stays in k for the name lookup at the end.
    const Kelto::ScriptClass* valueClass = k->isEnum ? k->enumBaseType : k;
    // A struct has no single number to print and falls back to its class name, as does an enum
    // whose base type is not set.
    if (valueClass == nullptr || !valueClass->isPrimitive)
        return Object::ToString();
    const unsigned char* value = reinterpret_cast<const unsigned char*>(this) + Kelto::kBoxOffset;
    // Copies the value out with memcpy, which needs no alignment. The unnamed parameter is there
    // just to choose T at the call.
    const auto read = [value]<class T>(T) {
        T v;
        std::memcpy(&v, value, sizeof v);
        return v;
    };
    int64_t number = 0;
    switch (valueClass->byvalType.code)
    {
    case Kelto::kTypeBoolean:
        // Read as a byte and not as a bool, because a C++ bool holding anything but 0 or 1 has no
        // defined value. Any non-zero byte prints as True.
        return String::FromUTF8(read(uint8_t()) != 0 ? "True" : "False");
    case Kelto::kTypeChar:
    {
        const char16_t c = read(char16_t());
        return String::FromUTF16(&c, 1);
    }
    case Kelto::kTypeR4:
        // The last argument marks single precision, which limits the digits: a third prints as
        // 0.3333333 here and as 0.333333333333333 for a double.
        return String::FromUTF8(Kelto::FormatFloat(read(float()), "", true));
    case Kelto::kTypeR8:
        return String::FromUTF8(Kelto::FormatFloat(read(double()), "", false));
    case Kelto::kTypeU4:
        number = read(uint32_t());
        break;
    case Kelto::kTypeU8:
    case Kelto::kTypeU:
        // Numbers from 2^63 up do not fit the int64_t used below, so a plain unsigned value is
        // formatted at once. An enum goes on with the same 64 bits as a signed number, the form in
        // which the name lookup is given its value.
        if (!k->isEnum)
            return String::FromUTF8(Kelto::FormatUnsigned(read(uint64_t()), ""));
        number = int64_t(read(uint64_t()));
        break;
    case Kelto::kTypeI1:
        number = read(int8_t());
        break;
    case Kelto::kTypeU1:
        number = read(uint8_t());
        break;
    case Kelto::kTypeI2:
        number = read(int16_t());
        break;
    case Kelto::kTypeU2:
        number = read(uint16_t());
        break;
    case Kelto::kTypeI4:
        number = read(int32_t());
        break;
    case Kelto::kTypeI8:
    case Kelto::kTypeI:
        number = read(int64_t());
        break;
    default:
        return Object::ToString();
    }
    std::string name;
    // Without a member of that value the lookup fails and the number is printed: an enum with just
    // the members 1 and -2 prints 7 as "7".
    if (k->isEnum && Kelto::FindEnumName(const_cast<Kelto::ScriptClass*>(k), number, name))
        return String::FromUTF8(name);
    return String::FromUTF8(Kelto::FormatInteger(number, ""));
}

namespace
{
using Kelto::ScriptClass;

// Copies a T out of raw bytes, so the address need not be aligned for T.
template <class T>
T ReadValue(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Equality as keys need it. Under == a NaN differs even from itself, so a NaN key could not be
// found again; here two NaNs are equal. The two zeros are equal already by ==.
template <class F>
bool SameFloat(F a, F b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A hash that agrees with SameFloat: one for every NaN, one for both zeros.
template <class F>
int32_t FloatHash(F v)
{
    // NaN has many bit patterns, and SameFloat calls them equal, so they are sent to one fixed
    // hash before std::hash can tell them apart.
    if (std::isnan(v))
        return 0x7FC00000;
    if constexpr (sizeof(F) == sizeof(float))
        return Kelto::HashFloat(v);
    else
        return Kelto::HashDouble(v);
}

// Turns a stored reference into the address of its object. A field declared as a class holds that
// address itself. One declared as an interface, or with no class known, may point into the middle
// of the object, so ObjectStartOf finds the start. Null is returned before either step.
Object* ReferenceAt(const unsigned char* p, const ScriptClass* declared)
{
    void* word = ReadValue<void*>(p);
    if (word == nullptr)
        return nullptr;
    if (declared != nullptr && !(declared->flags & Kelto::kClassInterface))
        return static_cast<Object*>(word);
    return static_cast<Object*>(Kelto::ObjectStartOf(word));
}

// The value type's own override of Equals(object) or GetHashCode(), if it
// declares one (a value type is sealed: its own methods are all there are).
// An Equals over the value type itself is an overload, not the override.
Kelto::ScriptMethod* DeclaredOverride(const ScriptClass* k, const char* name, Kelto::TypeCode result,
                                      bool takesObject)
{
    // Primitives and enums are compared and hashed as numbers by the functions below, so no method
    // search is made for them.
    if (k->isPrimitive || k->isEnum)
        return nullptr;
    for (Kelto::ScriptMethod* m : k->methods)
    {
        // Skips static methods, those that cannot be invoked, and those whose name, result type or
        // parameter count differ: one parameter for Equals, none for GetHashCode.
        if (m->isStatic || !m->invoker || m->name != name || m->returnType == nullptr ||
            m->returnType->code != result || m->ParameterCount() != (takesObject ? 1 : 0))
            continue;
        // The callers pass the argument as a plain object reference, so the parameter must be
        // System.Object taken by value.
        if (takesObject && (m->parameters[0]->code != Kelto::kTypeObject || m->parameters[0]->byRef))
            continue;
        return m;
    }
    return nullptr;
}

// Declared ahead because SameValueAt and SameValues call each other to go down into nested value
// types.
bool SameValues(const ScriptClass* k, const unsigned char* boxA, const unsigned char* boxB);

// `a` and `b` are the values' addresses, of the declared type.
bool SameValueAt(const Kelto::ScriptType* type, const unsigned char* a, const unsigned char* b)
{
    const ScriptClass* k = type->klass;
    // A type without a class record is treated as a reference. References are compared by
    // ValueEquals and not by address, so two separate strings with the same text make two structs
    // equal.
    if (k == nullptr || !k->isValueType)
    {
        Object* x = ReferenceAt(a, k);
        Object* y = ReferenceAt(b, k);
        return Kelto::ValueEquals<Object*>(x, y);
    }
    if (k->isPrimitive)
    {
        switch (k->byvalType.code)
        {
        case Kelto::kTypeR4:
            return SameFloat(ReadValue<float>(a), ReadValue<float>(b));
        case Kelto::kTypeR8:
            return SameFloat(ReadValue<double>(a), ReadValue<double>(b));
        case Kelto::kTypeBoolean:
            // Compares truth and not bytes, so 1 and 2 are both true. HashValueAt follows the same
            // rule.
            return (a[0] != 0) == (b[0] != 0);
        default:
            return std::memcmp(a, b, k->valueSize) == 0;
        }
    }
    if (k->isEnum)
        return std::memcmp(a, b, k->valueSize) == 0;
    // Field offsets are counted from the start of a box, header included, but a nested value has
    // no header. Stepping back by kBoxOffset makes them fit: a field registered at kBoxOffset + 4
    // is then read at a + 4. The address stepped back to is not itself read.
    return SameValues(k, a - Kelto::kBoxOffset, b - Kelto::kBoxOffset);
}

// Field by field rather than one comparison of the bytes: the bytes between
// fields are whatever the C++ copy left there, and floats have an equality
// of their own.
bool SameValues(const ScriptClass* k, const unsigned char* boxA, const unsigned char* boxB)
{
    for (const Kelto::ScriptField* f : k->fields)
        if (!(f->flags & Kelto::kFieldStatic) && !SameValueAt(f->type, boxA + f->offset, boxB + f->offset))
            return false;
    return true;
}

// Declared ahead, as HashValueAt and HashValues are mutually recursive too.
int32_t HashValues(const ScriptClass* k, const unsigned char* box);

// Values that SameValueAt calls equal must hash alike, so the branches here mirror the ones there.
// Change the two together.
int32_t HashValueAt(const Kelto::ScriptType* type, const unsigned char* p)
{
    const ScriptClass* k = type->klass;
    if (k == nullptr || !k->isValueType)
        return Kelto::ValueHash<Object*>(ReferenceAt(p, k));
    if (k->isPrimitive || k->isEnum)
    {
        // An enum hashes as the number it is.
        switch (k->isEnum ? Kelto::kTypeI4 : k->byvalType.code)
        {
        case Kelto::kTypeR4:
            return FloatHash(ReadValue<float>(p));
        case Kelto::kTypeR8:
            return FloatHash(ReadValue<double>(p));
        case Kelto::kTypeBoolean:
            return p[0] != 0 ? 1 : 0;
        default:
        {
            // The number's bytes (its low 32 bits for the wide ones).
            uint64_t bits = 0;
            // Copies at most eight bytes into a zeroed word, so the unused part of a narrow value
            // is zero. On a little-endian machine an int16_t of -1 gives 65535, and the 64-bit
            // 0x100000002 gives 2.
            std::memcpy(&bits, p, std::min<size_t>(k->valueSize, sizeof bits));
            return static_cast<int32_t>(static_cast<uint32_t>(bits));
        }
        }
    }
    return HashValues(k, p - Kelto::kBoxOffset);
}

int32_t HashValues(const ScriptClass* k, const unsigned char* box)
{
    // Unsigned, so that overflow wraps round, where a signed int would be undefined. Two fields
    // hashing to 1 and 2 give 17 * 31 + 1 = 528, then 528 * 31 + 2 = 16370, so the order of the
    // fields counts.
    uint32_t h = 17;
    for (const Kelto::ScriptField* f : k->fields)
        if (!(f->flags & Kelto::kFieldStatic))
            h = h * 31u + static_cast<uint32_t>(HashValueAt(f->type, box + f->offset));
    return static_cast<int32_t>(h);
}
}  // namespace

// Tries the cheap answers first: the same box is equal, null or another class is not, so a 32-bit
// 7 differs from a 64-bit 7. After that the type's own Equals decides, if it declares one, and
// otherwise its contents do.
bool ValueType::Equals(Object* other)
{
    if (other == this)
        return true;
    ScriptClass* k = GetKeltoClass();
    if (other == nullptr || other->GetKeltoClass() != k)
        return false;
    if (Kelto::ScriptMethod* own = DeclaredOverride(k, "Equals", Kelto::kTypeBoolean, true))
    {
        void* args[1] = {other};
        // The invoker hands the result back in a box, hence the Unbox.
        return *Kelto::Unbox<bool>(own->invoker(this, args));
    }
    return SameValueAt(&k->byvalType, reinterpret_cast<const unsigned char*>(this) + Kelto::kBoxOffset,
                       reinterpret_cast<const unsigned char*>(other) + Kelto::kBoxOffset);
}

// The search for an own GetHashCode is separate from the one for Equals. A value type that
// declares its own Equals therefore needs a hash to match, or equal boxes may hash apart and be
// lost as keys.
int32_t ValueType::GetHashCode()
{
    ScriptClass* k = GetKeltoClass();
    if (Kelto::ScriptMethod* own = DeclaredOverride(k, "GetHashCode", Kelto::kTypeI4, false))
        return *Kelto::Unbox<int32_t>(own->invoker(this, nullptr));
    return HashValueAt(&k->byvalType, reinterpret_cast<const unsigned char*>(this) + Kelto::kBoxOffset);
}

KELTO_DEFINE(Enum)

KELTO_DEFINE(Type)

void Object::Finalize() {}

String* Type::get_Name()
{
    return String::FromUTF8(m_Class ? m_Class->name.c_str() : "");
}

// Builds the same text for a class that Object::ToString gives for its instances, and an empty
// string when no class is set.
String* Type::get_FullName()
{
    if (m_Class == nullptr)
        return String::Empty();
    std::string name = m_Class->nameSpace.empty() ? std::string() : std::string(m_Class->nameSpace.c_str()) + ".";
    name += m_Class->name.c_str();
    return String::FromUTF8(name);
}

String* Type::ToString()
{
    return get_FullName();
}

Type* TypeOfClass(Kelto::ScriptClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    // The acquire load pairs with the exchange below: a thread that sees the handle also sees the
    // finished Type behind it.
    uint32_t handle = klass->typeObjectHandle.load(std::memory_order_acquire);
    if (handle == 0)
    {
        Kelto::Ref type = Kelto::New<Type>();
        // Set before the handle is published, so no other thread can meet a Type without its
        // class.
        type->m_Class = klass;
        uint32_t created = Kelto::NewHandle(type);
        // When the exchange fails it writes the winner's handle into handle, so both ways end with
        // the published one there. The loser frees just the handle it made itself, and callers in
        // both threads get the same Type.
        if (klass->typeObjectHandle.compare_exchange_strong(handle, created))
            handle = created;
        else
            Kelto::FreeHandle(created);  // another thread made it first
    }
    return static_cast<Type*>(Kelto::GetHandleTarget(handle));
}

KELTO_DEFINE(Array)

KELTO_DEFINE(Exception)

String* Exception::get_Message()
{
    // A stored message is returned as it is, even an empty one. Otherwise a text is built from the
    // class name on each call.
    if (_message != nullptr)
        return _message;
    std::string text = "Exception of type '";
    text += GetKeltoClass()->nameSpace.c_str();
    text += '.';
    text += GetKeltoClass()->name.c_str();
    text += "' was thrown.";
    return String::FromUTF8(text);
}

String* Exception::get_StackTrace()
{
    // Addresses are turned into names when the trace is first asked for, not when the exception is
    // raised. The text is then kept, so later calls return the same string. With neither a text
    // nor addresses the result is null.
    if (_stackTrace == nullptr && _nativeTrace != nullptr)
    {
        auto* addresses = static_cast<Kelto::Array<void*>*>(_nativeTrace.Get());
        Kelto::MetaVector<Kelto::ScriptStackFrame> frames =
            Kelto::ResolveScriptFrames(addresses->Elements(), addresses->get_Length(), true);
        _stackTrace = String::FromUTF8(Kelto::FormatRawStackTrace(frames).c_str());
    }
    return _stackTrace;
}

String* Exception::ToString()
{
    std::string text = GetKeltoClass()->nameSpace.c_str();
    text += '.';
    text += GetKeltoClass()->name.c_str();
    Kelto::Ref<String> message = get_Message();
    // An empty message leaves just the class name; otherwise the form is "System.FormatException:
    // text".
    if (!String::IsNullOrEmpty(message))
        text += ": " + message->ToUTF8();
    return String::FromUTF8(text);
}

KELTO_DEFINE(SystemException)
KELTO_DEFINE(ArgumentException)
KELTO_DEFINE(ArgumentNullException)
KELTO_DEFINE(ArgumentOutOfRangeException)
KELTO_DEFINE(NullReferenceException)
KELTO_DEFINE(IndexOutOfRangeException)
KELTO_DEFINE(InvalidCastException)
KELTO_DEFINE(InvalidOperationException)
KELTO_DEFINE(ObjectDisposedException)
KELTO_DEFINE(ArithmeticException)
KELTO_DEFINE(OverflowException)
KELTO_DEFINE(DivideByZeroException)
KELTO_DEFINE(NotSupportedException)
KELTO_DEFINE(NotImplementedException)
KELTO_DEFINE(FormatException)
KELTO_DEFINE(OutOfMemoryException)
namespace Collections::Generic
{
KELTO_DEFINE(KeyNotFoundException)
}
namespace Security
{
KELTO_DEFINE(SecurityException)
}
namespace IO
{
KELTO_DEFINE(IOException)
KELTO_DEFINE(EndOfStreamException)
}
namespace Threading
{
KELTO_DEFINE(ThreadStateException)
KELTO_DEFINE(SynchronizationLockException)
}
namespace Net::Sockets
{
KELTO_DEFINE(SocketException)
}
}  // namespace System
