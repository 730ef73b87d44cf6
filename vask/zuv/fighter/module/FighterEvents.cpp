/*
 * Holds the module's events in one shared object, created on first request, together with the
 * argument objects two of them carry. Code that raises an event and code that subscribes both
 * reach that object through GetFighterEvents or get_INS, and so meet on the same event instances.
 */
#include "vask/zuv/fighter/module/FighterEvents.h"

#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/fighter/module/Fighter.h"

namespace vask::zuv::fighter
{
// Keeps the list pointer as given, so later changes to that list are seen through the arguments
// too.
FighterAbilityChangedArgs* FighterAbilityChangedArgs::Create(int64_t fighterID, Abilities* abilityList)
{
    auto* args = Kelto::New<FighterAbilityChangedArgs>();
    args->fighterID = fighterID;
    args->abilityList = abilityList;
    return args;
}

FighterEquipedArgs* FighterEquipedArgs::Create(Equips* equipList)
{
    auto* args = Kelto::New<FighterEquipedArgs>();
    args->equipList = equipList;
    return args;
}

namespace
{
// Builds an event that carries its own name as text.
template <class TArgs>
FighterEvents::E<TArgs>* Named(const char* name)
{
    return Kelto::New<FighterEvents::E<TArgs>>(Kelto::Str(name));
}
}  // namespace

void FighterEvents::Ctor()
{
    // This event and onFighterUpgrade use the plain argument type, which has no fighter field; a
    // handler can tell who raised them by the Sender.
    onFighterOwnerChanged = Named<vask::core::EventArgs*>("FighterEvents.onFighterOwnerChanged");
    onFighterAbilityChanged = Named<FighterAbilityChangedArgs*>("FighterEvents.onFighterAbilityChanged");
    onFighterEquiped = Named<FighterEquipedArgs*>("FighterEvents.onFighterEquiped");
    onFighterUpgrade = Named<vask::core::EventArgs*>("FighterEvents.onFighterUpgrade");
}

FighterEvents* FighterEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<FighterEvents>();
    return INS;
}

// The parameter is ignored, so any object or null gives the same instance.
FighterEvents* FighterEventsEX::GetFighterEvents(System::Object*)
{
    return FighterEvents::get_INS();
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterAbilityChangedArgs)
KELTO_DEFINE(vask::zuv::fighter::FighterEquipedArgs)
KELTO_DEFINE(vask::zuv::fighter::FighterEvents)
KELTO_DEFINE(vask::zuv::fighter::FighterEventsEX)
