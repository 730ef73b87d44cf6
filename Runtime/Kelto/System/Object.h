// The root of the core library: Object, value types, Type, String, arrays,
// exceptions and the helpers script code allocates and throws with.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>  // std::string, declared (ToUTF8)
#include <string_view>

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace System
{
class String;
class Type;

// The assembly of the classes of this namespace that KELTO_DEFINE defines.
inline constexpr const char* kKeltoAssembly = Kelto::kCoreAssembly;

class Object
{
public:
    using Self = Object;
    using Super = void;
    auto KeltoSelf() const -> decltype(this);
    static Kelto::ScriptClass* KeltoStaticClass();
    static constexpr bool kKeltoDeclareBlock = false;
    KELTO_MEMBER_LIST_()
    KELTO_CLASS_OPTIONS(.Serializable())

    Kelto::ScriptClass* GetKeltoClass() const { return m_KeltoClass; }
    KELTO_METHOD_DECL(virtual String*, ToString, ());
    KELTO_METHOD_DECL(virtual bool, Equals, (Object* other));
    KELTO_METHOD_DECL(virtual int32_t, GetHashCode, ());
    // Runs after a collection, on the thread that called Kelto::Collect or
    // Kelto::RunPendingFinalizers (classes with KELTO_FINALIZER only).
    KELTO_METHOD_DECL(virtual void, Finalize, ());
    KELTO_METHOD_DECL(Type*, GetType, ());

    // Script objects are made only by the runtime (Kelto::New and the backend):
    // never by new on the engine heap, where the collector would not see them.
    static void* operator new(size_t) = delete;
    static void* operator new[](size_t) = delete;
    static void* operator new(size_t, void* memory) noexcept { return memory; }
    static void operator delete(void*, void*) noexcept {}

private:
    friend System::Object* Kelto::AllocateSized(Kelto::ScriptClass*, size_t, bool);
    friend System::Object* Kelto::AllocateSized(Kelto::ScriptClass*, size_t, bool, System::Object* (*)(void*));
    Kelto::ScriptClass* m_KeltoClass;
};
static_assert(sizeof(Object) == Kelto::kObjectHeaderSize);

class ValueType : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    // Every box is one of these: a boxed number, boolean or character prints
    // its value as the unboxed value does, an enum its member's name (its
    // number where no member has it), any other value type its class's name.
    KELTO_METHOD_DECL(String*, ToString, ()) override;
    // Boxes compare by value, never by identity: the other must be a box of
    // the same class; a value type that declares its own Equals and
    // GetHashCode is asked, any other compares and hashes field by field
    // (numbers by value, floats with NaN equal to NaN and +0 to -0,
    // references by their own Equals).
    KELTO_METHOD_DECL(bool, Equals, (Object* other)) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override;
};

class Enum : public ValueType
{
    KELTO_SCRIPT_CLASS(ValueType)
    KELTO_CLASS_OPTIONS(.Serializable())
};

// The type object of a class (what typeof gives).
class Type : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    Kelto::ScriptClass* m_Class;
    KELTO_METHOD_DECL(String*, get_Name, ());
    KELTO_METHOD_DECL(String*, get_FullName, ());
    String* ToString() override;
};

// Text as UTF-16 code units, immutable.
class String : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Sealed().Serializable())
public:
    static String* FromUTF8(std::string_view text);
    static String* FromUTF16(const char16_t* units, int32_t length);
    static String* Allocate(int32_t length);
    static String* Empty();

    KELTO_METHOD_DECL(int32_t, get_Length, ()) const { return m_Length; }
    const char16_t* Chars() const { return &m_FirstChar; }
    char16_t* MutableChars() { return &m_FirstChar; }
    KELTO_METHOD_DECL(char16_t, get_Chars, (int32_t index));
    std::string ToUTF8() const;
    std::u16string_view View() const { return {Chars(), static_cast<size_t>(m_Length)}; }

    KELTO_METHOD_DECL(String*, ToString, ()) override { return this; }
    bool Equals(Object* other) override;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override;

    static bool Equals(String* a, String* b);
    KELTO_METHOD_DECL(static bool, op_Equality, (String* a, String* b)) { return Equals(a, b); }
    KELTO_METHOD_DECL(static bool, op_Inequality, (String* a, String* b)) { return !Equals(a, b); }
    KELTO_METHOD_DECL(static bool, IsNullOrEmpty, (String* s)) { return s == nullptr || s->m_Length == 0; }
    KELTO_METHOD_DECL(static String*, Concat, (String* a, String* b));
    KELTO_OVERLOAD_DECL(String*, Substring, (int32_t start, int32_t length));
    String* Substring(int32_t start) { return Substring(start, m_Length - start); }
    int32_t IndexOf(char16_t c);
    KELTO_OVERLOAD_DECL(int32_t, IndexOf, (String* value));
    bool StartsWith(String* value);
    bool EndsWith(String* value);
    bool Contains(String* value) { return IndexOf(value) >= 0; }
    KELTO_METHOD_DECL(String*, Replace, (String* oldValue, String* newValue));
    KELTO_METHOD_DECL(String*, Trim, ());
    KELTO_METHOD_DECL(String*, ToLowerInvariant, ());
    KELTO_METHOD_DECL(String*, ToUpperInvariant, ());
    static int32_t CompareOrdinal(String* a, String* b);

    // Where the characters start: after the header and the length.
    static constexpr size_t kCharsOffset = Kelto::kObjectHeaderSize + sizeof(int32_t);

    KELTO_MEMBER(int32_t, m_Length, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(char16_t, m_FirstChar, .Flags(Kelto::kFieldPrivate));  // the text continues past the end of the declared object
};

// Script strings compare by their text, as the script rule has it: `==`
// between two strings held by Ref (KELTO_MEMBER fields, Kelto::Str), or a Ref
// and a pointer, is String::Equals. Identity is `a.Get() == b.Get()`.
inline bool operator==(Kelto::Ref<String> a, Kelto::Ref<String> b)
{
    return String::Equals(a.Get(), b.Get());
}
inline bool operator==(Kelto::Ref<String> a, String* b)
{
    return String::Equals(a.Get(), b);
}

class Array : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_METHOD_DECL(int32_t, get_Length, ()) const { return m_Length; }
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this) + Kelto::kArrayDataOffset; }
    Kelto::ScriptClass* ElementClass() const;

    int32_t m_Length;
    int32_t m_Padding;
};
static_assert(sizeof(Array) == Kelto::kArrayDataOffset);

// ---- Exceptions ------------------------------------------------------------------
class Exception : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    void Ctor() {}
    void Ctor(String* message) { _message = message; }
    void Ctor(std::string_view message) { _message = String::FromUTF8(message); }
    void Ctor(String* message, Exception* inner)
    {
        _message = message;
        _innerException = inner;
    }
    KELTO_METHOD_DECL(virtual String*, get_Message, ());
    KELTO_METHOD_DECL(Exception*, get_InnerException, ()) { return _innerException; }
    // The script frames between the raise and the runtime, innermost first,
    // in the runtime's raw form (Runtime/KeltoStackTrace.h); null for an
    // exception that was never raised.
    KELTO_METHOD_DECL(String*, get_StackTrace, ());
    KELTO_METHOD_DECL(String*, ToString, ()) override;
    // The error code a subclass gives its exceptions (0 unless it sets one).
    int32_t get_HResult() const { return _HResult; }
    void set_HResult(int32_t value) { _HResult = value; }

    KELTO_MEMBER(String*, _message, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Exception*, _innerException, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(String*, _stackTrace, .Flags(Kelto::kFieldPrivate));
    // Return addresses captured when the exception was raised; turned into
    // _stackTrace when it is first read.
    KELTO_MEMBER(Array*, _nativeTrace, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, _HResult, .Flags(Kelto::kFieldPrivate));
};
}  // namespace System

#define KELTO_DECLARE_EXCEPTION(Name_, Base_) \
    class Name_ : public Base_                \
    {                                         \
        KELTO_SCRIPT_CLASS_WITHOUT_MEMBERS(Base_, ::Kelto::kClassSerializable) \
    };

namespace System
{
KELTO_DECLARE_EXCEPTION(SystemException, Exception)
KELTO_DECLARE_EXCEPTION(ArgumentException, SystemException)
KELTO_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
KELTO_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
KELTO_DECLARE_EXCEPTION(NullReferenceException, SystemException)
KELTO_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException)
KELTO_DECLARE_EXCEPTION(InvalidCastException, SystemException)
KELTO_DECLARE_EXCEPTION(InvalidOperationException, SystemException)
KELTO_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException)
KELTO_DECLARE_EXCEPTION(ArithmeticException, SystemException)
KELTO_DECLARE_EXCEPTION(OverflowException, ArithmeticException)
KELTO_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException)
KELTO_DECLARE_EXCEPTION(NotSupportedException, SystemException)
KELTO_DECLARE_EXCEPTION(NotImplementedException, SystemException)
KELTO_DECLARE_EXCEPTION(FormatException, SystemException)
KELTO_DECLARE_EXCEPTION(OutOfMemoryException, SystemException)
namespace Collections::Generic
{
KELTO_DECLARE_EXCEPTION(KeyNotFoundException, SystemException)
}
namespace Security
{
KELTO_DECLARE_EXCEPTION(SecurityException, SystemException)
}
namespace IO
{
KELTO_DECLARE_EXCEPTION(IOException, SystemException)
KELTO_DECLARE_EXCEPTION(EndOfStreamException, IOException)
}
namespace Threading
{
KELTO_DECLARE_EXCEPTION(ThreadStateException, SystemException)
KELTO_DECLARE_EXCEPTION(SynchronizationLockException, SystemException)
}
namespace Net::Sockets
{
KELTO_DECLARE_EXCEPTION(SocketException, SystemException)
}
}  // namespace System

namespace Kelto
{
// The element class, told how to make the C++ objects of its arrays
// (Array<T>::Construct), so that arrays made by the class alone are of their
// true C++ type too.
ScriptClass* TypedElementClass(ScriptClass* element, ConstructFunction construct);

// A new object of T; runs T::Ctor(args...) when T has one (the script constructor).
template <class T, class... A>
T* New(A&&... args)
{
    static_assert(std::is_same_v<DeclaredSelf<T>, T>, "the class lacks its KELTO_SCRIPT_CLASS line");
    T* object = static_cast<T*>(AllocateObject(ClassOf<T>()));
    if constexpr (requires { object->Ctor(std::forward<A>(args)...); })
        object->Ctor(std::forward<A>(args)...);
    else
        static_assert(sizeof...(A) == 0, "no Ctor of this class takes these arguments");
    return object;
}

// A script string held as script code holds it, so that `==` compares text.
inline Ref<System::String> Str(std::string_view utf8)
{
    return System::String::FromUTF8(utf8);
}

// Throws a new exception of class E with the message.
template <class E>
[[noreturn]] void Raise(std::string_view message)
{
    Throw(New<E>(message));
}
// The null check script code writes where C# would throw on a null access.
template <class T>
T* NotNull(T* p)
{
    if (p == nullptr)
        ThrowNullReference();
    return p;
}
template <class T>
T* NotNull(Ref<T> p)
{
    return NotNull(p.Get());
}

// Checked cast: null stays null, a wrong class raises InvalidCastException.
template <class T, class U>
T* Cast(U* p)
{
    if (p == nullptr)
        return nullptr;
    T* result = dynamic_cast<T*>(p);
    if (result == nullptr)
        Raise<System::InvalidCastException>("Specified cast is not valid.");
    return result;
}

// A one-dimensional script array of T. An array of a script class derives
// from the array of System::Object, as script arrays of references convert
// (so the collections' shared implementations, which hold arrays of
// System::Object, work on a real base of the arrays of their instances). A
// reference element is the address of its object, which is its
// System::Object's, the runtime's rule for every reference it stores.
template <class T>
struct ArrayParent
{
    using type = System::Array;
};
template <SharedElement T>
struct ArrayParent<T>
{
    using type = Array<System::Object*>;
};

template <class T>
class Array : public ArrayParent<T>::type
{
public:
    using Self = Array;
    static ScriptClass* KeltoStaticClass() { return GetArrayClass(ElementClass()); }
    static Array* New(int32_t length);
    static System::Object* Construct(void* memory) { return new (memory) Array; }

    // The element class, told how to make arrays of T.
    static ScriptClass* ElementClass() { return TypedElementClass(ClassOf<T>(), &Construct); }

    // Elements that are pointers to script objects are stored as Refs, so an
    // element store is the write barrier's.
    using Stored = Slot<T>;
    Stored* Elements() { return reinterpret_cast<Stored*>(this->Data()); }
    // The elements read as plain values (a Ref is its pointer, first and
    // only), for code that only reads them.
    const T* Values() { return reinterpret_cast<const T*>(this->Data()); }
    Stored& operator[](int32_t index)
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(this->m_Length))
            ThrowIndexOutOfRange();
        return Elements()[index];
    }
    Stored* begin() { return Elements(); }
    Stored* end() { return Elements() + this->m_Length; }
};

// Copies `count` elements (the ranges may overlap) and tells the collector of
// the references copied, one report per page instead of one per element.
template <class T>
void CopyElements(Slot<T>* to, const Slot<T>* from, int32_t count)
{
    if (count <= 0)
        return;
    const size_t bytes = static_cast<size_t>(count) * sizeof(Slot<T>);
    std::memmove(static_cast<void*>(to), static_cast<const void*>(from), bytes);
    if constexpr (NeedsTracedMemory<T>::value)
        MarkRangeChanged(to, bytes);
}

// `construct` makes the C++ object in the new memory; null: a plain System::Array.
System::Array* NewArray(ScriptClass* elementClass, int32_t length, System::Object* (*construct)(void*) = nullptr);

template <class T>
Array<T>* Array<T>::New(int32_t length)
{
    // Made as an Array<T>, so that the object really is what it is used as
    // (a System::Array cast down to Array<T> is not one).
    return static_cast<Array<T>*>(NewArray(ElementClass(), length, &Construct));
}

// An array of `length` elements of the argument `index` of a generic class's
// record, made as the C++ class that the argument's arrays are told of
// (Array<System::Object*> where none is): what an implementation shared by
// several instances holds its elements in.
System::Array* NewArgumentArray(ScriptClass* klass, int index, int32_t length);

// A new array for the elements of a collection, the type argument `index` of
// `owner`'s class: of the argument's class, where the implementation over
// System::Object holds the elements of an instance over another class.
template <class T>
Array<T>* NewElements(const System::Object* owner, int index, int32_t length)
{
    if constexpr (std::is_same_v<T, System::Object*>)
        return static_cast<Array<T>*>(NewArgumentArray(owner->GetKeltoClass(), index, length));
    else
        return Array<T>::New(length);
}
}  // namespace Kelto
