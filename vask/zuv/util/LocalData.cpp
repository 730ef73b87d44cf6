/*
 * Keeps one player's text values in a map and mirrors them to a key-value store. Construction
 * fills the map from the store through the index entry. After that, reads are answered from the
 * map alone, while a write changes the map first and then rewrites the store from it. A separate
 * helper turns an MD5 digest into text.
 */
#include "vask/zuv/util/LocalData.h"

#include <string>

#include "LudraEngine/PlayerPrefs.h"
#include "Runtime/Kelto/System/Security/Cryptography/MD5.h"

namespace vask::zuv::util
{
namespace
{
class PlayerPrefsStore : public System::Object, public LocalStore
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LocalStore>()))
public:
    bool HasKey(System::String* key) override { return LudraEngine::PlayerPrefs::HasKey(key); }
    System::String* GetString(System::String* key) override { return LudraEngine::PlayerPrefs::GetString(key); }
    void SetString(System::String* key, System::String* value) override
    {
        LudraEngine::PlayerPrefs::SetString(key, value);
    }
};
}  // namespace

void LocalData::Ctor(System::String* id, LocalStore* store)
{
    openID = Kelto::NotNull(id);
    valueMap = Kelto::New<ValueMap>();
    storage = store != nullptr ? store : static_cast<LocalStore*>(Kelto::New<PlayerPrefsStore>());
    // A player without an index entry starts with an empty map, and nothing is stored until the
    // first SetString.
    if (!storage->HasKey(openID))
        return;
    System::String* index = storage->GetString(openID);
    const std::u16string_view all = index != nullptr ? index->View() : std::u16string_view();
    size_t start = 0;
    // The end is tested after the part is handled, so the last key is not lost: "a,b" gives "a"
    // with start moving to 2, then "b" with no comma left, and the loop stops.
    for (;;)
    {
        const size_t comma = all.find(u',', start);
        const std::u16string_view part = all.substr(start, comma == std::u16string_view::npos ? all.npos : comma - start);
        System::String* key = System::String::FromUTF16(part.data(), static_cast<int32_t>(part.size()));
        System::String* value = storage->HasKey(Prefixed(key)) ? storage->GetString(Prefixed(key)) : nullptr;
        valueMap->set_Item(key, value != nullptr ? value : System::String::Empty());
        if (comma == std::u16string_view::npos)
            break;
        start = comma + 1;
    }
}

System::String* LocalData::Prefixed(System::String* key)
{
    return Kelto::Str(openID->ToUTF8() + key->ToUTF8());
}

System::String* LocalData::GetString(System::String* key, System::String* defValue)
{
    System::String* value = nullptr;
    return valueMap->TryGetValue(Kelto::NotNull(key), value) ? value : defValue;
}

void LocalData::SetString(System::String* key, System::String* value)
{
    // Checked before the map is touched, so a refused key leaves both the map and the store as
    // they were.
    if (Kelto::NotNull(key)->IndexOf(u',') >= 0)
        Kelto::Raise<System::ArgumentException>("A local data key cannot contain ','");
    valueMap->set_Item(key, value);
    std::string index;
    bool first = true;
    // One pass writes the entries and builds the index, so the index names exactly the keys
    // written, in the map's order.
    valueMap->ForEach([&](System::String* k, System::String* v) {
        storage->SetString(Prefixed(k), v != nullptr ? v : System::String::Empty());
        index += (first ? "" : ",") + k->ToUTF8();
        first = false;
    });
    storage->SetString(openID, Kelto::Str(index));
}

System::String* SecurityUtil::MD5(Kelto::Array<uint8_t>* bytes)
{
    Kelto::Array<uint8_t>* digest = System::Security::Cryptography::MD5::Create()->ComputeHash(Kelto::NotNull(bytes));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : *digest)
    {
        // High four bits first: 0xd4 becomes "d" then "4", and a byte below 16 keeps its leading
        // "0".
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return Kelto::Str(text);
}
}  // namespace vask::zuv::util

using namespace vask::zuv::util;

KELTO_DEFINE_NAMED(LocalDataKey, "vask.zuv.util", "LocalDataKey")
KELTO_DEFINE_NAMED(LocalStore, "vask.zuv.util", "LocalStore")
KELTO_DEFINE_NAMED(PlayerPrefsStore, "vask.zuv.util", "PlayerPrefsStore")
KELTO_DEFINE_NAMED(LocalData, "vask.zuv.util", "LocalData")
KELTO_DEFINE_NAMED(SecurityUtil, "vask.zuv.util", "SecurityUtil")
