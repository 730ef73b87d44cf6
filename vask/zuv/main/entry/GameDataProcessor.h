// Spreads the player's game data over the domain owners, one section a
// frame, after login and again when a reply's block carries the game data.
// One run at a time: a run asked for while one applies waits for it, and of
// several waiting only the newest is kept (its result and those of the runs
// it replaced succeed together), so two runs never interleave their sections.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/CResult.h"

namespace dto
{
class FundInfoDTO;
class GameDTO;
class PlayerDTO;
class ResourcesListDTO;
class FighterListDTO;
class MissionListDTO;
class GoodsListDTO;
class CampaignListDTO;
class FormationListDTO;
class TreasureBoxListDTO;
class VipDTO;
class ShopStateDTO;
}  // namespace dto

namespace vask::zuv::main
{
class GameDataProcessor : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Results = System::Collections::Generic::List<basal::SimpleCResult*>;
    using ShopStates = System::Collections::Generic::List<dto::ShopStateDTO*>;
    static constexpr int32_t SECTION_COUNT = 14;

    KELTO_METHOD_DECL(static GameDataProcessor*, Ins, ());
    // The result succeeds once the last section is applied; it never fails.
    KELTO_METHOD_DECL(basal::CResult*, Process, (dto::GameDTO * game));
    // The fourteen sections with a frame between two; the sections whose
    // member is absent are skipped, their frame still spent.
    KELTO_METHOD_DECL(Kelto::Enumerator, DoProcess, (dto::GameDTO * game, basal::SimpleCResult* result));

    KELTO_METHOD_DECL(void, InitResource, (dto::ResourcesListDTO * list));
    KELTO_METHOD_DECL(void, InitFighter, (dto::FighterListDTO * list));
    KELTO_METHOD_DECL(void, InitMission, (dto::MissionListDTO * list));
    // Adds the goods not yet held to both owners; held stacks stay as they are.
    KELTO_METHOD_DECL(void, InitPackages, (dto::GoodsListDTO * list));
    KELTO_METHOD_DECL(void, InitCampaign, (dto::CampaignListDTO * list));
    KELTO_METHOD_DECL(void, InitFormation, (dto::FormationListDTO * list));
    KELTO_METHOD_DECL(void, InitTreasureBox, (dto::TreasureBoxListDTO * list));
    KELTO_METHOD_DECL(void, InitPlayer, (dto::PlayerDTO * player));
    KELTO_METHOD_DECL(void, InitVIP, (dto::VipDTO * vip));
    KELTO_METHOD_DECL(void, InitShop, (ShopStates * states));
    KELTO_METHOD_DECL(void, InitUnionFeast, (bool open));
    KELTO_METHOD_DECL(void, InitUnionWar, (bool open));
    KELTO_METHOD_DECL(void, InitHasUnion, (int64_t unionID));
    KELTO_METHOD_DECL(void, InitFund, (dto::FundInfoDTO * fund));

    // True while a run started by Process applies its sections.
    KELTO_MEMBER(bool, running);
    KELTO_MEMBER(basal::SimpleCResult*, runResult);
    // The results of the waiting runs this run replaced.
    KELTO_MEMBER(Results*, runCompanions);
    KELTO_MEMBER(dto::GameDTO*, waitingGame);
    KELTO_MEMBER(basal::SimpleCResult*, waitingResult);
    KELTO_MEMBER(Results*, waitingCompanions);
    KELTO_STATIC_MEMBER(GameDataProcessor*, ins);

private:
    void Start(dto::GameDTO* game, basal::SimpleCResult* result, Results* companions);
    void Finished(basal::SimpleCResult* result);
};
}  // namespace vask::zuv::main
