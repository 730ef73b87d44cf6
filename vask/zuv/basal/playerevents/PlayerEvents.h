// The player's event set: the lord's level rose, the fighters' total power
// changed, the role, VIP and activity state changed. One instance for the
// process; screens and handlers reach it through PlayerEventsEX. It sits
// below the fighters, which raise the level and power events, and below the
// player's domain, which raises the rest.
#pragma once

#include <cstdint>

#include "vask/zuv/core/Event.h"

namespace vask::zuv::player
{
class PlayerUpgradedArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(static PlayerUpgradedArgs*, Create, (int32_t oldLevel, int32_t newLevel));
    KELTO_METHOD_DECL(int32_t, get_OldLevel, ()) { return oldLevel; }
    KELTO_METHOD_DECL(int32_t, get_NewLevel, ()) { return newLevel; }
    KELTO_MEMBER(int32_t, oldLevel, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, newLevel, .Flags(Kelto::kFieldPrivate));
};

class PlayerEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    void Ctor();
    // The one set, made on first use.
    static PlayerEvents* get_INS();
    KELTO_STATIC_MEMBER(PlayerEvents*, INS);

    KELTO_MEMBER(E<vask::core::EventArgs*>*, onChangedRoleDomain);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onVIPOwnerChanged);
    // The lord's level rose outside a battle (old and new level).
    KELTO_MEMBER(E<PlayerUpgradedArgs*>*, onPlayerUpgraded);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onVIPLevelUpgraded);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onCreateNameSucc);
    // The roster's total power changed or a fighter joined; no argument.
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onPlayerFightersPowerChanged);
    KELTO_MEMBER(E<System::Object*>*, onUpdateActivity);
};

class PlayerEventsEX : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one set, whatever context is passed.
    KELTO_METHOD_DECL(static PlayerEvents*, GetPlayerEvents, (System::Object * context));
};
}  // namespace vask::zuv::player
