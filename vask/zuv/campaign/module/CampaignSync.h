// The server's campaign messages into the campaign state: the game data's
// chapters with the map's place, and the alteration block's three campaign
// steps (changed levels, a new or changed chapter, the bonus awards), each
// raising the campaign events the screens redraw on. Levels whose row the
// table lacks are left out with a warning; lists are taken as the decoder
// bounded them. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"

namespace dto
{
class AwardListDTO;
class CampaignBoxDTO;
class CampaignChapterDTO;
class CampaignLevelsDTO;
class CampaignListDTO;
}  // namespace dto

namespace vask::zuv::basal::domain
{
class Award;
}

namespace vask::zuv::campaign
{
class CampaignChapter;
class CampaignChapterBoxInfo;
class CampaignLevelInfo;

class CampaignSync : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    using LevelMessages = System::Collections::Generic::List<dto::CampaignLevelsDTO*>;

    // The alteration block's steps 5, 6 and 7.
    static constexpr int32_t kLevelsStep = 5;
    static constexpr int32_t kChapterStep = 6;
    static constexpr int32_t kAwardStep = 7;

    // Every field of the message, the item id before the state; none (and a
    // warning) for a level the table lacks.
    KELTO_METHOD_DECL(static CampaignLevelInfo*, SetCampaignLevelsInfo, (dto::CampaignLevelsDTO * message));
    KELTO_METHOD_DECL(static CampaignChapterBoxInfo*, SetCampaignChapterBoxInfo,
                      (dto::CampaignBoxDTO * box, Awards* awards, int32_t stars, int32_t index));
    // Its levels, then a box per message box while the chapter's first row
    // has thresholds (none without), with that box's awards.
    KELTO_METHOD_DECL(static CampaignChapter*, SetCampaignChapter, (dto::CampaignChapterDTO * message));

    // Every chapter stored once under its type, then the map on the last
    // level of the highest chapter the player's level reaches.
    KELTO_METHOD_DECL(static void, InitCampaign, (dto::CampaignListDTO * list));
    // The map on the last level of the type's highest chapter, or of the
    // one before when the player's level does not reach that chapter's
    // first level; the level placed, 0 when the place is left as it was.
    KELTO_METHOD_DECL(static int32_t, PlaceOnHighestChapter, ());
    // Each level replaced, the map on the last level of the highest
    // chapter, then onChangedCampaignDomain.
    KELTO_METHOD_DECL(static void, HandleCampaignLevelsAlter, (LevelMessages * levels));
    // onOpenNewChapter first, the chapter stored under its first level's
    // type (the map's type without levels), the map on its last level, then
    // onChangedCampaignDomain.
    KELTO_METHOD_DECL(static void, HandleCampaignChapterAlter, (dto::CampaignChapterDTO * chapter));
    // The bonus award record emptied; refilled and announced only when the
    // message brings a list.
    KELTO_METHOD_DECL(static void, HandleCampaignZuvAward, (dto::AwardListDTO * awards));

    static void InstallAlterSteps();
};
}  // namespace vask::zuv::campaign
