// Lua rules seen from the host: classes loaded by name from registered
// sources (a class is a global table of its name), their instances, calls of
// named functions with host arguments and typed results, fields, and the
// conversion of values across the border (Luas).
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"

struct lua_State;

namespace vask::core
{
class LuaException : public System::Exception
{
    KELTO_SCRIPT_CLASS(System::Exception)
};

// A Lua value read off the stack without running any Lua code.
struct LuaRead
{
    int type = 0;            // the Lua type code
    bool isNumber = false;   // a number, or a string that reads as one
    double number = 0;
    bool truth = false;      // false only for nil and false
    System::String* text = nullptr;      // strings, and numbers as text
    System::Object* object = nullptr;    // what a light user datum carries
};

// One argument of a call made without an argument array: a host value as
// an array would carry it (null for nil), or a number, which needs no box.
struct LuaArg
{
    System::Object* object = nullptr;
    double number = 0;
    bool isNumber = false;

    static LuaArg Of(System::Object* value) { return LuaArg{value, 0, false}; }
    static LuaArg Number(double value) { return LuaArg{nullptr, value, true}; }
};

class Luas : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Pushes one host value (boxed numbers and bools, strings, null, wrapped
    // tables and kept handles as themselves, any other object as a light user
    // datum).
    static void PushValue(lua_State* lua, System::Object* value);
    // Text is made only when asked for (strings, and numbers as text).
    static LuaRead Read(lua_State* lua, int index, bool wantText);

    // Host values of the requested type. 32-bit integer requests truncate
    // toward zero; a value out of range or NaN is an OverflowException.
    static int32_t ToInt32(const LuaRead& v);
    // Rounded to the nearest integer, halves away from zero; 2^63 and above,
    // below -2^63 and NaN are OverflowExceptions.
    static int64_t ToInt64(const LuaRead& v);
    static double ToDouble(const LuaRead& v) { return v.isNumber ? v.number : 0; }

    // The host value of the requested type T, exactly of T: 32-bit integer,
    // 64-bit integer, 32- or 64-bit float, bool, string, or a host object
    // assignable to T. Smaller or unsigned integers read as 32- or 64-bit
    // signed ones, so asking for them is an InvalidCastException.
    template <class T>
    static T As(const LuaRead& v);
};

class LuaTable : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Args = Kelto::Array<System::Object*>;
    using OpenFunction = int (*)(lua_State*);

    // Registers a host library as the loaded module `name` (and the global
    // `name` when global), opened once by openFun.
    static void AddLib(System::String* name, OpenFunction openFun, bool global = true);
    // The registry reference of the wrapped table.
    virtual int32_t GetRef() = 0;
    // Calls the function as a method of the wrapped table. Arguments that
    // are LuaAccessible are replaced in `args` by their proxies' Lua objects.
    // A failed call is logged as an error and raised as a LuaException,
    // not answered with its error text converted to the result type: that
    // would report a failed rule as a made-up success (a guide condition
    // true, a damage of 0). Each caller decides what a failed rule means.
    // The function found is kept per table and name (the name's identity),
    // and looked up again once the binding has assigned any field or loaded
    // a class; a function Lua code assigns in place of a kept one is seen
    // after ForgetCachedCalls.
    KELTO_OVERLOAD_DECL(void, CallFunc, (System::String* methodName, Args* args));
    template <class T>
    T CallFunc(System::String* methodName, Args* args)
    {
        return Luas::As<T>(Call(methodName, args, true, std::is_same_v<T, System::String*>,
                                std::is_arithmetic_v<T> && !std::is_same_v<T, bool>));
    }
    // CallFunc<T> over the given values: once the name's function is kept,
    // numbers and host objects are pushed as they stand, so a rule called
    // call after call makes no array and no boxes. A first call, or an
    // argument to convert (a string, a host object with a Lua proxy), takes
    // CallFunc's road with an array of its own.
    template <class T>
    T CallFuncWith(System::String* methodName, const LuaArg* values, int32_t count)
    {
        return Luas::As<T>(CallValues(methodName, values, count, std::is_same_v<T, System::String*>,
                                      std::is_arithmetic_v<T> && !std::is_same_v<T, bool>));
    }
    template <class T>
    T GetField(System::String* fieldName)
    {
        return Luas::As<T>(ReadField(fieldName, std::is_same_v<T, System::String*>));
    }
    KELTO_METHOD_DECL(void, SetField, (System::String* fieldName, System::Object* value));
    // Pushes the wrapped table; returns its absolute stack index.
    KELTO_METHOD_DECL(int32_t, LoadThisRef, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    // Every table's kept functions are looked up again on their next call.
    static void ForgetCachedCalls();
    // The interpreter's stack height (for checks that calls leave it as found).
    static int32_t StackHeight();
    // Where the binding's log lines go: the engine's log unless a sink is set
    // (level 0 information, 2 error).
    using LogSink = Kelto::Delegate<void(int32_t, System::String*)>;
    static void SetLogSink(LogSink* sink) { logSink = sink; }
    static void Log(int32_t level, System::String* line);

    KELTO_STATIC_MEMBER(LogSink*, logSink);

    // The names of the kept functions and, per name, the registry slot
    // holding the function and the lookup's epoch.
    KELTO_MEMBER(Kelto::Array<System::Object*>*, cachedNames);
    KELTO_MEMBER(Kelto::Array<int32_t>*, cachedCalls);
    KELTO_MEMBER(int32_t, nextCached);

protected:
    LuaRead Call(System::String* methodName, Args* args, bool hasReturn, bool wantText, bool numberOnly = false);
    LuaRead CallValues(System::String* methodName, const LuaArg* values, int32_t count, bool wantText,
                       bool numberOnly);
    // The call of the function, the table and `count` arguments pushed above `base`.
    LuaRead CallPushed(int32_t count, int base, bool hasReturn, bool wantText, bool numberOnly);
    LuaRead Finish(int status, int base, bool hasReturn, bool wantText);
    int32_t CachedSlot(System::String* methodName);
    int32_t SlotToFill(System::String* methodName);
    void ReleaseCachedCalls(bool now);
    LuaRead ReadField(System::String* fieldName, bool wantText);
    void Release(int32_t& ref);
};

class LuaClass : public LuaTable
{
    KELTO_SCRIPT_CLASS(LuaTable)
public:
    using SourceMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    using ClassMap = System::Collections::Generic::Dictionary<System::String*, LuaClass*>;

    // Registers (or replaces) the source of a class not loaded yet.
    KELTO_METHOD_DECL(static void, AddSrc, (System::String* name, System::String* src));
    // Loads on first request; ArgumentException without a source, LuaException
    // when the source fails (its source is gone either way).
    KELTO_METHOD_DECL(static LuaClass*, LoadClass, (System::String* name));
    KELTO_METHOD_DECL(static bool, HasClass, (System::String* name));
    // KeyNotFoundException unless loaded.
    KELTO_METHOD_DECL(static LuaClass*, GetClass, (System::String* name));
    // Forgets every loaded class and registered source: each class's table
    // goes once no instance or other Lua value holds it.
    static void UnloadAll();
    int32_t LoadClassRef() { return LoadThisRef(); }
    KELTO_METHOD_DECL(System::String*, get_ClassName, ()) { return className; }
    int32_t GetRef() override { return classRef; }
    void Dispose() override { Release(classRef); }

    KELTO_STATIC_MEMBER(SourceMap*, luaSrcMap);
    KELTO_STATIC_MEMBER(ClassMap*, luaClassMap);
    KELTO_MEMBER(System::String*, className);
    KELTO_MEMBER(int32_t, classRef);
};

// Its reference is given back on Dispose, or once the collector finalises it.
class LuaObject : public LuaTable
{
    KELTO_SCRIPT_CLASS(LuaTable)
    KELTO_FINALIZER()
public:
    void Finalize() override;
    // A new instance: the class's constructor called with the class table.
    KELTO_METHOD_DECL(static LuaObject*, NewObject, (LuaClass* lc));
    LuaClass* get_Clazz() { return clazz; }
    int32_t GetRef() override { return objRef; }
    void Dispose() override;

    KELTO_MEMBER(LuaClass*, clazz);
    KELTO_MEMBER(int32_t, objRef);
};

template <class T>
T Luas::As(const LuaRead& v)
{
    if constexpr (std::is_same_v<T, int32_t>)
        return ToInt32(v);
    else if constexpr (std::is_same_v<T, int64_t>)
        return ToInt64(v);
    else if constexpr (std::is_same_v<T, double>)
        return ToDouble(v);
    else if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(ToDouble(v));
    else if constexpr (std::is_same_v<T, bool>)
        return v.truth;
    else if constexpr (std::is_integral_v<T>)
    {
        Kelto::Raise<System::InvalidCastException>("Specified cast is not valid.");
    }
    else if constexpr (std::is_same_v<T, System::String*>)
        return v.text;
    else
        return Kelto::Cast<std::remove_pointer_t<T>>(v.object);
}
}  // namespace vask::core
