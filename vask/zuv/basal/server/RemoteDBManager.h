// A few per-player texts kept on the game server rather than on the device
// (the guide's and the story scenes' progress): loaded once during loading,
// read from memory, and written back whenever one changes.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/CResult.h"

namespace dto
{
class DBPairDTO;
class DBPairListDTO;
}  // namespace dto

namespace vask::zuv::server
{
class ClientService;
}

namespace vask::zuv::basal
{
class ZuvResponse;

// The keys; on the wire a key is its int32 value.
enum class RemoteDBType : int32_t
{
    GUIDE = 1,  // tutorial guide progress
    DRAMA = 2,  // story scene progress
};
KELTO_ENUM(RemoteDBType)

class RemoteDB : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_DECL(int32_t, Key, { return Key; }, { Key = value; })
    KELTO_PROPERTY_DECL(System::String*, Value, { return Value; }, { Value = value; })
    KELTO_MEMBER(int32_t, Key);
    KELTO_MEMBER(System::String*, Value);
};

class RemoteDBManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The manager talks to the server through the client service.
    void Ctor(vask::zuv::server::ClientService* service);

    // Loads the keys' values. The result's value is the manager; it succeeds
    // once a successful answer has been stored. A failed answer, or one with
    // another body, leaves it unfinished: going on without the stored values
    // would restart the guide and the first change would overwrite the
    // player's progress on the server. A load still under way when another
    // starts is abandoned.
    SimpleCResult* LoadRemoteDB(Kelto::Array<RemoteDBType>* dbTypes);
    KELTO_METHOD_DECL(bool, HasRemoteDB, (RemoteDBType key));
    // The value, or "" when none is known.
    KELTO_METHOD_DECL(System::String*, GetRemoteDB, (RemoteDBType key));
    // Stores the value at once and sends it, unless it is the value held.
    KELTO_METHOD_DECL(void, ChangeRemoteDB, (RemoteDBType key, System::String* value));

    static dto::DBPairListDTO* Change2DBPairListDTO(RemoteDBType key, System::String* value);
    static dto::DBPairListDTO* Change2DBPairListDTO(dto::DBPairDTO* pair);
    static dto::DBPairListDTO* Change2DBPairListDTO(System::Collections::Generic::List<dto::DBPairDTO*>* pairs);
    KELTO_METHOD_DECL(void, RequestCallback, (ZuvResponse* response));

    KELTO_MEMBER((System::Collections::Generic::Dictionary<int32_t, System::String*>*), DBMap);
    KELTO_MEMBER(SimpleCResult*, loadResult);
    KELTO_MEMBER(vask::zuv::server::ClientService*, clientService);
};
}  // namespace vask::zuv::basal
