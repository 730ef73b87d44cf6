// The interface sounds screens play by name through the audio manager:
// each is the name of a clip the audio bundles carry, so the content
// builder writes clips under the same names.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::main
{
// Each accessor hands Name a fixed index, and that index is the clip's place in
// LudraLiterals::kAudioNames: CAMPAIGN_SWITCH() asks for 3, where the table has
// "ui_campaign_switch". The table and the indices here have to be changed together. A name
// inserted in the middle of the table alone would leave every later accessor playing its
// neighbour's sound.
class ZuvAudioName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Has to equal the length of kAudioNames. Valid indices run from 0 to 33, and Name(34) raises
    // ArgumentOutOfRangeException.
    static constexpr int32_t kCount = 34;
    // Gives the very String object that Name(0) gives, not an equal copy; the tests compare the
    // two pointers.
    static System::String* COMMON_RETURN() { return Name(0); }
    static System::String* COMMON_ENTER() { return Name(1); }
    static System::String* COMMON_CLICK() { return Name(2); }
    static System::String* CAMPAIGN_SWITCH() { return Name(3); }
    static System::String* MENU_OPEN() { return Name(4); }
    static System::String* COMMON_DOUBTFUL() { return Name(5); }
    static System::String* COMMON_RECEIVE() { return Name(6); }
    static System::String* COMMON_CHALLENGE() { return Name(7); }
    static System::String* PACKAGE_COMPOSE() { return Name(8); }
    static System::String* COMMON_SUMMON() { return Name(9); }
    static System::String* COMMON_EVOLVE() { return Name(10); }
    static System::String* COMMON_RAISE() { return Name(11); }
    static System::String* COMMON_WEAR() { return Name(12); }
    static System::String* WARE_STRENGTH() { return Name(13); }
    static System::String* WARE_ENCHANT() { return Name(14); }
    static System::String* COMMON_SOLD() { return Name(15); }
    static System::String* TREASURE_OPENBOX() { return Name(16); }
    static System::String* COMMON_OPENUI() { return Name(17); }
    static System::String* UNION_CREATE() { return Name(18); }
    static System::String* COMMON_TABLE() { return Name(19); }
    static System::String* COMMON_SWEEP() { return Name(20); }
    static System::String* COMMON_ONBATTLE() { return Name(21); }
    static System::String* COMMON_OFFBATTLE() { return Name(22); }
    static System::String* COMMON_TURNPAGE() { return Name(23); }
    static System::String* MAIL_RECEIVE() { return Name(24); }
    static System::String* CAMPAIGN_SELECT() { return Name(25); }
    static System::String* BATTLE_RUN() { return Name(26); }
    static System::String* BATTLE_FLY() { return Name(27); }
    static System::String* COMMON_CLOSEUI() { return Name(28); }
    static System::String* COMMON_MAN() { return Name(29); }
    static System::String* COMMON_WOMAN() { return Name(30); }
    static System::String* ROLE_CREATE() { return Name(31); }
    static System::String* COMMON_WINDFALL() { return Name(32); }
    // The last index, kCount - 1. A sound added after it needs the next index, a larger kCount and
    // a new last entry in the table.
    static System::String* SILENCE() { return Name(33); }

    // The names in declaration order.
    static System::String* Name(int32_t index);
    // Static, so one array serves the whole class. The accessors above do not touch it themselves
    // but go through Name.
    KELTO_STATIC_MEMBER(Kelto::Array<System::String*>*, names, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::main
