// The identity the player-like records share (arena opponents and records,
// guild members): a name (never absent: none is stored as the empty text),
// the player's identifier (the local player's or another's), level, power, gender, head portrait and VIP level.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::zuv::basal::domain
{
class BasePlayer : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { name = System::String::Empty(); }
    KELTO_PROPERTY_DECL(System::String*, Name, { return name; },
                        { name = value != nullptr ? value : System::String::Empty(); })
    KELTO_PROPERTY_DECL(basal::domain::Gender, Gender, { return gender; }, { gender = value; })
    KELTO_METHOD_DECL(bool, HasName, ()) { return !System::String::IsNullOrEmpty(name); }
    // Whether PlayerID is the local player's.
    KELTO_METHOD_DECL(bool, IsMyself, ());
    // The portrait to show: Head, unless none was chosen (0 or -1); then the
    // gender's first built-in portrait when there is one, else Head.
    // (Virtual: the local player's portrait table also rules out a head it
    // lacks.)
    KELTO_METHOD_DECL(virtual int32_t, GetHeadID, ());
    // A kind of player may read these elsewhere (the local player's level is
    // its lord's).
    KELTO_VIRTUAL_PROPERTY_DECL(int32_t, Level, { return level; }, { level = value; })
    KELTO_VIRTUAL_PROPERTY_DECL(int64_t, Power, { return power; }, { power = value; })
    KELTO_VIRTUAL_PROPERTY_DECL(int32_t, VipLevel, { return vipLevel; }, { vipLevel = value; })

    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int64_t, PlayerID);
    KELTO_MEMBER(int32_t, level);
    KELTO_MEMBER(int64_t, power);
    KELTO_MEMBER(basal::domain::Gender, gender);
    KELTO_MEMBER(int32_t, Head);
    KELTO_MEMBER(int32_t, vipLevel);
};
}  // namespace vask::zuv::basal::domain
