// One owned fighter offered as a candidate in the formation screen's lists.
// It owns nothing: the fighter stays the roster's.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/fighter/module/Fighter.h"

namespace vask::zuv::formation
{
// Each getter asks the held fighter anew and nothing is cached, so a candidate already in a list
// shows a level or star changed since it was made.
class Formationer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Expects a fighter: the pointer is stored unchecked, and every getter but GetFighter reads
    // through it.
    void Ctor(fighter::Fighter* held) { fighter = held; }
    KELTO_METHOD_DECL(static Formationer*, Create, (fighter::Fighter * held)) { return Kelto::New<Formationer>(held); }

    KELTO_METHOD_DECL(fighter::Fighter*, GetFighter, ()) { return fighter; }
    KELTO_METHOD_DECL(int64_t, GetID, ()) { return fighter->get_ID(); }
    KELTO_METHOD_DECL(int32_t, GetStar, ()) { return fighter->get_Star(); }
    KELTO_METHOD_DECL(int32_t, GetLevel, ()) { return fighter->get_Level(); }
    KELTO_METHOD_DECL(basal::domain::FighterType, GetFighterType, ()) { return fighter->get_Type(); }
    KELTO_METHOD_DECL(basal::domain::FightAdept, GetFightAdept, ()) { return fighter->get_Adept(); }
    KELTO_METHOD_DECL(System::String*, GetName, ()) { return fighter->get_Name(); }
    KELTO_METHOD_DECL(System::String*, GetAvatarID, ()) { return fighter->get_AvatarID(); }

    // Keeps the roster's own object, not a copy, so two candidates made for one fighter return the
    // same pointer from GetFighter.
    KELTO_MEMBER(fighter::Fighter*, fighter, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::formation
