// The alteration block's two expedition steps: changed challenge levels
// stored in the owner (with the screens told once per list), and a guard
// team's new state given to the challenge level and the chain level that
// team guards. Without the owner registered both do nothing. Beside them the
// records made from the server's level messages, which the replies share.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace dto
{
class ExpeditionChallangeLevelsDTO;
class ExpeditionLevelsDTO;
}

namespace vask::zuv::expedition
{
class ExpeditionChallangeLevelInfo;
class ExpeditionLevelInfo;

class ExpeditionSync : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t kChallangeLevelsStep = 9;
    static constexpr int32_t kTeamStatusStep = 20;

    // The guard team's id, name, player, head, level and first formation
    // (left unset without one); a message without a guard keeps the defaults.
    // A state outside the level states reads as locked (logged). The pass
    // award is left none: the replies that carry one set it.
    KELTO_METHOD_DECL(static ExpeditionChallangeLevelInfo*, SetExpeditionChallangeLevelsInfo,
                      (dto::ExpeditionChallangeLevelsDTO * message));
    // The same for a chain level, with its pass award when the message has one.
    KELTO_METHOD_DECL(static ExpeditionLevelInfo*, SetExpeditionLevelsInfo, (dto::ExpeditionLevelsDTO * message));

    static void InstallAlterSteps();
    // Each takes the message (a WithAlterDTO) and reads its own member.
    static void ApplyChallangeLevels(System::Object* message);
    static void ApplyTeamStatus(System::Object* message);
};
}  // namespace vask::zuv::expedition
