// A text of key and value lines with typed getters: the game's tunable values
// (waiting times, limits, texts) come as one.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::basal
{
class Properties : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor();
    void Ctor(System::String* text);

    // Entries already present stay unless the text sets their key again.
    KELTO_METHOD_DECL(void, SetPropertiesText, (System::String* text));
    KELTO_METHOD_DECL(bool, HasKey, (System::String* key));
    KELTO_METHOD_DECL(void, SetText, (System::String* key, System::String* text));
    KELTO_METHOD_DECL(System::String*, GetText, (System::String* key, System::String* def));

    // The default only for an absent key; a present text that does not
    // convert raises FormatException (OverflowException out of range).
    KELTO_METHOD_DECL(int32_t, GetInt, (System::String* key, int32_t def));
    KELTO_METHOD_DECL(int64_t, GetLong, (System::String* key, int64_t def));
    KELTO_METHOD_DECL(float, GetFloat, (System::String* key, float def));
    KELTO_METHOD_DECL(double, GetDouble, (System::String* key, double def));
    KELTO_METHOD_DECL(bool, GetBool, (System::String* key, bool def));

    // A new list of the keys in the order they were first set.
    KELTO_METHOD_DECL(Kelto::Ref<System::Collections::Generic::List<System::String*>>, get_Keys, ());
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

    // Never removed from, so its entries enumerate in insertion order.
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::String*, System::String*>*), map);
};
}  // namespace vask::zuv::basal
