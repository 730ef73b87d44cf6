// The rank-rise pop-up: the best rank before and after the change, the gain
// between them and the change's award; its close button asks the pop-up
// container to close it.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal::domain
{
class AwardPack;
}

namespace vask::zuv::colosseo
{
class ColosseoRankHighController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The ranks as numbers, the gain as lastRank less nowRank, and the
    // labels lined up after the last rank's place.
    KELTO_METHOD_DECL(void, UpdateData, (int32_t lastRank, int32_t nowRank, basal::domain::AwardPack* awardPack));
    KELTO_METHOD_DECL(void, ClickCloseHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, lastRankLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nowRankLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, upRankContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, upRankLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, awardItemList);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    // The award shown, kept for the award list.
    KELTO_MEMBER(basal::domain::AwardPack*, awardPack);
};
}  // namespace vask::zuv::colosseo
