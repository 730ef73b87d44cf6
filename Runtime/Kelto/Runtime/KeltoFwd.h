// The names of the script runtime's classes and registry records, for headers
// that only hold, pass or return them by pointer. It includes nothing: the
// definitions (System/Object.h, Runtime/Kelto.h, Runtime/KeltoMetadata.h and
// the collection headers) pull in the declaration machinery and much of the
// standard library, which a header naming a class should not cost its users.
#pragma once

namespace System
{
class Object;
class ValueType;
class Enum;
class Type;
class String;
class Array;
class Exception;
class Delegate;
class MulticastDelegate;
namespace Collections
{
class IEnumerator;
namespace Generic
{
template <class T>
class List;
template <class K, class V>
class Dictionary;
template <class T>
class Queue;
template <class K, class V>
class SortedList;
}  // namespace Generic
}  // namespace Collections
}  // namespace System

namespace Kelto
{
struct ScriptClass;
struct ScriptImage;
struct ScriptType;
struct ScriptField;
struct ScriptMethod;
struct ScriptProperty;
struct ScriptThread;
template <class T>
class Handle;
template <class T>
class Ref;
template <class T>
class Array;
template <class T>
class TracedAllocator;
}  // namespace Kelto
