// Pieces of the core library that its files share.
#pragma once

namespace Kelto
{
struct ScriptClass;
// The open generic definitions, found by name ("List`1"); instances are
// classes of their own with the same name.
ScriptClass* ListDefinition();
ScriptClass* DictionaryDefinition();
ScriptClass* QueueDefinition();
ScriptClass* LinkedListDefinition();
ScriptClass* SortedListDefinition();
// Registers the core library's classes beyond the root ones (collections,
// text, streams, threads...). Grows with the library.
void DeclareCorlibClasses();
}  // namespace Kelto

namespace System
{
class Type;
// The type object of a class, made once and kept for the process.
Type* TypeOfClass(Kelto::ScriptClass* klass);
}  // namespace System
