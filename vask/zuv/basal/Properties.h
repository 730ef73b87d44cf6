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
    KELTO_CLASS(Properties, System::Object)
public:
    void Ctor();
    void Ctor(System::String* text);

    // Entries already present stay unless the text sets their key again.
    void SetPropertiesText(System::String* text);
    bool HasKey(System::String* key);
    void SetText(System::String* key, System::String* text);
    System::String* GetText(System::String* key, System::String* def);

    // The default only for an absent key; a present text that does not
    // convert raises FormatException (OverflowException out of range).
    int32_t GetInt(System::String* key, int32_t def);
    int64_t GetLong(System::String* key, int64_t def);
    float GetFloat(System::String* key, float def);
    double GetDouble(System::String* key, double def);
    bool GetBool(System::String* key, bool def);

    // A new list of the keys in the order they were first set.
    Kelto::Ref<System::Collections::Generic::List<System::String*>> get_Keys();
    System::String* ToString() override;

    // Never removed from, so its entries enumerate in insertion order.
    KELTO_MEMBER((System::Collections::Generic::Dictionary<System::String*, System::String*>*), map);
};
}  // namespace vask::zuv::basal
