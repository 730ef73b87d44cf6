// The battler kind each fighter type fights as: a lord as a LordBattler,
// generals, totems and monsters as RobotBattlers. The vocabulary of fighter
// types lives below the battle, which alone knows its battlers, so the
// factories sit here beside them.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/battle/ZuvBattler.h"

namespace vask::zuv::battle
{
// The player's own fighters.
class LordBattler : public ZuvBattler
{
    KELTO_SCRIPT_CLASS(ZuvBattler)
};

// Every fighter the player does not steer by hand.
class RobotBattler : public ZuvBattler
{
    KELTO_SCRIPT_CLASS(ZuvBattler)
};

class FighterTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CreateFunc = Kelto::Delegate<ZuvBattler*()>;
    using Map = System::Collections::Generic::Dictionary<basal::domain::FighterType, CreateFunc*>;
    // A new battler of the type's kind; KeyNotFoundException for a value
    // that names no fighter type.
    KELTO_METHOD_DECL(static ZuvBattler*, CreateBattler, (basal::domain::FighterType type));
    // The four factories, made once.
    static Map* GetMap();
    KELTO_STATIC_MEMBER(Map*, dataMap);
};
}  // namespace vask::zuv::battle
