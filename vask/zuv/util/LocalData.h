// The logged-in player's local text values, kept in the player preferences
// under keys that start with the player's open id: an index entry (the open
// id itself) lists the keys joined with ",", and one entry per key holds its
// value. Keys cannot contain ",".
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace vask::zuv::util
{
class LocalDataKey : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* IS_MUTE_MUSIC = "IsMuteMusicAudio";
    static constexpr const char* IS_MUTE_AUDIO = "IsMuteUIEffectAudio";
    static constexpr const char* IS_PUSH_ENERGY = "IsPushEnergy";
    static constexpr const char* ANNOUNCE_LIST = "AnnounceList";
    static constexpr const char* VIP_LEVEL = "vipLevel";
    static constexpr const char* BATTLE_SPEED_LEVEL_INDEX = "BATTLE_SPEED_LEVEL_INDEX";
    static constexpr const char* IS_AUTO_HIDE_HPBAR = "IS_AUTO_HIDE_HPBAR";
    static constexpr const char* IS_AUTO_BATTLE = "IS_AUTO_BATTLE";
};

// Where the values are kept: the engine's player preferences unless a test
// gives a store of its own.
class LocalStore
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual bool HasKey(System::String* key) = 0;
    virtual System::String* GetString(System::String* key) = 0;
    virtual void SetString(System::String* key, System::String* value) = 0;

protected:
    ~LocalStore() = default;
};

class LocalData : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ValueMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    // Loads the player's values; a key of the index without its entry loads as "".
    void Ctor(System::String* id, LocalStore* store = nullptr);
    static LocalData* Create(System::String* id) { return Kelto::New<LocalData>(id); }
    KELTO_METHOD_DECL(System::String*, GetString, (System::String* key, System::String* defValue));
    // Stores the value and writes every entry of the player and the index;
    // a key with "," (the index's separator) raises ArgumentException.
    KELTO_METHOD_DECL(void, SetString, (System::String* key, System::String* value));

    KELTO_MEMBER(System::String*, openID);
    KELTO_MEMBER(ValueMap*, valueMap);
    KELTO_MEMBER(LocalStore*, storage);

private:
    System::String* Prefixed(System::String* key);
};

class SecurityUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // 32 lowercase hexadecimal digits.
    KELTO_METHOD_DECL(static System::String*, MD5, (Kelto::Array<uint8_t>* bytes));
};
}  // namespace vask::zuv::util
