// The player's standing choices for every staged battle: the playback speed
// level, automatic battle and the automatic hiding of the health bars. The
// speed table and the unlock levels come from the tunable values; the three
// choices live in the player's local store, written through on every change.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/battlestage/StageSpeed.h"

namespace vask::zuv::battlestage
{
class BattleSetting : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // A new setting with Init run; the main module keeps it as the context's.
    KELTO_METHOD_DECL(static BattleSetting*, Create, ());
    // The setting the context keeps, or none before one was made.
    KELTO_METHOD_DECL(static BattleSetting*, get_Current, ());
    KELTO_METHOD_DECL(static void, set_Current, (BattleSetting * value));

    // Reads the table and the unlock levels from the tunable values and the
    // choices from the local store. A missing or unreadable table is logged
    // as an error and stands as one level of speed 1.0; a stored level past
    // the table falls back to level 0 with a warning.
    KELTO_METHOD_DECL(void, Init, ());

    KELTO_PROPERTY_GET_DECL(StageSpeed*, Speed, { return speedPack->get_Levels()->get_Item(speedLevelIndex); })
    KELTO_PROPERTY_GET_DECL(int32_t, SpeedIndex, { return speedLevelIndex; })
    KELTO_PROPERTY_GET_DECL(bool, IsAutoHideHPBar, { return autoHideHPBar; })
    // The player's level reaches the unlock level, or the VIP level its own
    // (the levels the player's domain installs in the domain host;
    // InvalidOperationException before it has).
    KELTO_PROPERTY_GET_DECL(bool, IsAutoBattleEnable, ;)
    // Arena and guild-war battles always run automatically.
    KELTO_METHOD_DECL(bool, IsAutoBattle, (battle::BattleType type));
    // The next level in the cycle, the last wrapping to the first. A locked
    // next level puts the speed back at level 0, hands out its message and
    // gives false. The context's time scale follows at once.
    KELTO_METHOD_DECL(bool, SwitchSpeed, (System::String * &tips));
    // Switching off is always allowed, on only once unlocked; true when the
    // choice changed. Arena and guild-war battles leave it untouched.
    KELTO_METHOD_DECL(bool, SwitchAutoBattle, (battle::BattleType type));
    KELTO_METHOD_DECL(void, ResetAutoBattle, ());
    KELTO_METHOD_DECL(bool, SwitchAutoHideHPBar, ());

    KELTO_MEMBER(StageSpeedPack*, speedPack);
    KELTO_MEMBER(int32_t, autoBattleEnableLevel);
    KELTO_MEMBER(int32_t, autoBattleEnableVIPLevel);
    KELTO_MEMBER(int32_t, speedLevelIndex);
    KELTO_MEMBER(bool, autoBattle);
    KELTO_MEMBER(bool, autoHideHPBar);

private:
    static bool IsAlwaysAuto(battle::BattleType type);
    void ReadSpeedTable();
    void StoreBool(const char* key, bool value);
};
}  // namespace vask::zuv::battlestage
