// An account's local data kept in memory, for tests of what stores its
// choices there. One test source of a binary defines the class
// (KELTO_DEFINE_NAMED).
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::testing
{
class MemoryLocalStore : public System::Object, public vask::zuv::util::LocalStore
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::util::LocalStore>()))
public:
    void Ctor() { values = Kelto::New<System::Collections::Generic::Dictionary<System::String*, System::String*>>(); }
    bool HasKey(System::String* key) override { return values->ContainsKey(key); }
    System::String* GetString(System::String* key) override { return values->get_Item(key); }
    void SetString(System::String* key, System::String* value) override { values->set_Item(key, value); }
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::String*, System::String*>*), values);
};
}  // namespace vask::zuv::testing
