// System.Collections.IDictionary and Hashtable: the non-generic table of
// objects by key, kept in a dictionary of System::Object.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace System::Collections
{
// Values by key.
class IDictionary
{
    KELTO_SCRIPT_INTERFACE()
public:
    KELTO_METHOD_DECL(virtual int32_t, get_Count, ()) = 0;
    // Null for a key the dictionary lacks.
    KELTO_METHOD_DECL(virtual Object*, get_Item, (Object* key)) = 0;
    KELTO_METHOD_DECL(virtual void, set_Item, (Object* key, Object* value)) = 0;
    KELTO_METHOD_DECL(virtual void, Add, (Object* key, Object* value)) = 0;
    KELTO_METHOD_DECL(virtual bool, Contains, (Object* key)) = 0;
    KELTO_METHOD_DECL(virtual void, Remove, (Object* key)) = 0;
    KELTO_METHOD_DECL(virtual void, Clear, ()) = 0;

protected:
    ~IDictionary() = default;
};

// Keys compare by their Equals and GetHashCode. A null key raises
// ArgumentNullException; Add of a key present raises ArgumentException,
// where the indexer replaces its value.
class Hashtable : public Object, public IDictionary
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IDictionary>()))
public:
    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, get_Count, ()) override;
    KELTO_METHOD_DECL(Object*, get_Item, (Object* key)) override;
    KELTO_METHOD_DECL(void, set_Item, (Object* key, Object* value)) override;
    KELTO_METHOD_DECL(void, Add, (Object* key, Object* value)) override;
    KELTO_METHOD_DECL(bool, Contains, (Object* key)) override;
    // Nothing for a key the table lacks.
    KELTO_METHOD_DECL(void, Remove, (Object* key)) override;
    KELTO_METHOD_DECL(void, Clear, ()) override;

    // Made at the first use, so a table made without its constructor works too.
    KELTO_MEMBER((Generic::Dictionary<Object*, Object*>*), _table, .Flags(Kelto::kFieldPrivate));

private:
    Generic::Dictionary<Object*, Object*>& Table();
};
}  // namespace System::Collections
