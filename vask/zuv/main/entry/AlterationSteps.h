// The steps of a reply's alteration block that stand over owners of several
// modules: the missions, goods, received fighters, the VIP state, received
// experience, opened functions, fight status and the game data. The game's
// entry installs them once; the other steps are installed by their owners.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace dto
{
class GameDTO;
}

namespace vask::zuv::main
{
class AlterationSteps : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t MISSIONS = 2;
    static constexpr int32_t GOODS = 3;
    static constexpr int32_t RECEIVED_FIGHTERS = 4;
    static constexpr int32_t VIP = 10;
    static constexpr int32_t RECEIVED_EXPERIENCE = 12;
    static constexpr int32_t OPENED_FUNCTIONS = 13;
    static constexpr int32_t FIGHT_STATUS = 18;
    static constexpr int32_t GAME = 19;

    KELTO_METHOD_DECL(static void, Install, ());

    // Each takes the message (a WithAlterDTO) and reads its own member; an
    // absent member does nothing and fires nothing.
    KELTO_METHOD_DECL(static void, HandleFightersAlter, (System::Object * message));
    KELTO_METHOD_DECL(static void, HandleVIPAlter, (System::Object * message));
    KELTO_METHOD_DECL(static void, HandleReceiveExps, (System::Object * message));
    KELTO_METHOD_DECL(static void, HandleOpenModulesList, (System::Object * message));
    KELTO_METHOD_DECL(static void, HandleFightStatusChangeList, (System::Object * message));
    // The game data's sections start in the next frame, once the rest of
    // the block, the reply's listeners and its callback have run.
    KELTO_METHOD_DECL(static void, HandleGameDTO, (System::Object * message));
    KELTO_METHOD_DECL(static Kelto::Enumerator, ProcessNextFrame, (dto::GameDTO * game));
};
}  // namespace vask::zuv::main
