// The kinds of lineup: for each kind the battle family it fights in, whether
// it starts as a copy of the campaign lineup, whether the formation screen
// shows health and energy, whether it only stores a defence lineup, whether
// automatic battle is allowed, and how its battle is asked of the server.
// Kinds without a battle of their own (MONSTER, TRIAL, EXPEDITION_DEF) are a
// key error for the family, the auto-battle rule and the request.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/fighter/module/Fighter.h"

namespace vask::zuv::basal
{
class Attr;
class ZuvResponse;
}  // namespace vask::zuv::basal

namespace vask::zuv::formation
{
// The battle family of a kind. The guild-war members' values differ from
// the kinds of the same names.
enum class FormationType : int32_t
{
    MONSTER = 1022000000,
    CAMPAIGN = 1022000100,
    COLOSSEO_ATK = 1022000200,
    COLOSSEO_DEF = 1022000300,
    EXPEDITION = 1022000400,
    TRIAL = 1022000500,
    TOTEM_SECRET = 1022000600,
    EXPEDITION_DEF = 1022000700,
    UNION_WAR_DEF = 1022001000,
    UNION_WAR_ATT = 1022001100,
};
KELTO_ENUM(FormationType)

class FormationIDS : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using FormationID = fighter::FormationID;
    using Callback = Kelto::Delegate<void(basal::ZuvResponse*)>;

    KELTO_METHOD_DECL(static FormationType, GetFormationType, (FormationID self));
    KELTO_METHOD_DECL(static bool, IsNeedClone, (FormationID self));
    KELTO_METHOD_DECL(static bool, ShowHP, (FormationID self));
    // UNION_WAR_DEF and COLOSSEO_DEF: their operation stores the lineup.
    KELTO_METHOD_DECL(static bool, IsNotFight, (FormationID self));
    // The campaign's only once the bag's level was won with mark A.
    KELTO_METHOD_DECL(static bool, IsAutoBattleEnable, (FormationID self, basal::Attr* params));
    // Sends the kind's request with the current formation of the owner and
    // the bag's entries (absent integers 0); the callback gets the reply.
    KELTO_METHOD_DECL(static void, RequestBattle, (FormationID self, basal::Attr* param, Callback* callback));
    KELTO_METHOD_DECL(static void, DoTrialBattle, (basal::Attr * param, Callback* response));

    // An integer entry of the bag, 32 or 64 bits wide; 0 when absent.
    static int64_t Entry(basal::Attr* bag, const char* key);
};
}  // namespace vask::zuv::formation
