// The player's lineups, one per configured kind, built from the formation
// rows at the first game data and filled from the server's stored lineups.
// It remembers the bag the formation screen was opened with, keeps the
// lineup as it was then so that leaving the screen can undo the edits, and
// carries out the screen's edits, each followed by onFormationOwnerChanged.
// It never sends a lineup by itself: a lineup reaches the server only with
// its kind's battle request or defensive save. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/formation/Formation.h"
#include "vask/zuv/formation/Formationer.h"

namespace dto
{
class FormationDTO;
}

namespace vask::zuv::basal
{
class Attr;
}

namespace vask::zuv::formation
{
class FormationOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<int32_t, FormationImpl*>;
    using Candidates = System::Collections::Generic::List<Formationer*>;

    void Ctor() { formationMap = Kelto::New<Map>(); }

    // One formation per formation row of the registry, the first time only.
    KELTO_METHOD_DECL(void, InitFormation, ());
    // A stored lineup: a copy of its places (six, absent ones empty; the
    // row's start places when it brings none) and its totem; the kind counts
    // as filled from then on. A kind without a row is ignored with a warning.
    KELTO_METHOD_DECL(void, UpdateFormation, (dto::FormationDTO * dto));
    KELTO_METHOD_DECL(bool, HasFormation, (int32_t itemID)) { return formationMap->ContainsKey(itemID); }
    // KeyNotFoundException for a kind without a row. A kind that starts from
    // the campaign lineup takes a copy of it on its first fetch.
    KELTO_METHOD_DECL(FormationImpl*, GetFormation, (int32_t itemID));
    // Keeps the bag, opens the formation screen and keeps the lineup as it is.
    KELTO_METHOD_DECL(void, OpenFormation, (basal::Attr * bag));
    // The formation of the bag's kind; none before the first OpenFormation.
    KELTO_METHOD_DECL(FormationImpl*, GetCurFormation, ());
    KELTO_METHOD_DECL(basal::Attr*, GetParam, ()) { return param; }
    // Back to the lineup kept by the last OpenFormation.
    KELTO_METHOD_DECL(void, ResetFormation, ());
    KELTO_METHOD_DECL(bool, HasFormationed, (int64_t id));

    // A totem replaces the totem; a fighter goes to its role's place, or the
    // first free one when that is taken; a full lineup shows the full tip.
    KELTO_METHOD_DECL(void, PutOn, (Formationer * formationer));
    // A lord stays where the kind needs him (the lord tip).
    KELTO_OVERLOAD_DECL(void, Remove, (fighter::Fighter * fighter, int32_t index));
    KELTO_OVERLOAD_DECL(void, Remove, (int64_t fighterID));
    KELTO_METHOD_DECL(void, Change, (int32_t from, int32_t to));

    // The candidates of the screen's tabs, new lists per call.
    KELTO_METHOD_DECL(Candidates*, GetAllFighterList, ());
    KELTO_OVERLOAD_DECL(Candidates*, GetGeneralList, ());
    KELTO_OVERLOAD_DECL(Candidates*, GetGeneralList, (basal::domain::FightAdept type));
    KELTO_METHOD_DECL(Candidates*, GetTotemList, ());

    KELTO_MEMBER(Map*, formationMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::Attr*, param, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, inited, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(dto::FormationDTO*, dto, .Flags(Kelto::kFieldPrivate));

private:
    void Changed();
};
}  // namespace vask::zuv::formation
