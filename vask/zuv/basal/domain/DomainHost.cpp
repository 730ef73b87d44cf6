/*
 * Passes the domain models' requests on to delegates that other layers install in static slots.
 * Each forwarding method copies its slot into a local first, so the pointer it tests is the one it
 * invokes. An empty slot is handled in one of two ways: lookups, goods questions and portraits
 * answer none, 0 or false, while the player's details and starting a fiber raise
 * InvalidOperationException. Code that may run before the player's domain is set up must allow for
 * the second kind.
 */
#include "vask/zuv/basal/domain/DomainHost.h"

#include <string>

#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::zuv::basal::domain
{
System::Object* DomainHost::GetDomain(System::Object* key)
{
    DomainLookup* lookup = domains;
    return lookup != nullptr ? lookup->Invoke(key) : nullptr;
}

System::String* DomainHost::GetConfigText(System::String* name)
{
    TableBytes* bytes = tableBytes;
    vask::core::ByteArray* table = bytes != nullptr ? bytes->Invoke(name) : nullptr;
    // Null here means either that no store is installed or that the store lacks the table; callers
    // cannot tell which.
    if (table == nullptr)
        return nullptr;
    // The length is passed explicitly, so the text does not depend on a terminating zero byte.
    return System::String::FromUTF8(std::string_view(reinterpret_cast<const char*>(table->Elements()), table->m_Length));
}

vask::core::ArraySegment DomainHost::GetConfigBytes(System::String* name)
{
    TableBytes* bytes = tableBytes;
    vask::core::ByteArray* table = bytes != nullptr ? bytes->Invoke(name) : nullptr;
    // A null name is replaced by "(none)", so building the message does not itself dereference
    // null.
    if (table == nullptr)
        Kelto::Raise<System::ArgumentException>("No configuration table is named " +
                                                (name != nullptr ? name->ToUTF8() : std::string("(none)")));
    return {table, 0, table->m_Length};
}

uint32_t DomainHost::StartFiber(System::Object* steps)
{
    RunFiber* run = runFiber;
    if (run == nullptr)
        Kelto::Raise<System::InvalidOperationException>("Nothing runs the game's fibers yet");
    return run->Invoke(steps);
}

// Reached from OneSecond() while the slot is empty; storing the object there makes later calls
// return the same one.
LudraEngine::WaitForSeconds* DomainHost::MakeOneSecond()
{
    LudraEngine::WaitForSeconds* wait = Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    oneSecond = wait;
    return wait;
}

// Unlike StartFiber, this returns quietly when the slot is empty, so clean-up code can call it at
// any time.
void DomainHost::EndFiber(uint32_t id)
{
    if (StopFiber* stop = stopFiber)
        stop->Invoke(id);
}

int32_t DomainHost::GetPlayerLevel()
{
    PlayerLevel* level = playerLevel;
    if (level == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The player's level is not known yet");
    return level->Invoke();
}

int32_t DomainHost::GetVipLevel()
{
    VipLevel* level = vipLevel;
    if (level == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The player's VIP level is not known yet");
    return level->Invoke();
}

System::String* DomainHost::GetPlayerName()
{
    PlayerName* name = playerName;
    if (name == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The player's name is not known yet");
    return name->Invoke();
}

int64_t DomainHost::GetPlayerID()
{
    PlayerID* id = playerID;
    if (id == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The player's id is not known yet");
    return id->Invoke();
}

int32_t DomainHost::GetGoodsNumber(int64_t goodsID)
{
    GoodsNumber* number = goodsNumber;
    return number != nullptr ? number->Invoke(goodsID) : 0;
}

bool DomainHost::IsGoodsOverlap(int32_t itemID, int32_t num)
{
    GoodsOverlap* overlap = goodsOverlap;
    return overlap != nullptr && overlap->Invoke(itemID, num);
}

// BasePlayer::GetHeadID relies on the 0: it accepts only a positive portrait and otherwise keeps
// the player's own Head.
int32_t DomainHost::GetFirstSysHead(Gender gender)
{
    FirstSysHead* head = firstSysHead;
    return head != nullptr ? head->Invoke(gender) : 0;
}
}  // namespace vask::zuv::basal::domain

KELTO_DEFINE(vask::zuv::basal::domain::DomainHost)
