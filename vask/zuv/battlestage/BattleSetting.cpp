/*
 * Loads, changes and saves the player's battle choices. Init takes the speed table and unlock
 * levels from the tunable values, then the saved choices from the local store, checking the saved
 * speed index against the table. Each switch method changes its field and writes it back as text;
 * a speed switch also hands the new factor to the context's time scale. Init has to run first,
 * because the speed methods rely on the table that ReadSpeedTable leaves in speedPack.
 */
#include "vask/zuv/battlestage/BattleSetting.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/util/JsonUtil.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::battlestage
{
using basal::domain::DomainHost;

namespace
{
InnerLogger* SettingLog()
{
    return LogContext::GetLogger(Kelto::Str("BattleSetting")).Get();
}

System::String* Stored(const char* key, const char* def)
{
    util::LocalData* local = Zuv::LocalData;
    if (local == nullptr)
        return Kelto::Str(def);
    return local->GetString(Kelto::Str(key), Kelto::Str(def));
}

void Store(const char* key, System::String* text)
{
    // Before login there is no player to keep the choice for.
    if (util::LocalData* local = Zuv::LocalData)
        local->SetString(Kelto::Str(key), text);
}

// Trimming and lower-casing first lets "True", as StoreBool writes it, and "TRUE" both count;
// other text, such as "1", reads as false.
bool ParseBool(System::String* text)
{
    return System::String::Equals(Kelto::NotNull(text)->Trim()->ToLowerInvariant(), Kelto::Str("true"));
}

StageSpeedPack* OneLevelPack()
{
    auto* level = Kelto::New<StageSpeed>();
    level->set_Speed(1.0f);
    level->set_Tips(System::String::Empty());
    auto* levels = Kelto::New<StageSpeedPack::LevelList>();
    levels->Add(level);
    auto* pack = Kelto::New<StageSpeedPack>();
    pack->set_Levels(levels);
    return pack;
}
}  // namespace

BattleSetting* BattleSetting::Create()
{
    auto* setting = Kelto::New<BattleSetting>();
    setting->Init();
    return setting;
}

BattleSetting* BattleSetting::get_Current()
{
    return Kelto::Cast<BattleSetting>(static_cast<System::Object*>(Zuv::BattleSetting));
}

void BattleSetting::set_Current(BattleSetting* value)
{
    Zuv::BattleSetting = value;
}

void BattleSetting::Init()
{
    namespace L = LudraLiterals;
    // The table comes first because the stored index below is checked against its highest index.
    ReadSpeedTable();
    basal::Properties* values = Zuv::GetPValue();
    autoBattleEnableLevel = values->GetInt(Kelto::Str(L::kAutoBattleLevelKey), 0);
    autoBattleEnableVIPLevel = values->GetInt(Kelto::Str(L::kAutoBattleVIPLevelKey), 0);

    int32_t index = 0;
    System::String* storedIndex = Stored(util::LocalDataKey::BATTLE_SPEED_LEVEL_INDEX, "0");
    // A three-level table has highest index 2, so a stored "7" or "-1" fails here and index 0 is
    // used. The stored text itself stays as it is until the next SwitchSpeed.
    if (!System::Int32::TryParse(storedIndex, index) || index < 0 || index > speedPack->get_MaxIndex())
    {
        // The table may have shrunk since the level was stored.
        SettingLog()->Warn(System::String::Concat(Kelto::Str("The stored speed level is not in the table, level 0 instead: "),
                                           storedIndex),
                    nullptr);
        index = 0;
    }
    speedLevelIndex = index;
    autoBattle = ParseBool(Stored(util::LocalDataKey::IS_AUTO_BATTLE, "False"));
    autoHideHPBar = ParseBool(Stored(util::LocalDataKey::IS_AUTO_HIDE_HPBAR, "True"));
}

void BattleSetting::ReadSpeedTable()
{
    System::String* text = Zuv::GetPValue()->GetText(Kelto::Str(LudraLiterals::kStageSpeedTableKey), nullptr);
    StageSpeedPack* pack = nullptr;
    if (!System::String::IsNullOrEmpty(text))
    {
        try
        {
            pack = util::JsonUtil::ToObject<StageSpeedPack>(text);
        }
        catch (const Kelto::ScriptThrow&)
        {
            pack = nullptr;
        }
    }
    // An empty level list has a highest index below 0. Replacing it here keeps at least one level
    // in speedPack, which get_Speed needs to look up index 0.
    if (pack == nullptr || pack->get_MaxIndex() < 0)
    {
        SettingLog()->Error(Kelto::Str("No readable speed table in the tunable values: one level of speed 1.0"), nullptr);
        pack = OneLevelPack();
    }
    speedPack = pack;
}

bool BattleSetting::get_IsAutoBattleEnable()
{
    return DomainHost::GetPlayerLevel() >= autoBattleEnableLevel || DomainHost::GetVipLevel() >= autoBattleEnableVIPLevel;
}

bool BattleSetting::IsAlwaysAuto(battle::BattleType type)
{
    return type == battle::BattleType::COLOSSEO || type == battle::BattleType::UNION_WAR;
}

bool BattleSetting::IsAutoBattle(battle::BattleType type)
{
    return IsAlwaysAuto(type) || autoBattle;
}

bool BattleSetting::SwitchSpeed(System::String*& tips)
{
    // Both levels are read before any field changes, so an exception from the domain host leaves
    // the speed as it was.
    const int32_t level = DomainHost::GetPlayerLevel();
    const int32_t vip = DomainHost::GetVipLevel();
    tips = nullptr;
    bool locked = false;
    if (speedLevelIndex == speedPack->get_MaxIndex())
    {
        speedLevelIndex = 0;
    }
    else
    {
        StageSpeed* next = speedPack->get_Levels()->get_Item(speedLevelIndex + 1);
        // Locked only when both levels fall short. From level 1, with a next level asking 30 or
        // VIP 5, a player at 29 and VIP 4 drops to index 0 and gets that level's tips.
        if (level < next->get_PLevel() && vip < next->get_VIPLevel())
        {
            locked = true;
            speedLevelIndex = 0;
            tips = next->get_Tips();
        }
        else
        {
            // The index comes from the table row itself, so a row's Index has to match its
            // position in the list, where get_Speed looks the level up.
            speedLevelIndex = next->get_Index();
        }
    }
    // Runs after the index is settled, since get_Speed looks up the level by it. The locked case
    // passes through here too, so the fall to level 0 is applied and saved.
    Zuv::set_TimeScale(get_Speed()->get_Speed());
    Store(util::LocalDataKey::BATTLE_SPEED_LEVEL_INDEX, System::Int32::ToString(speedLevelIndex));
    return !locked;
}

void BattleSetting::StoreBool(const char* key, bool value)
{
    Store(key, Kelto::Str(value ? "True" : "False"));
}

bool BattleSetting::SwitchAutoBattle(battle::BattleType type)
{
    if (IsAlwaysAuto(type))
        return false;
    const bool old = autoBattle;
    if (old || get_IsAutoBattleEnable())
        autoBattle = !old;
    StoreBool(util::LocalDataKey::IS_AUTO_BATTLE, autoBattle);
    return old != autoBattle;
}

void BattleSetting::ResetAutoBattle()
{
    // Neither the unlock nor the battle type is checked here; the choice goes off and is saved.
    autoBattle = false;
    StoreBool(util::LocalDataKey::IS_AUTO_BATTLE, autoBattle);
}

bool BattleSetting::SwitchAutoHideHPBar()
{
    autoHideHPBar = !autoHideHPBar;
    StoreBool(util::LocalDataKey::IS_AUTO_HIDE_HPBAR, autoHideHPBar);
    return true;
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleSetting)
