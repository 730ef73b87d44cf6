// The fighter module's one event set: a fighter of the roster was added or
// changed, a fighter's abilities rose, equipment was put on, a fighter rose
// a level by eating experience goods. Every member's sender is the object
// that raises it.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"

namespace vask::zuv::basal::domain
{
class Ability;
}

namespace vask::zuv::fighter
{
class FighterEquip;

class FighterAbilityChangedArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    using Abilities = System::Collections::Generic::List<basal::domain::Ability*>;
    // Each entry an ability type with its increase.
    KELTO_METHOD_DECL(static FighterAbilityChangedArgs*, Create, (int64_t fighterID, Abilities* abilityList));
    KELTO_METHOD_DECL(int64_t, get_FighterID, ()) { return fighterID; }
    KELTO_METHOD_DECL(Abilities*, GetAbilityList, ()) { return abilityList; }
    KELTO_MEMBER(int64_t, fighterID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Abilities*, abilityList, .Flags(Kelto::kFieldPrivate));
};

class FighterEquipedArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    using Equips = System::Collections::Generic::List<FighterEquip*>;
    KELTO_METHOD_DECL(static FighterEquipedArgs*, Create, (Equips* equipList));
    KELTO_METHOD_DECL(Equips*, get_EquipList, ()) { return equipList; }
    KELTO_MEMBER(Equips*, equipList, .Flags(Kelto::kFieldPrivate));
};

class FighterEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static FighterEvents* get_INS();
    KELTO_STATIC_MEMBER(FighterEvents*, INS);

    KELTO_MEMBER(E<vask::core::EventArgs*>*, onFighterOwnerChanged);
    KELTO_MEMBER(E<FighterAbilityChangedArgs*>*, onFighterAbilityChanged);
    KELTO_MEMBER(E<FighterEquipedArgs*>*, onFighterEquiped);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onFighterUpgrade);
};

class FighterEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one set, whatever context is passed.
    KELTO_METHOD_DECL(static FighterEvents*, GetFighterEvents, (System::Object* context));
};
}  // namespace vask::zuv::fighter
