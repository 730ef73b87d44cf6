// One fighter of a lineup (a level's enemy team, the fighter tip's head):
// portrait, quality frame with the step mark of a sub-grade, stars and level,
// filled from a fighter row or from a snapshot of another team's fighter.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::fighter
{
class FighterInfo;
class FighterModel;
}  // namespace vask::zuv::fighter

namespace vask::zuv::campaign
{
class CampaignFighterItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // Stored as Model; none empties the item.
    KELTO_OVERLOAD_DECL(void, UpdateByData, (fighter::FighterModel * model));
    // None empties the item; Model is left as it is.
    KELTO_OVERLOAD_DECL(void, UpdateByData, (fighter::FighterInfo * info));
    // No portrait, empty frames, no stars, no level; Model none.
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, SetIcon, (int32_t itemID));
    // A whole grade its own frame; a step its colour's frame and the step mark.
    KELTO_METHOD_DECL(void, SetQuality, (basal::domain::FighterQuality quality));
    KELTO_METHOD_DECL(void, SetStar, (int32_t starNum));
    // Only where the prefab has both the label and its holder.
    KELTO_METHOD_DECL(void, SetLevel, (int32_t level));
    KELTO_PROPERTY_DECL(fighter::FighterModel*, Model, { return model; }, { model = value; })

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, starGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelCon);
    KELTO_MEMBER(Objects*, starItemList);
    KELTO_MEMBER(fighter::FighterModel*, model, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};
}  // namespace vask::zuv::campaign
