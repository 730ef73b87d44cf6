// The campaign map's plan, apart from its widgets: where a chapter's map
// lies on its strip (1280 units a chapter), which chapters load first (the
// shown one and its held neighbours), what a drag asks for (10 units or more
// across turn the page), and which level nodes of a chapter are shown, with
// the level state each gets and whether it takes a tap.
//
// A normal chapter shows a node per level state the player has and the next
// node without a state (visible, not tappable); an elite chapter puts its
// levels on the boss nodes of the normal layout in order and shows the
// nodes up to the last of them.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::campaign
{
class CampaignLevelInfo;
class CampaignOwner;
class ZuvCampaignLevelsModel;
enum class CampaignType : int32_t;
enum class PageType : int32_t;

class CampaignMapPlan : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Rows = System::Collections::Generic::List<ZuvCampaignLevelsModel*>;
    using Levels = System::Collections::Generic::List<CampaignLevelInfo*>;
    using Flags = System::Collections::Generic::List<bool>;

    static constexpr float kMapWidth = 1280.0f;
    static constexpr float kDragToPage = 10.0f;

    KELTO_METHOD_DECL(static float, MapX, (int32_t chapter));
    // The chapter before the shown one when held, else the shown one.
    KELTO_METHOD_DECL(static int32_t, LeftChapter, (CampaignOwner * owner));
    KELTO_METHOD_DECL(static int32_t, RightChapter, (CampaignOwner * owner));
    // PREV for a drag of 10 or more to the right with a chapter before, NEXT
    // for one to the left with a chapter after; 0 for anything else.
    KELTO_METHOD_DECL(static int32_t, PageForDrag, (float dragX, bool hasPrev, bool hasNext));
    // Per node of the rows: the level state it shows (null for none) and
    // into shown whether it is shown at all.
    KELTO_METHOD_DECL(static Levels*, NodeLevels, (CampaignType type, Rows* rows, Levels* infos, Flags* shown));
    // A node takes taps while its level is a boss level, or is neither
    // passed nor locked.
    KELTO_METHOD_DECL(static bool, TakesTaps, (CampaignLevelInfo * level));
    // The stars a node's bar lights: its mark's on a boss level, else none.
    KELTO_METHOD_DECL(static int32_t, LitStars, (CampaignLevelInfo * level));
};
}  // namespace vask::zuv::campaign
