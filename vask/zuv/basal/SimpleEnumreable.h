// One step enumerator where an enumerable is wanted: every GetEnumerator
// gives that same enumerator, so it can be walked once.
#pragma once

#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace vask::zuv::basal
{
template <class T>
class SimpleEnumreable : public System::Object, public System::Collections::IEnumerable
{
    KELTO_GENERIC_CLASS(SimpleEnumreable, System::Object, "vask.zuv.basal", "SimpleEnumreable`1")
    {
        c.template GenericArgument<T>();
        c.template Implements<System::Collections::IEnumerable>();
    }

public:
    void Ctor(System::Collections::IEnumerator* enumerator) { etor = enumerator; }
    KELTO_METHOD_DECL(System::Collections::IEnumerator*, GetEnumerator, ()) override { return etor; }
    KELTO_MEMBER(System::Collections::IEnumerator*, etor);
};
}  // namespace vask::zuv::basal
