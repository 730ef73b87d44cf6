// The request envelope: one request to a server operation, the only class the
// client writes at the top level of a frame (contract 1). Its tags sit on its
// properties, written in declaration order: Time 4, ID 1, HandlerID 2,
// CheckKey 3, ParamList 5 (unpacked, each element naming its own kind).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
class ZuvRequest;

// Makes the check key of a request each time the key is read.
class CheckKeyCreater
{
    KELTO_INTERFACE(CheckKeyCreater)
public:
    virtual System::String* Create(ZuvRequest* request) = 0;

protected:
    ~CheckKeyCreater() = default;
};

class ZuvRequest : public System::Object
{
    KELTO_CLASS(ZuvRequest, System::Object)
public:
    // HandlerID -1 until the request is filled, an empty parameter list.
    void Ctor();

    KELTO_MEMBER(int64_t, time);
    KELTO_MEMBER(System::Object*, checkKeyCreater);  // a CheckKeyCreater, or none
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, handlerID);
    KELTO_MEMBER(System::Collections::Generic::List<System::Object*>*, paramList);
    KELTO_MEMBER(System::String*, receivedCheckKey);

    int64_t get_Time() { return time; }
    void set_Time(int64_t value) { time = value; }
    int32_t get_ID() { return id; }
    void set_ID(int32_t value) { id = value; }
    int32_t get_HandlerID() { return handlerID; }
    void set_HandlerID(int32_t value) { handlerID = value; }
    // Made anew on every read by the request's creator. A request without a
    // creator (one decoded on the server's side) holds the key it arrived with.
    System::String* get_CheckKey();
    void set_CheckKey(System::String* value) { receivedCheckKey = value; }
    System::Collections::Generic::List<System::Object*>* get_ParamList() { return paramList; }
    void set_ParamList(System::Collections::Generic::List<System::Object*>* value) { paramList = value; }
};
}  // namespace vask::zuv::basal
