/*
 * Implements the level row's computed answers and its binary form. Type texts are parsed into enum
 * values on each call, map coordinates become vectors, and both directions of serialization go to
 * ModelBinary.
 */
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"

#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::campaign
{
namespace
{
LudraEngine::Vector3 MapPoint(int32_t x, int32_t y)
{
    // Map points are flat: x 120 and y 45 give (120, 45, 0).
    return LudraEngine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}
}  // namespace

vask::core::BytesList* ZuvCampaignLevelsModel::Serialize()
{
    return basal::domain::ModelBinary::Serialize(this);
}

void ZuvCampaignLevelsModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::Deserialize(this, window);
}

bool ZuvCampaignLevelsModel::IsBoss()
{
    // The enum needs its namespace here because the row's text field of the same name hides it.
    return util::Enums::ToEnum<campaign::LevelsType>(LevelsType) == campaign::LevelsType::BOSS;
}

campaign::CampaignType ZuvCampaignLevelsModel::GetCampaignType()
{
    return util::Enums::ToEnum<campaign::CampaignType>(CampaignType);
}

LudraEngine::Vector3 ZuvCampaignLevelsModel::GetNodePos()
{
    return MapPoint(PosX, PosY);
}

LudraEngine::Vector3 ZuvCampaignLevelsModel::GetSignPos()
{
    return MapPoint(SignX, SignY);
}

LudraEngine::Vector3 ZuvCampaignLevelsModel::GetStarBarPos()
{
    return MapPoint(StarBarX, StarBarY);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::ZuvCampaignLevelsModel)
