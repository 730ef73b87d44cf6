/*
 * Makes the guild's domain objects and fills them from four tables in one pass. Load registers the
 * objects first and then reads each table through one of two helpers: LoadItemModels leaves the
 * parsing to the shared registry, while LoadRows parses here and passes each row to a callback.
 * Both raise through Unreadable, so Load returns normally only when the four tables could be read.
 */
#include "vask/zuv/union/UnionDomains.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/union/UnionBuild.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::union_
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

namespace
{
// Being noreturn, it lets the loaders use a pointer after the null test without an else branch.
[[noreturn]] void Unreadable(const char* table)
{
    Kelto::Raise<System::InvalidOperationException>(std::string("guild: the table ") + table + " cannot be read");
}

// The registry's loader logs what it could not read and the rows past the
// bound; the phase fails naming a table it cannot read.
template <class Row>
void LoadItemModels(const char* table)
{
    if (DomainUtil::AddItemModelsByText<Row>(Kelto::Str(table), UnionWarModelOwner::kMaxRows) == nullptr)
        Unreadable(table);
}

// The rows of a table read by this module, at most the given count (the
// rest logged and dropped).
template <class Row, class Add>
void LoadRows(const char* table, int32_t most, Add add)
{
    basal::domain::ModelPackage<Row>* package = nullptr;
    try
    {
        vask::core::ArraySegment bytes = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(table));
        package = util::JsonUtil::ToObject<basal::domain::ModelPackage<Row>>(bytes.array);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // Only this log entry holds the reason for the failure; the error raised below names just
        // the table.
        LudraEngine::Debug::LogException(e.Get());
        Unreadable(table);
    }
    auto* rows = package != nullptr ? package->get_ModelList() : nullptr;
    if (rows == nullptr)
        Unreadable(table);
    const int32_t count = rows->get_Count();
    // Too many rows are not an error: with 12 rows and most at 10, a warning gives both numbers
    // and the last two rows are dropped.
    if (count > most)
        LudraEngine::Debug::LogWarning(Kelto::Str(std::string("guild: the table ") + table + " has " + std::to_string(count) +
                                                  " rows; the first " + std::to_string(most) + " are read"));
    // A null entry is passed over, so the callbacks can use their row without testing it.
    for (int32_t i = 0; i < count && i < most; ++i)
        if (Row* row = rows->get_Item(i))
            add(row);
}
}  // namespace

void UnionDomains::Load(DomainPhase::Registration* registration)
{
    auto* owner = Kelto::New<UnionOwner>();
    auto* tables = Kelto::New<UnionWarModelOwner>();
    DomainPhase::Register(registration, owner);
    DomainPhase::Register(registration, Kelto::New<UnionWar>());
    DomainPhase::Register(registration, tables);
    LoadItemModels<UnionModel>(L::kUnionLevelTableName);
    LoadRows<UnionBuildModel>(L::kUnionBuildTableName, UnionWarModelOwner::kMaxRows,
                              [owner](UnionBuildModel* row) { owner->SetUnionBuildModel(row); });
    LoadItemModels<UnionWarCastleLevelModel>(L::kUnionWarCastleLevelTableName);
    LoadRows<UnionWarCastleModel>(L::kUnionWarCastleTableName, UnionWarModelOwner::kMaxRows,
                                  [tables](UnionWarCastleModel* row) { tables->AddCastleModel(row); });
}

}  // namespace vask::zuv::union_
