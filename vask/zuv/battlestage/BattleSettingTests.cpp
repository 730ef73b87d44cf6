/*
 * Checks the battle setting against a local store held in memory, with a speed table, unlock
 * levels and player levels that the tests choose. The fixture installs these in the shared context
 * and domain host before a test and takes them out afterwards. Tests put tunable values and stored
 * choices in place before building a setting, because Init is what reads them. Player and VIP
 * level can change later, since the setting asks the domain host for them when it needs them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/System/Number.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/util/LocalData.h"

using namespace vask::zuv::battlestage;
using vask::zuv::Zuv;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::battle::BattleType;
using vask::zuv::util::LocalDataKey;
namespace L = LudraLiterals;

KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "BattleSettingStore")

namespace
{
// Level 0 always; 1 at player level 10 or VIP 2; 2 at player level 30 or VIP 5.
const char* kTable = R"({"Levels": [
    {"PLevel": 0, "VIPLevel": 0, "Speed": 0, "Tips": "", "Index": 0},
    {"PLevel": 10, "VIPLevel": 2, "Speed": 2.0, "Tips": "level 10 or VIP 2", "Index": 1},
    {"PLevel": 30, "VIPLevel": 5, "Speed": 3.0, "Tips": "level 30 or VIP 5", "Index": 2}]})";

// Holds the substitutes for one test. level and vip are static because the lambdas given to the
// domain host capture nothing; SetUp gives them their starting values again, so a change in one
// test does not reach the next.
class BattleSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine's log entry point, which the setting's logger writes
        // to; the executable's scenes start their engine in players of their own.
        static const bool started = (LudraEngine::testing::StartScripting(), true);
        (void)started;
        vask::zuv::LogContext::Reset();
        // A new Properties object keeps tunable values set by an earlier test out of this one.
        Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>();
        store = Kelto::Handle<vask::zuv::testing::MemoryLocalStore>(Kelto::New<vask::zuv::testing::MemoryLocalStore>());
        Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("p1"), store.Get());
        Zuv::SetTimeScaleSink(Zuv::TimeScaleSink::FromLambda([this](float v) { scales.push_back(v); }));
        DomainHost::SetPlayerLevel(DomainHost::PlayerLevel::FromLambda([] { return level; }));
        DomainHost::SetVipLevel(DomainHost::VipLevel::FromLambda([] { return vip; }));
        level = 1;
        vip = 0;
        // The record is emptied before the handler goes in, so it starts with the lines of the
        // test itself.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        SetLogEntryHandler(nullptr);
        Zuv::ResetTimeScale();
        // The sink captures the fixture, so it must not stay installed once the fixture is gone.
        Zuv::SetTimeScaleSink(nullptr);
        DomainHost::SetPlayerLevel(nullptr);
        DomainHost::SetVipLevel(nullptr);
        Zuv::LocalData = nullptr;
        Zuv::valueProperties = nullptr;
        vask::zuv::LogContext::Reset();
    }
    void SetValue(const char* key, const char* text)
    {
        Zuv::GetPValue()->SetText(Kelto::Str(key), Kelto::Str(text));
    }
    std::string Stored(const char* key)
    {
        System::String* v = nullptr;
        return store->values->TryGetValue(Kelto::Str((std::string("p1") + key).c_str()), v) ? v->ToUTF8() : "<none>";
    }
    // The table has to be set before Create, as Init reads it there. Without an argument the
    // three-level table is used.
    BattleSetting* Made(const char* table = kTable)
    {
        SetValue(L::kStageSpeedTableKey, table);
        return BattleSetting::Create();
    }
    Kelto::Handle<vask::zuv::testing::MemoryLocalStore> store;
    std::vector<float> scales;
    static inline int32_t level = 0;
    static inline int32_t vip = 0;
};
}  // namespace

TEST_F(BattleSettingTest, AFreshInstallationStartsAtLevelZeroWithoutAutoBattleAndHidesTheBars)
{
    // The store is empty, so Init takes its defaults: index "0", auto battle "False" and hidden
    // bars "True".
    BattleSetting* setting = Made();
    EXPECT_EQ(setting->get_SpeedIndex(), 0);
    EXPECT_EQ(setting->get_Speed()->get_Index(), 0);
    EXPECT_FALSE(setting->IsAutoBattle(BattleType::NORMAL_CAMP));
    EXPECT_TRUE(setting->get_IsAutoHideHPBar());
    // Nothing is written before the player switches something.
    EXPECT_EQ(store->values->get_Count(), 0);

    // The context keeps it as an object of its own; the setting finds it again.
    EXPECT_EQ(BattleSetting::get_Current(), nullptr);
    BattleSetting::set_Current(setting);
    EXPECT_EQ(BattleSetting::get_Current(), setting);
}

TEST_F(BattleSettingTest, SpeedLevelsCycleUnlockByEitherLevelAndFallBackToLevelZeroWhenLocked)
{
    // from is the stored level, to the one expected after a single switch. In the last row 2 is
    // already the highest index, so the levels 0/0 are not compared at all.
    struct Case
    {
        int32_t from, level, vip;
        bool unlocked;
        int32_t to;
        const char* tips;
    };
    const Case cases[] = {
        {0, 10, 0, true, 1, nullptr},               // the player level reaches it
        {0, 1, 2, true, 1, nullptr},                // the VIP level alone does too
        {0, 9, 1, false, 0, "level 10 or VIP 2"},   // neither
        {1, 29, 4, false, 0, "level 30 or VIP 5"},  // locked from level 1 falls to 0, not 1
        {2, 0, 0, true, 0, nullptr},                // the last level wraps whatever the levels
    };
    for (const Case& c : cases)
    {
        // The starting level goes in through the store, since Init is where a setting picks up its
        // index. Each row then works on a new setting.
        Zuv::LocalData->SetString(Kelto::Str(LocalDataKey::BATTLE_SPEED_LEVEL_INDEX), System::Int32::ToString(c.from));
        BattleSetting* setting = Made();
        ASSERT_EQ(setting->get_SpeedIndex(), c.from);
        level = c.level;
        vip = c.vip;
        // A text is put in first to show that SwitchSpeed clears it when the next level is open.
        System::String* tips = Kelto::Str("stale");
        scales.clear();
        EXPECT_EQ(setting->SwitchSpeed(tips), c.unlocked) << c.from << " " << c.level << "/" << c.vip;
        EXPECT_EQ(setting->get_SpeedIndex(), c.to);
        EXPECT_EQ(tips != nullptr ? tips->ToUTF8() : "<none>", c.tips != nullptr ? c.tips : "<none>");
        EXPECT_EQ(Stored(LocalDataKey::BATTLE_SPEED_LEVEL_INDEX), std::to_string(c.to));
        // Level 0's speed of 0 is refused by the context: 0.1.
        const float expected = c.to == 0 ? 0.1f : static_cast<float>(c.to + 1);
        EXPECT_FLOAT_EQ(Zuv::get_TimeScale(), expected);
    }
}

TEST_F(BattleSettingTest, AutoBattleNeedsItsUnlockToGoOnButAlwaysGoesOffAndArenaBattlesAreAlwaysAutomatic)
{
    SetValue(L::kAutoBattleLevelKey, "20");
    SetValue(L::kAutoBattleVIPLevelKey, "3");
    BattleSetting* setting = Made();
    // Both are one short of the unlock levels 20 and 3, so the switch must be refused.
    level = 19;
    vip = 2;
    EXPECT_FALSE(setting->get_IsAutoBattleEnable());
    EXPECT_FALSE(setting->SwitchAutoBattle(BattleType::NORMAL_CAMP));
    // Stored even when it did not change.
    EXPECT_EQ(Stored(LocalDataKey::IS_AUTO_BATTLE), "False");
    // VIP 3 reaches its own unlock level, which is enough although the player level is still 19.
    vip = 3;
    EXPECT_TRUE(setting->SwitchAutoBattle(BattleType::NORMAL_CAMP));
    EXPECT_TRUE(setting->IsAutoBattle(BattleType::ELITE_CAMP));
    EXPECT_EQ(Stored(LocalDataKey::IS_AUTO_BATTLE), "True");

    // Arena and guild war: no switch, nothing stored, always automatic.
    setting->ResetAutoBattle();
    // Clearing the store after the reset makes the later count of 0 prove that neither battle type
    // wrote anything.
    store->values->Clear();
    for (BattleType type : {BattleType::COLOSSEO, BattleType::UNION_WAR})
    {
        EXPECT_FALSE(setting->SwitchAutoBattle(type));
        EXPECT_TRUE(setting->IsAutoBattle(type));
    }
    EXPECT_EQ(store->values->get_Count(), 0);
    EXPECT_FALSE(setting->IsAutoBattle(BattleType::NORMAL_CAMP));

    // On, then the unlock is lost: off is still allowed, on again is not.
    EXPECT_TRUE(setting->SwitchAutoBattle(BattleType::NORMAL_CAMP));
    // At level 19 and VIP 0 neither condition holds: the first switch still turns the choice off,
    // the second cannot turn it on.
    vip = 0;
    EXPECT_TRUE(setting->SwitchAutoBattle(BattleType::NORMAL_CAMP));
    EXPECT_FALSE(setting->SwitchAutoBattle(BattleType::NORMAL_CAMP));
    EXPECT_FALSE(setting->IsAutoBattle(BattleType::NORMAL_CAMP));

    // The bar choice and the auto choice are stored apart.
    EXPECT_TRUE(setting->SwitchAutoHideHPBar());
    EXPECT_FALSE(setting->get_IsAutoHideHPBar());
    EXPECT_EQ(Stored(LocalDataKey::IS_AUTO_HIDE_HPBAR), "False");
    EXPECT_EQ(Stored(LocalDataKey::IS_AUTO_BATTLE), "False");

    // A new setting reads the choices back (the boolean text in any case).
    Zuv::LocalData->SetString(Kelto::Str(LocalDataKey::IS_AUTO_BATTLE), Kelto::Str("TRUE"));
    BattleSetting* again = BattleSetting::Create();
    EXPECT_TRUE(again->IsAutoBattle(BattleType::NORMAL_CAMP));
    EXPECT_FALSE(again->get_IsAutoHideHPBar());
}

TEST_F(BattleSettingTest, AMissingTableOrAStoredLevelPastItIsLoggedAndFallsBackToLevelZero)
{
    struct Case
    {
        const char* table;
        const char* storedIndex;
        int32_t maxIndex;
        const char* logged;
    };
    // The first three rows are an empty value, text that breaks off and a valid table with no
    // levels; all must end in the one-level table with highest index 0. The last two keep the full
    // table, highest index 2, and drop just the stored index.
    const Case cases[] = {
        {"", "0", 0, "No readable speed table"},
        {"{\"Levels\": [", "0", 0, "No readable speed table"},
        {"{\"Levels\": []}", "0", 0, "No readable speed table"},
        {kTable, "7", 2, "The stored speed level is not in the table, level 0 instead: 7"},
        {kTable, "-1", 2, "The stored speed level is not in the table"},
    };
    for (const Case& c : cases)
    {
        // Lines of the row before could otherwise satisfy the search for the expected message.
        testlog::Clear();
        Zuv::LocalData->SetString(Kelto::Str(LocalDataKey::BATTLE_SPEED_LEVEL_INDEX), Kelto::Str(c.storedIndex));
        BattleSetting* setting = Made(c.table);
        EXPECT_EQ(setting->get_SpeedIndex(), 0) << c.table;
        EXPECT_EQ(setting->speedPack->get_MaxIndex(), c.maxIndex) << c.table;
        EXPECT_TRUE(testlog::Contains(c.logged)) << c.table;
        System::String* tips = nullptr;
        // One level: the switch wraps to itself.
        if (c.maxIndex == 0)
        {
            EXPECT_FLOAT_EQ(setting->get_Speed()->get_Speed(), 1.0f);
            EXPECT_TRUE(setting->SwitchSpeed(tips));
            // The 1.0 reaches the context unchanged, unlike the 0 of the full table's first level.
            EXPECT_FLOAT_EQ(Zuv::get_TimeScale(), 1.0f);
        }
    }
}
