/*
 * Keeps the two sides of a guild war with their castles and levels, and joins them to the table
 * rows that give names and colours. The alteration steps pass incoming castle and war messages to
 * UnionWarSOHandler, while UnionWar picks a side by comparing a guild id with the player's own.
 * Castles and levels are appended as they come, up to a cap, and sorted when their list is read.
 * Rows are looked up through DomainUtil at each call and not stored, so a missing table or row
 * ends in an empty name, white or null.
 */
#include "vask/zuv/union/UnionWar.h"

#include <limits>
#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/UnionCastleDTO.h"
#include "vask/dto/UnionCastleLevelsDTO.h"
#include "vask/dto/UnionWarInfoDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionWarSOHandler.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::union_
{
using basal::domain::DomainUtil;

KELTO_DEFINE_ENUM_MEMBERS(UnionWarCampType, ::Kelto::kGameAssembly, "", "UnionWarCampType",
                          Kelto::Member("OWN_SIDE", UnionWarCampType::OWN_SIDE),
                          Kelto::Member("OPPONENT", UnionWarCampType::OPPONENT))

namespace
{
// A side holds a handful of castles and a castle a handful of levels: an
// insertion sort, stable, in place. A list already in order, as every
// lookup after the first finds it, is only read.
template <class T, class Key>
System::Collections::Generic::List<T*>* SortBy(System::Collections::Generic::List<T*>* list, Key key)
{
    // With keys 0, 2, 1 the last round holds 1 in moving, shifts 2 into its slot and writes 1 in
    // the middle. The comparison is strict, so items with equal keys keep their order of arrival,
    // and j stays at i when nothing had to move, which spares the write.
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        T* moving = list->get_Item(i);
        int32_t j = i;
        for (; j > 0 && key(list->get_Item(j - 1)) > key(moving); --j)
            list->set_Item(j, list->get_Item(j - 1));
        if (j != i)
            list->set_Item(j, moving);
    }
    return list;
}

void Warn(const std::string& line)
{
    LudraEngine::Debug::LogWarning(Kelto::Str("guild war: " + line));
}

// A missing name and an unknown one both end in the catch, since NotNull and ToEnum report through
// ScriptThrow; other exceptions pass through. The result is not remembered, so a bad row logs
// again at each call. The text in what tells the log which table to look at.
basal::domain::ZuvColor ColorOf(System::String* name, const char* what)
{
    try
    {
        return util::Enums::ToEnum<basal::domain::ZuvColor>(Kelto::NotNull(name));
    }
    catch (const Kelto::ScriptThrow&)
    {
        Warn(std::string(what) + " names no colour (" + (name != nullptr ? name->ToUTF8() : std::string("none")) +
             "); white is used");
        return basal::domain::ZuvColor::WHITE;
    }
}
}  // namespace

basal::domain::ZuvColor UnionWarCastleModel::get_ZuvColor()
{
    return ColorOf(Color, "a castle row");
}

basal::domain::ZuvColor UnionWarCastleLevelModel::GetNameColor()
{
    return ColorOf(Color, "a castle level row");
}

UnionWarCastleLevelModel* UnionWarCastleLevelInfo::GetModel()
{
    // The id is 64 bits wide and the registry's key 32. Without this check an id such as
    // 4294967297 would be cut to 1 and could find the row of another item.
    if (ID < std::numeric_limits<int32_t>::min() || ID > std::numeric_limits<int32_t>::max())
        return nullptr;
    UnionWarCastleLevelModel* row = nullptr;
    auto* registry = DomainUtil::get_ItemModelOwner();
    return registry != nullptr && registry->TryGetModel(static_cast<int32_t>(ID), row) ? row : nullptr;
}

void UnionWarCastleInfo::AddLevel(UnionWarCastleLevelInfo* level)
{
    // The cap is tested before the null check: with 1000 levels held, the next one is logged and
    // dropped whatever it is. NotNull keeps null out of the list, which the sort in GetLevelList
    // relies on when it reads each level's ID.
    if (levelList->get_Count() >= kMaxLevels)
    {
        Warn("a castle holds at most " + std::to_string(kMaxLevels) + " levels; the rest are left out");
        return;
    }
    levelList->Add(Kelto::NotNull(level));
}

System::String* UnionWarCastleLevelInfo::get_Name()
{
    UnionWarCastleLevelModel* row = GetModel();
    // A missing row and a row without a name both give the empty string, so callers need no null
    // check.
    return row != nullptr && row->Name != nullptr ? row->Name.Get() : System::String::Empty();
}

basal::domain::ZuvColor UnionWarCastleLevelInfo::get_NameColor()
{
    UnionWarCastleLevelModel* row = GetModel();
    // White has two sources: no row at all, which is silent, and a row whose colour name is
    // unknown, which ColorOf logs.
    return row != nullptr ? row->GetNameColor() : basal::domain::ZuvColor::WHITE;
}

basal::domain::ZuvColor UnionWarCastleInfo::get_NameColor()
{
    UnionWarCastleModel* row = get_Model();
    return row != nullptr ? row->get_ZuvColor() : basal::domain::ZuvColor::WHITE;
}

bool UnionWarCastleInfo::get_IsMyself()
{
    return PlayerID == basal::domain::DomainHost::GetPlayerID();
}

int32_t UnionWarCastleInfo::get_Power()
{
    // The formation starts out as an empty one, so null is met only after something has set it so;
    // the power then reads 0.
    return Formation != nullptr ? Formation->Power : 0;
}

UnionWarCastleModel* UnionWarCastleInfo::get_Model()
{
    // The table owner may not be registered yet, and a castle without a row is an ordinary case,
    // so callers have to expect null.
    auto* tables = DomainUtil::GD<UnionWarModelOwner>();
    return tables != nullptr ? tables->GetCastleModel(Index) : nullptr;
}

bool UnionWarCamp::AddCastle(UnionWarCastleInfo* castle)
{
    // A refused castle is not added and the castles already held stay, so the false result lets a
    // caller stop feeding the side. Equal Index values are not looked for here; GetCastle depends
    // on them being distinct.
    if (castleList->get_Count() >= kMaxCastles)
    {
        Warn("a side holds at most " + std::to_string(kMaxCastles) + " castles; the rest are left out");
        return false;
    }
    castleList->Add(Kelto::NotNull(castle));
    return true;
}

UnionWarCampType UnionWarCamp::get_CampType()
{
    // Worked out from UnionID at each call, not from the key the side is stored under in campMap,
    // so the answer follows the player's current guild.
    return UnionWar::CampTypeOf(UnionID);
}

int32_t UnionWarCamp::get_MaxStar()
{
    basal::Properties* properties = Zuv::GetPValue();
    return properties != nullptr ? properties->GetInt(Kelto::Str(LudraLiterals::kUnionWarMaxStarKey), 0) : 0;
}

void UnionWarModelOwner::AddCastleModel(UnionWarCastleModel* model)
{
    Kelto::NotNull(model);
    // The repeat is only logged; set_Item then overwrites the earlier row, where an Add would
    // refuse a key that is already there.
    if (castleMap->ContainsKey(model->Index))
        Warn("the castle table holds the index " + std::to_string(model->Index) + " twice; the later row is kept");
    castleMap->set_Item(model->Index, model);
}

UnionWarCastleModel* UnionWarModelOwner::GetCastleModel(int32_t index)
{
    UnionWarCastleModel* row = nullptr;
    return castleMap->TryGetValue(index, row) ? row : nullptr;
}

UnionWarModelOwner::Castles* UnionWarModelOwner::GetCastleModelList()
{
    // The list is the caller's own to sort or shorten without touching castleMap, but the rows in
    // it are the shared ones.
    auto* list = Kelto::New<Castles>();
    for (auto entry : *castleMap)
        list->Add(entry.Value);
    return list;
}

void UnionWarCastleInfo::Ctor()
{
    levelList = Kelto::New<Levels>();
    // An empty guard name makes a new castle read as unguarded in get_Empty until a name is set.
    GuardName = System::String::Empty();
    Formation = Kelto::New<fighter::FighterFormation>();
}

UnionWarCastleInfo::Levels* UnionWarCastleInfo::GetLevelList()
{
    // This hands out the castle's own list and not a copy: adding to it directly would go round
    // the cap and the null check in AddLevel.
    return SortBy(levelList.Get(), [](UnionWarCastleLevelInfo* level) { return level->ID; });
}

bool UnionWarCastleInfo::get_Empty()
{
    return GuardName == nullptr || GuardName->get_Length() == 0;
}

void UnionWarCamp::Ctor()
{
    castleList = Kelto::New<Castles>();
    UnionName = System::String::Empty();
}

// Sets the side's heading only. Castles already held stay, so replacing a whole side also takes a
// Clear before the new castles are added.
void UnionWarCamp::InitCamp(int64_t unionID, System::String* unionName, int32_t star)
{
    UnionID = unionID;
    UnionName = unionName;
    Star = star;
}

UnionWarCamp::Castles* UnionWarCamp::GetCastleList()
{
    return SortBy(castleList.Get(), [](UnionWarCastleInfo* castle) { return castle->Index; });
}

// Index doubles as the place in the sorted list, so a side's indexes must run from 0 without gaps
// or repeats. With castles 0, 1 and 3, place 2 holds Index 3, so asking for 2 gives null, and
// asking for 3 is past the end and gives null too.
UnionWarCastleInfo* UnionWarCamp::GetCastle(int32_t index)
{
    Castles* castles = GetCastleList();
    if (index < 0 || index >= castles->get_Count())
        return nullptr;
    UnionWarCastleInfo* castle = castles->get_Item(index);
    return castle->Index == index ? castle : nullptr;
}

UnionWarCampType UnionWar::CampTypeOf(int64_t unionID)
{
    auto* self = DomainUtil::GD<player::Player>();
    // With a player of guild 12, id 12 is the own side and 15 the opponent. Without a player the
    // own id is -1, so any other id counts as the opponent's.
    const int64_t own = self != nullptr ? self->UnionID : -1;
    return unionID == own ? UnionWarCampType::OWN_SIDE : UnionWarCampType::OPPONENT;
}

UnionWarCamp* UnionWar::GetCamp(UnionWarCampType type)
{
    UnionWarCamp* camp = nullptr;
    // A side asked for the first time is created and stored, so the result is not null and the
    // GetCastle and Clear calls can chain on it. Even a pure lookup may therefore add an empty
    // side to campMap.
    if (!campMap->TryGetValue(type, camp))
    {
        camp = Kelto::New<UnionWarCamp>();
        campMap->set_Item(type, camp);
    }
    return camp;
}

UnionWarCamp* UnionWar::GetCamp(int64_t unionID)
{
    // Any foreign id leads to the one opponent side: 15 and 16 reach the same object. The side's
    // own UnionID is not compared, so a caller that cares has to check it.
    return GetCamp(CampTypeOf(unionID));
}

UnionWarCastleInfo* UnionWar::GetCastle(UnionWarCampType type, int32_t index)
{
    return GetCamp(type)->GetCastle(index);
}

UnionWarCastleInfo* UnionWar::GetCastle(int64_t unionID, int32_t index)
{
    return GetCamp(unionID)->GetCastle(index);
}

void UnionWarSync::InstallAlterSteps()
{
    using Step = main::DTOHandler::Step;
    // A message of another type makes the cast give null, and a block without a castle gives null
    // from its getter; either way the step does nothing. The war information step below has the
    // same two guards.
    main::DTOHandler::SetStep(kCastleStep, Step::FromLambda([](System::Object* message) {
                                  auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
                                  if (dto::UnionCastleDTO* castle = block != nullptr ? block->get__castle() : nullptr)
                                      UnionWarSOHandler::UnionCastleDTOHandler(castle);
                              }));
    main::DTOHandler::SetStep(kWarInfoStep, Step::FromLambda([](System::Object* message) {
                                  auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
                                  if (dto::UnionWarInfoDTO* info = block != nullptr ? block->get__unionWarInfo() : nullptr)
                                      UnionWarSOHandler::UpdateUnionWarInfo(info);
                              }));
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCastleModel, "vask.zuv.union", "UnionWarCastleModel")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCastleLevelModel, "vask.zuv.union", "UnionWarCastleLevelModel")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarModelOwner, "vask.zuv.union", "UnionWarModelOwner")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCastleLevelInfo, "vask.zuv.union", "UnionWarCastleLevelInfo")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCastleInfo, "vask.zuv.union", "UnionWarCastleInfo")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarCamp, "vask.zuv.union", "UnionWarCamp")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWar, "vask.zuv.union", "UnionWar")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarSync, "vask.zuv.union", "UnionWarSync")

::vask::zuv::union_::UnionWar* vask::zuv::basal::domain::DomainUtil::get_UnionWar()
{
    // GD may have nothing to give, which is why CampTypeOf and get_Model test its result; users of
    // these two getters must do the same.
    return GD<::vask::zuv::union_::UnionWar>();
}
::vask::zuv::union_::UnionWarModelOwner* vask::zuv::basal::domain::DomainUtil::get_UnionWarModelOwner()
{
    return GD<::vask::zuv::union_::UnionWarModelOwner>();
}
