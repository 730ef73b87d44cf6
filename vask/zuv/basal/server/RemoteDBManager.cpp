/*
 * Keeps key and text pairs in a dictionary that reads are answered from, and exchanges them with
 * the server through the client service. A load sends the keys and returns an unfinished result;
 * RequestCallback later stores the answered pairs and completes that result. A change goes into
 * the dictionary first and is then sent as a list of one pair. The pending result is held in
 * loadResult, which a new load replaces.
 */
#include "vask/zuv/basal/server/RemoteDBManager.h"

#include "vask/dto/DBKeyListDTO.h"
#include "vask/dto/DBPairDTO.h"
#include "vask/dto/DBPairListDTO.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"

namespace vask::zuv::basal
{
void RemoteDBManager::Ctor(vask::zuv::server::ClientService* service)
{
    DBMap = Kelto::New<System::Collections::Generic::Dictionary<int32_t, System::String*>>();
    clientService = service;
}

SimpleCResult* RemoteDBManager::LoadRemoteDB(Kelto::Array<RemoteDBType>* dbTypes)
{
    Kelto::NotNull(dbTypes);
    SimpleCResult* result = Kelto::New<SimpleCResult>(static_cast<System::Object*>(this));
    // Set before the request goes out, because RequestCallback finds the result to complete
    // through this field alone.
    loadResult = result;
    Kelto::Ref keys = Kelto::New<dto::DBKeyListDTO>();
    keys->set_keyList(Kelto::New<System::Collections::Generic::List<int32_t>>());
    for (int32_t i = 0; i < dbTypes->m_Length; ++i)
        keys->get_keyList()->Add(static_cast<int32_t>(dbTypes->Elements()[i]));
    Kelto::Ref<vask::zuv::server::ClientService> service = clientService;
    service->GetPairs(keys.Get(), ZuvRequest::ResponseCallback::Bind<&RemoteDBManager::RequestCallback>(this));
    return result;
}

bool RemoteDBManager::HasRemoteDB(RemoteDBType key)
{
    return DBMap->ContainsKey(static_cast<int32_t>(key));
}

System::String* RemoteDBManager::GetRemoteDB(RemoteDBType key)
{
    // A key stored with a null text reads as the empty string, though HasRemoteDB answers true for
    // it.
    System::String* value = nullptr;
    if (DBMap->TryGetValue(static_cast<int32_t>(key), value) && value != nullptr)
        return value;
    return System::String::Empty();
}

void RemoteDBManager::ChangeRemoteDB(RemoteDBType key, System::String* value)
{
    System::String* held = nullptr;
    bool has = DBMap->TryGetValue(static_cast<int32_t>(key), held);
    // Texts are compared by content, so an equal text in another object is not sent again. The has
    // test matters for null: an absent key also leaves held null, and without the test a first
    // null value would be taken as already stored.
    if (has && (held == value || (held != nullptr && value != nullptr && held->View() == value->View())))
        return;
    // Stored before the request is sent, so a read straight after the change sees the new value.
    // No callback is passed, so the dictionary does not wait for the answer.
    DBMap->set_Item(static_cast<int32_t>(key), value);
    Kelto::Ref<vask::zuv::server::ClientService> service = clientService;
    service->PutPairs(Change2DBPairListDTO(key, value), nullptr);
}

dto::DBPairListDTO* RemoteDBManager::Change2DBPairListDTO(RemoteDBType key, System::String* value)
{
    dto::DBPairDTO* pair = Kelto::New<dto::DBPairDTO>();
    pair->set_key(static_cast<int32_t>(key));
    pair->set_value(value);
    return Change2DBPairListDTO(pair);
}

dto::DBPairListDTO* RemoteDBManager::Change2DBPairListDTO(dto::DBPairDTO* pair)
{
    auto* pairs = Kelto::New<System::Collections::Generic::List<dto::DBPairDTO*>>();
    pairs->Add(pair);
    return Change2DBPairListDTO(pairs);
}

dto::DBPairListDTO* RemoteDBManager::Change2DBPairListDTO(System::Collections::Generic::List<dto::DBPairDTO*>* pairs)
{
    dto::DBPairListDTO* list = Kelto::New<dto::DBPairListDTO>();
    list->set_pairList(pairs);
    return list;
}

void RemoteDBManager::RequestCallback(ZuvResponse* response)
{
    SimpleCResult* result = loadResult;
    // Returning here leaves loadResult in place and unfinished, so whoever waits on the load does
    // not go on.
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    dto::DBPairListDTO* answer = response->GetDTO<dto::DBPairListDTO>();
    // A body that yields no pair list DTO is of another type and leaves the load unfinished. With
    // no body at all the code carries on, stores nothing and lets the load succeed.
    if (answer == nullptr && response->get_Body() != nullptr)
    {
        vask::zuv::LogContext::GetLogger(Kelto::Str("RemoteDB"))
            ->Error(Kelto::Str("The answer to GetPairs is not a pair list"), nullptr);
        return;
    }
    if (auto* pairs = answer != nullptr ? answer->get_pairList() : nullptr)
    {
        for (int32_t i = 0; i < pairs->get_Count(); ++i)
        {
            dto::DBPairDTO* pair = pairs->get_Item(i);
            // Overwrites instead of adding, so when a key occurs twice the later pair wins. Keys
            // the answer leaves out keep the value they had.
            if (pair != nullptr)
                DBMap->set_Item(pair->get_key(), pair->get_value());
        }
    }
    // Cleared before SetSucceed, so a load started by whatever the success sets off keeps its own
    // result in the field.
    loadResult = nullptr;
    if (result != nullptr)
        result->SetSucceed();
}
}  // namespace vask::zuv::basal

namespace vask::zuv::basal
{
KELTO_DEFINE_ENUM(RemoteDBType, ::Kelto::kGameAssembly, "vask.zuv.basal", "RemoteDBType")
}
KELTO_DEFINE(vask::zuv::basal::RemoteDB)
KELTO_DEFINE(vask::zuv::basal::RemoteDBManager)
