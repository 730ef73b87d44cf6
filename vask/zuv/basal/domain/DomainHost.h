// What the domain models need of the layers above them, each a narrow
// service its owner installs once: the central context the registered
// domains, the configuration store's tables and the fibers (installed by
// Zuv::Init), the player domain the player's level, VIP level and name, the goods
// domain the count of held goods. Tests install their own.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/core/ArraySegment.h"

namespace LudraEngine
{
class WaitForSeconds;
}

namespace vask::zuv::basal::domain
{
enum class Gender : int32_t;

class DomainHost : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The domain registered under the key, or none.
    using DomainLookup = Kelto::Delegate<System::Object*(System::Object*)>;
    // A table's stored bytes (UTF-8 for a JSON table), or none.
    using TableBytes = Kelto::Delegate<vask::core::ByteArray*(System::String*)>;
    // Starts a fiber over the step sequence (an IEnumerator object) and gives
    // its identifier; stops the fiber of an identifier (a gone one is no error).
    using RunFiber = Kelto::Delegate<uint32_t(System::Object*)>;
    using StopFiber = Kelto::Delegate<void(uint32_t)>;
    using PlayerLevel = Kelto::Delegate<int32_t()>;
    using VipLevel = Kelto::Delegate<int32_t()>;
    using PlayerName = Kelto::Delegate<System::String*()>;
    using PlayerID = Kelto::Delegate<int64_t()>;
    // How many of the goods of an id the player holds (0 for none).
    using GoodsNumber = Kelto::Delegate<int32_t(int64_t)>;
    // Whether adding num pieces of the goods of an id would pass its stack
    // limit.
    using GoodsOverlap = Kelto::Delegate<bool(int32_t, int32_t)>;
    // The first built-in portrait of a gender's lords (0 for none).
    using FirstSysHead = Kelto::Delegate<int32_t(Gender)>;

    // None uninstalls.
    static void SetDomains(DomainLookup* lookup) { domains = lookup; }
    static void SetTables(TableBytes* bytes) { tableBytes = bytes; }
    static void SetFibers(RunFiber* run, StopFiber* stop)
    {
        runFiber = run;
        stopFiber = stop;
    }
    static void SetPlayerLevel(PlayerLevel* level) { playerLevel = level; }
    static void SetVipLevel(VipLevel* level) { vipLevel = level; }
    static void SetPlayerName(PlayerName* name) { playerName = name; }
    static void SetPlayerID(PlayerID* id) { playerID = id; }
    static void SetGoods(GoodsNumber* number) { goodsNumber = number; }
    static void SetGoodsOverlap(GoodsOverlap* overlap) { goodsOverlap = overlap; }
    static void SetFirstSysHead(FirstSysHead* head) { firstSysHead = head; }

    // None when no lookup is installed.
    static System::Object* GetDomain(System::Object* key);
    // The table's text; none when no store is installed or it lacks the table.
    static System::String* GetConfigText(System::String* name);
    // A window over the whole table; ArgumentException naming the table when
    // there is none.
    static vask::core::ArraySegment GetConfigBytes(System::String* name);
    // InvalidOperationException while nothing runs fibers.
    static uint32_t StartFiber(System::Object* steps);
    // Nothing to stop with while nothing runs fibers.
    static void EndFiber(uint32_t id);
    // InvalidOperationException until the player's domain installs its level.
    static int32_t GetPlayerLevel();
    static bool HasPlayerLevel() { return playerLevel != nullptr; }
    // InvalidOperationException until the player's domain installs its VIP level.
    static int32_t GetVipLevel();
    // InvalidOperationException until the player's domain installs its name.
    static System::String* GetPlayerName();
    static bool HasPlayerName() { return playerName != nullptr; }
    // InvalidOperationException until the player's domain installs its id.
    static int64_t GetPlayerID();
    // 0 while no goods domain installs its count: the player holds none.
    static int32_t GetGoodsNumber(int64_t goodsID);
    // False while no goods domain installs its stack limits.
    static bool IsGoodsOverlap(int32_t itemID, int32_t num);
    // 0 while no portrait table installs its answer.
    static int32_t GetFirstSysHead(Gender gender);
    // A wait of one game second that every per-second count-down yields:
    // one object for all of them, which nothing changes.
    static LudraEngine::WaitForSeconds* OneSecond()
    {
        if (LudraEngine::WaitForSeconds* wait = oneSecond)
            return wait;
        return MakeOneSecond();
    }

    KELTO_STATIC_MEMBER(DomainLookup*, domains);
    KELTO_STATIC_MEMBER(TableBytes*, tableBytes);
    KELTO_STATIC_MEMBER(RunFiber*, runFiber);
    KELTO_STATIC_MEMBER(StopFiber*, stopFiber);
    KELTO_STATIC_MEMBER(PlayerLevel*, playerLevel);
    KELTO_STATIC_MEMBER(VipLevel*, vipLevel);
    KELTO_STATIC_MEMBER(PlayerName*, playerName);
    KELTO_STATIC_MEMBER(PlayerID*, playerID);
    KELTO_STATIC_MEMBER(GoodsNumber*, goodsNumber);
    KELTO_STATIC_MEMBER(GoodsOverlap*, goodsOverlap);
    KELTO_STATIC_MEMBER(FirstSysHead*, firstSysHead);
    KELTO_STATIC_MEMBER(LudraEngine::WaitForSeconds*, oneSecond);

private:
    static LudraEngine::WaitForSeconds* MakeOneSecond();
};
}  // namespace vask::zuv::basal::domain
