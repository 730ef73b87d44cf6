/*
 * Keeps one process-wide table from a script class to its enum members and looks up names by value
 * and values by name. SetEnumMembers fills it and the other functions read it, each under the
 * table's lock. A class without an entry gives an empty list or false.
 */
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Kelto
{
namespace
{
struct EnumMemberTable
{
    // Not recursive: code that holds it must not call another function of this table.
    std::mutex lock;
    std::map<const ScriptClass*, std::vector<EnumMember>> members;
};

EnumMemberTable& MemberTable()
{
    // Never destroyed: classes may be asked for their names during exit.
    static EnumMemberTable* table = new EnumMemberTable;
    return *table;
}
}  // namespace

void SetEnumMembers(ScriptClass* klass, std::initializer_list<EnumMember> members)
{
    EnumMemberTable& table = MemberTable();
    std::lock_guard<std::mutex> hold(table.lock);
    table.members[klass] = std::vector<EnumMember>(members);
}

std::vector<EnumMember> GetEnumMembers(ScriptClass* klass)
{
    // Filled under the lock and sorted after its release, so other threads don't wait for the
    // sort.
    std::vector<EnumMember> sorted;
    {
        EnumMemberTable& table = MemberTable();
        std::lock_guard<std::mutex> hold(table.lock);
        auto it = table.members.find(klass);
        if (it != table.members.end())
            sorted = it->second;
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EnumMember& a, const EnumMember& b) { return a.value < b.value; });
    return sorted;
}

bool FindEnumName(ScriptClass* klass, int64_t value, std::string& name)
{
    EnumMemberTable& table = MemberTable();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.members.find(klass);
    if (it == table.members.end())
        return false;
    // Scans in the order given, so of two names with one value the first is found. On false, name
    // keeps its old content.
    for (const EnumMember& m : it->second)
        if (m.value == value)
        {
            name = m.name;
            return true;
        }
    return false;
}

bool FindEnumValue(ScriptClass* klass, std::string_view name, int64_t& value)
{
    EnumMemberTable& table = MemberTable();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.members.find(klass);
    if (it == table.members.end())
        return false;
    // Compares text, not pointers; value is written only on a match.
    for (const EnumMember& m : it->second)
        if (name == m.name)
        {
            value = m.value;
            return true;
        }
    return false;
}
}  // namespace Kelto
