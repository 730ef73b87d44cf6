/*
 * Keeps the local player's profile in step with server records and answers for values that other
 * owners hold. The two UpdateByData overloads fill the identity fields, while level, experience
 * and VIP level are looked up on each call through the fighter and VIP owners. InstallDomainHost
 * publishes some of these values as callbacks that find the registered player when they are
 * called.
 */
#include "vask/zuv/player/module/Player.h"

#include "vask/dto/PlayerDTO.h"
#include "vask/dto/RoleDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/VIPOwner.h"

namespace vask::zuv::player
{
using basal::domain::DomainHost;
using basal::domain::DomainUtil;

void Player::Ctor()
{
    // Created once and afterwards only cleared or filled, so the other methods use it without a
    // null check and GetApplyUnionIDList keeps returning the same list.
    applyUnionIDList = Kelto::New<Ids>();
}

void Player::Reset()
{
    set_Name(nullptr);
    PlayerID = 0;
    set_Gender(basal::domain::Gender::FEMALE);
    Head = 0;
    UnionID = 0;
    RenameCost = nullptr;
    applyUnionIDList->Clear();
}

void Player::UpdateByData(dto::PlayerDTO* record)
{
    Kelto::NotNull(record);
    PlayerID = record->get_playerID();
    set_Name(record->get_name());
    set_Gender(static_cast<basal::domain::Gender>(record->get_gender()));
    Head = record->get_head();
    // Drops any guild set earlier, so SetGameUnion has to run after this overload. The RoleDTO
    // overload leaves UnionID alone, and a rename therefore keeps the guild.
    UnionID = -1;
}

void Player::UpdateByData(dto::RoleDTO* record)
{
    Kelto::NotNull(record);
    PlayerID = record->get_playerID();
    set_Name(record->get_name());
    Head = record->get_head();
    set_Gender(static_cast<basal::domain::Gender>(record->get_gender()));
}

void Player::SetGameUnion(int64_t unionID)
{
    // Folds 0 and negative ids into -1, the one value HasUnion takes as no guild: 42 stays 42, 0
    // becomes -1.
    UnionID = unionID > 0 ? unionID : -1;
}

fighter::Fighter* Player::GetLord()
{
    auto* roster = DomainUtil::GD<fighter::FighterOwner>();
    if (roster == nullptr)
        return nullptr;
    fighter::FighterOwner::FighterList* lords = roster->GetFighterList(basal::domain::FighterType::LORD);
    // With several lords in the roster the first one counts.
    return lords->get_Count() > 0 ? lords->get_Item(0) : nullptr;
}

int32_t Player::get_Level()
{
    fighter::Fighter* lord = GetLord();
    return lord != nullptr ? lord->get_Level() : 0;
}

int64_t Player::get_Exp()
{
    fighter::Fighter* lord = GetLord();
    return lord != nullptr ? lord->get_Exp() : 0;
}

int64_t Player::get_MaxExp()
{
    fighter::Fighter* lord = GetLord();
    // Can be 0, so a caller working out a progress share must check it before dividing.
    return lord != nullptr ? lord->get_MaxExp() : 0;
}

int32_t Player::GetHeadID()
{
    return RoleHeadOwner::GetHeadID(Head, get_Gender());
}

int32_t Player::get_VipLevel()
{
    VIPOwner* vip = DomainUtil::GD<VIPOwner>();
    return vip != nullptr ? vip->Level : 0;
}

void Player::SetApplyUnionIDList(Ids* ids)
{
    if (Kelto::NotNull(ids)->get_Count() == 0)
        return;
    // The ids are copied, so the caller's list stays its own. It must not be the stored list,
    // which is cleared before the copying starts.
    applyUnionIDList->Clear();
    for (int32_t i = 0, n = ids->get_Count(); i < n; ++i)
        applyUnionIDList->Add(ids->get_Item(i));
}

void Player::InstallDomainHost()
{
    // Each callback looks its owner up at call time and captures nothing, so it can be installed
    // before the player is registered and follows a later replacement. Until then it answers null
    // or 0.
    DomainHost::SetPlayerName(DomainHost::PlayerName::FromLambda([]() -> System::String* {
        Player* player = DomainUtil::GD<Player>();
        return player != nullptr ? player->get_Name() : nullptr;
    }));
    DomainHost::SetPlayerLevel(DomainHost::PlayerLevel::FromLambda([]() -> int32_t {
        Player* player = DomainUtil::GD<Player>();
        return player != nullptr ? player->get_Level() : 0;
    }));
    DomainHost::SetPlayerID(DomainHost::PlayerID::FromLambda([]() -> int64_t {
        Player* player = DomainUtil::GD<Player>();
        return player != nullptr ? player->PlayerID : 0;
    }));
    DomainHost::SetVipLevel(DomainHost::VipLevel::FromLambda([]() -> int32_t {
        Player* player = DomainUtil::GD<Player>();
        return player != nullptr ? player->get_VipLevel() : 0;
    }));
    DomainHost::SetFirstSysHead(DomainHost::FirstSysHead::FromLambda([](basal::domain::Gender gender) -> int32_t {
        RoleHeadOwner* heads = DomainUtil::GD<RoleHeadOwner>();
        return heads != nullptr ? heads->GetFirstSysHeadByGender(gender) : 0;
    }));
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::Player)

::vask::zuv::player::Player* vask::zuv::basal::domain::DomainUtil::get_Player()
{
    // The same lookup as in the callbacks above, so the result needs the same null check.
    return GD<::vask::zuv::player::Player>();
}
