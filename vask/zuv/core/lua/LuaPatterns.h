// string.find, string.match, string.gmatch and string.gsub for rule code,
// with Lua 5.2's pattern language, whose matching charges its steps to the
// entry's instruction budget. The library's own matcher runs a whole match
// inside one instruction, so a backtracking pattern could run for minutes
// whatever the budget; these raise the budget error instead.
#pragma once

struct lua_State;

namespace vask::core::luaimpl
{
// Replaces the four functions in the string library table at the top of the stack.
void InstallBoundedPatterns(lua_State* L);
}  // namespace vask::core::luaimpl
