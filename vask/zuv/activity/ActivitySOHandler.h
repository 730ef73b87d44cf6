// The activity module's operation handler: it routes every activity reply.
// The fund purchase, fund claim and reminder replies are handled here; the
// sign-in, opening-gift and switch replies go to the handlers their owners
// install with SetReplySink (until then a reply is dropped, the first of
// each operation logged). Failed replies change nothing.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/server/SOHandler.h"

namespace vask::zuv::activity
{
class ActivitySOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    using Sink = Kelto::Delegate<void(basal::ZuvResponse*)>;
    using SinkMap = System::Collections::Generic::Dictionary<int32_t, Sink*>;
    using Logged = System::Collections::Generic::Dictionary<int32_t, bool>;

    void OnInit() override;
    KELTO_METHOD_DECL(void, GetSignRecordHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetSignRewardHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetOpenGiftRewardHandler, (basal::ZuvResponse* response));
    // Both funds replaced by the reply's, then OnFundOwnerChanged.
    KELTO_METHOD_DECL(void, BuyFundHandler, (basal::ZuvResponse* response));
    // The claimed fund replaced (the growth fund when the ids match, the
    // welfare fund otherwise), OnFundOwnerChanged, then the player events'
    // onUpdateActivity once every growth row is claimed. Nothing without a
    // growth fund.
    KELTO_METHOD_DECL(void, GainAwardHandler, (basal::ZuvResponse* response));
    // The server's buyer count into both funds, then OnFundOwnerChanged.
    // Nothing without a growth fund.
    KELTO_METHOD_DECL(void, CheckRemindHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetActivitySwitchesHandler, (basal::ZuvResponse* response));
    // The sign record of the kind, without a callback.
    KELTO_METHOD_DECL(static void, RequestData, (basal::domain::ZuvItemType type));

    static void SetReplySink(int32_t operationID, Sink* sink);

    KELTO_STATIC_MEMBER(SinkMap*, replySinks);
    // The operations whose dropped reply was logged.
    KELTO_STATIC_MEMBER(Logged*, droppedOnce);

private:
    static void Forward(int32_t operationID, basal::ZuvResponse* response);
};
}  // namespace vask::zuv::activity
