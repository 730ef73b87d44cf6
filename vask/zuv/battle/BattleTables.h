// The names of the battle's configuration tables, for code that loads the
// rows beside the battle's own configuration (the tests' shared fixtures, the
// fuzz target): the texts stay in the battle's literals header, which only
// the battle's files include, so a new one rebuilds the battle alone.
#pragma once

namespace vask::zuv::battle::tables
{
const char* Skill();
const char* Buff();
const char* Effect();
const char* Battlefield();
}  // namespace vask::zuv::battle::tables
