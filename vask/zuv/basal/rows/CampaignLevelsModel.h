// What the campaign's screens and owner read of a level row.
#pragma once

#include <cstdint>

#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/rows/CampaignEnums.h"

namespace vask::zuv::campaign
{
class CampaignLevelsModel
{
    KELTO_SCRIPT_INTERFACE()
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;

    virtual LevelsState get_State() = 0;
    virtual System::String* get_ChapterName() = 0;
    virtual int32_t get_Chapter() = 0;
    virtual int32_t get_Section() = 0;
    virtual int32_t get_PosID() = 0;
    virtual int32_t get_MapID() = 0;
    virtual System::String* get_LevelsType() = 0;
    virtual int32_t get_TotalTimes() = 0;
    virtual System::String* get_MonsterTeam() = 0;
    virtual Numbers* get_BoxStarNumList() = 0;
    virtual Texts* get_NormalBoxAwardList() = 0;
    virtual Numbers* get_NormalBoxAwardNumList() = 0;
    virtual Texts* get_MiddleBoxAwardList() = 0;
    virtual Numbers* get_MiddleBoxAwardNumList() = 0;
    virtual Texts* get_HighBoxAwardList() = 0;
    virtual Numbers* get_HighBoxAwardNumList() = 0;
    virtual Texts* get_PassAwardAlias() = 0;
    virtual Texts* get_ChallangeCostAlias() = 0;
    virtual Numbers* get_ChallangeCostNum() = 0;
    virtual int32_t get_MopUpCostDiamondNum() = 0;
    virtual int32_t get_LimitLevel() = 0;
    virtual int32_t get_MopUpLimitLevel() = 0;
    virtual int32_t get_VipMopLevel() = 0;
    // By the level type's member name (ArgumentException for a text that
    // names none, when first asked).
    virtual bool IsBoss() = 0;
    // PASS only: an awarded level does not count.
    virtual bool IsPass() = 0;
    virtual CampaignType GetCampaignType() = 0;
    virtual void SetState(LevelsState state) = 0;
    virtual LudraEngine::Vector3 GetNodePos() = 0;
    virtual LudraEngine::Vector3 GetSignPos() = 0;
    virtual LudraEngine::Vector3 GetStarBarPos() = 0;

protected:
    ~CampaignLevelsModel() = default;
};
}  // namespace vask::zuv::campaign
