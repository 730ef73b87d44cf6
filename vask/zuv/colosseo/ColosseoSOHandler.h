// The arena's operation handler: the enter, refresh, clear-cool-down,
// lucky-ranking and records replies (successful ones only) refill the arena
// owners and fire their events, and the reminder's arena part asks for the
// records when a newer one waits; the factories build the arena's players and
// records from the server's messages and from a ranking entry. The rank
// change of a reply's alteration block is announced, not stored.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace dto
{
class ColosseoDynamicLogDTO;
class ColosseoDynamicLogListDTO;
class ColosseoOpponentDTO;
class ColosseoOpponentListDTO;
class LuckyGuyDTO;
}  // namespace dto
namespace vask::zuv::ranking
{
class RankingItem;
}

namespace vask::zuv::colosseo
{
class ColosseoPlayer;
class ColosseoRankPlayer;
class ColosseoRecord;

class ColosseoSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    // The alteration block's place of the arena's rank change.
    static constexpr int32_t kRankAlterStep = 11;

    void OnInit() override;
    KELTO_METHOD_DECL(void, EnterColosseoHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, RefreshColosseoHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, KillCDHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetLuckyRankingHandler, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, GetRecordHandler, (basal::ZuvResponse* response));
    // The reminder's arena part: a record newer than the record list's last
    // opening raises OnColosseoNewRecord.
    KELTO_METHOD_DECL(void, CheckRemindHandler, (basal::ZuvResponse* response));
    // Empties the opponents; with a list, refills them in reply order and
    // fires OnColosseoChange.
    KELTO_METHOD_DECL(void, UpdateColosseoPlayer, (dto::ColosseoOpponentListDTO* list));
    // With a list, replaces the records; fires OnColosseoRecordChange either way.
    KELTO_METHOD_DECL(void, UpdateRecord, (dto::ColosseoDynamicLogListDTO* list));

    KELTO_STATIC_OVERLOAD_DECL(ColosseoPlayer*, CreateColosseoPlayer, (dto::ColosseoOpponentDTO* record));
    // A ranked player: ID stays 0 (he is shown, not challenged).
    KELTO_STATIC_OVERLOAD_DECL(ColosseoPlayer*, CreateColosseoPlayer, (ranking::RankingItem* item));
    KELTO_METHOD_DECL(static ColosseoRankPlayer*, GetRankPlayer, (dto::LuckyGuyDTO* record));
    KELTO_METHOD_DECL(static ColosseoRecord*, CreateRecord, (dto::ColosseoDynamicLogDTO* record));

    // Installs the alteration step: a rank change fires OnColosseoRankChange
    // with the message as sender.
    static void InstallAlterStep();
    static void ApplyRankAlter(System::Object* message);
    // The arena's red dot: a record newer than the record list's last opening.
    static void InstallContentTip();
};
}  // namespace vask::zuv::colosseo
