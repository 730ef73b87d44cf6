// The request envelope: one request to a server operation, the only class the
// client writes at the top level of a frame (contract 1). Its tags sit on its
// properties, written in declaration order: Time 4, ID 1, HandlerID 2,
// CheckKey 3, ParamList 5 (unpacked, each element naming its own kind).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/core/MessageMapping.h"

namespace vask::zuv::basal
{
class ZuvRequest;

// Makes the check key of a request each time the key is read.
class CheckKeyCreater
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* Create(ZuvRequest* request) = 0;

protected:
    ~CheckKeyCreater() = default;
};

class ZuvResponse;

// The order in which pending requests go out: higher first.
struct RequestPriority
{
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGH = 10;  // login and re-login
};

class ZuvRequest : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(vask::core::ProtoExContract(1)))
public:
    using ResponseCallback = Kelto::Delegate<void(ZuvResponse*)>;
    static constexpr int32_t RANDOM_KEY_COUNT = 100;
    // The table each request's random key is taken from; it must agree with
    // the server's, so it comes from the settings (ConfigureRandomKeys).
    static int16_t RANDOM_KEYS[RANDOM_KEY_COUNT];
    // The next automatic identifier. 1 and 2 are the fixed identifiers of the
    // login requests, below the first automatic one.
    static int32_t LAST_ID;

    // HandlerID -1 until the request is filled, an empty parameter list.
    void Ctor();
    // A request to be sent: the next automatic identifier; stamped.
    void Ctor(System::Object* checkKeyCreater, ResponseCallback* callback, bool needCredential, int32_t priority);
    // A request with a fixed identifier, which leaves the counter alone.
    void Ctor(System::Object* checkKeyCreater, ResponseCallback* callback, bool needCredential, int32_t priority,
              int32_t id);

    // Fills RANDOM_KEYS from a text of 100 integers separated by commas;
    // FormatException for anything else (the table is then unchanged).
    static void ConfigureRandomKeys(System::String* text);

    int16_t get_RandomKey() const;
    ResponseCallback* get_Callback() { return callback; }
    bool get_NeedCredential() const { return needCredential; }
    int32_t get_Priority() const { return priority; }
    uint32_t get_SendCount() const { return sendCount; }
    void AddSendCount() { ++sendCount; }
    // Stamps the request: Time the server's clock now, LocalTime the local
    // clock now. Done at creation and again before every write, so a request
    // sent again carries its new time (and check key).
    void UpdateTime();
    float get_LocalTime() const { return localTime; }
    float get_CreateLocalTime() const { return createLocalTime; }
    // Drops the creator and the callback.
    void Dispose();

    KELTO_MEMBER(float, localTime);
    KELTO_MEMBER(ResponseCallback*, callback);
    KELTO_MEMBER(bool, needCredential);
    KELTO_MEMBER(float, createLocalTime);
    KELTO_MEMBER(uint32_t, sendCount);
    KELTO_MEMBER(int32_t, priority);

    KELTO_MEMBER(int64_t, time);
    KELTO_MEMBER(System::Object*, checkKeyCreater);  // a CheckKeyCreater, or none
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, handlerID);
    KELTO_MEMBER(System::Collections::Generic::List<System::Object*>*, paramList);
    KELTO_MEMBER(System::String*, receivedCheckKey);

    KELTO_PROPERTY_WITH_DECL(int64_t, Time, (.Attribute(vask::core::ProtoExField(4))), { return time; }, { time = value; })
    KELTO_PROPERTY_WITH_DECL(int32_t, ID, (.Attribute(vask::core::ProtoExField(1))), { return id; }, { id = value; })
    KELTO_PROPERTY_WITH_DECL(int32_t, HandlerID, (.Attribute(vask::core::ProtoExField(2))), { return handlerID; },
                             { handlerID = value; })
    // Made anew on every read by the request's creator. A request without a
    // creator (one decoded on the server's side) holds the key it arrived with.
    KELTO_PROPERTY_WITH_DECL(System::String*, CheckKey, (.Attribute(vask::core::ProtoExField(3))), ;,
                             { receivedCheckKey = value; })
    KELTO_PROPERTY_WITH_DECL(System::Collections::Generic::List<System::Object*>*, ParamList,
                             (.Attribute(vask::core::ProtoExField(5, {.unpacked = true, .explicitTypeElement = true}))),
                             { return paramList; }, { paramList = value; })
};
}  // namespace vask::zuv::basal
