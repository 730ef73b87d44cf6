// The fighter module's operation handler: the successful replies to the
// fighter upgrades and to putting equipment on bring the authoritative
// fighter, which the roster takes. Level and skill replies are counted
// against the requests the fighter has out, so only the reply to the last
// batch applies. Replies for fighters the roster lacks are ignored; failed
// replies reach none of these listeners.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace LudraEngine
{
class GameObject;
}
namespace dto
{
class FighterDTO;
}

namespace vask::zuv::fighter
{
class Fighter;
class FighterImpl;

class FighterSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    using FighterPair = System::Collections::Generic::List<Fighter*>;
    // The pop-box id of the star-upgrade result box.
    static constexpr int32_t kUpgradeStarBoxID = 50;

    void OnInit() override;
    KELTO_METHOD_DECL(void, UpgradeSkillHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, UpgradeStarHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, UpgradeQualityHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, UpgradeHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, PutOnHandler, (basal::ZuvResponse * response));
    // The loaded result box takes the fighter before and after (its
    // controller's UpdateByData message), then the pop-box container shows it.
    KELTO_METHOD_DECL(void, UpgradeStarBoxLoaded, (LudraEngine::GameObject * box, FighterPair* pair));

private:
    // The roster's fighter of the message, or none (then the reply is
    // ignored).
    static FighterImpl* Held(int64_t id);
    // Whether this reply is the last one outstanding; counts it either way.
    static bool LastReply(FighterImpl* fighter);
    // The ability rises of a quality or equipment reply, announced for the
    // selected fighter, then the roster's update.
    void UpdateWithGains(FighterImpl* fighter, dto::FighterDTO* dto);
};
}  // namespace vask::zuv::fighter
