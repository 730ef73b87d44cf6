// What the rest of the battle reads of a battler: its identity and its
// values. ZuvBattler is the one implementation on the battlefield; tests
// stand in their own.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::battle
{
class ZuvBattler;

class Battler : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    virtual int32_t get_ID() = 0;
    virtual int32_t get_Level() = 0;
    virtual int32_t get_HP() = 0;
    virtual int32_t get_MaxHP() = 0;
    virtual int32_t get_Attack() = 0;
    // The cure rate per myriad.
    virtual int32_t get_Cure() = 0;
    // HP over MaxHP at single precision; a cap of 0 or less reads 0.
    virtual float get_HPRatio();
    // The battlefield's battler behind the face, or none: what
    // ZuvBattler::Of asks before it casts.
    virtual ZuvBattler* AsZuvBattler() { return nullptr; }

    // Set as a battlefield's battler is made, so ZuvBattler::Of finds one
    // at a load instead of the virtual call (thousands of times a battle).
    KELTO_MEMBER(bool, isFieldBattler);
};
}  // namespace vask::zuv::battle
