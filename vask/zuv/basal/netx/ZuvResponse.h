// The response envelope: the server's answer to one request (contract 2):
// ID 1, HandlerID 2, Result 3 and Body 4, the reply message written with its
// own contract identifier. Tags sit on the properties.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
class ZuvRequest;

enum class ResultState : int32_t
{
    SUCCEED = 0,
    FAULT = 1,
};

struct ResultStates
{
    // Only 100 is success.
    static ResultState ForResult(int32_t result) { return result == 100 ? ResultState::SUCCEED : ResultState::FAULT; }
};

class ZuvResponse : public System::Object
{
    KELTO_CLASS(ZuvResponse, System::Object)
public:
    // ID and HandlerID start at -1, so both stay -1 when the server leaves them out.
    void Ctor();

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, handlerID);
    KELTO_MEMBER(int32_t, result);
    KELTO_MEMBER(System::Object*, body);
    KELTO_MEMBER(ZuvRequest*, request);  // set when matched, never on the wire

    int32_t get_ID() { return id; }
    void set_ID(int32_t value) { id = value; }
    int32_t get_HandlerID() { return handlerID; }
    void set_HandlerID(int32_t value) { handlerID = value; }
    int32_t get_Result() { return result; }
    void set_Result(int32_t value) { result = value; }
    System::Object* get_Body() { return body; }
    void set_Body(System::Object* value) { body = value; }
    ZuvRequest* get_Request() { return request; }
    void set_Request(ZuvRequest* value) { request = value; }
    ResultState get_ResultState() const { return ResultStates::ForResult(result); }
    bool get_Succeed() const { return get_ResultState() == ResultState::SUCCEED; }
    // The body as T, or null when it is absent or of another class.
    template <class T>
    T* GetDTO()
    {
        return dynamic_cast<T*>(static_cast<System::Object*>(body));
    }
    System::String* ToString() override;
};
}  // namespace vask::zuv::basal
