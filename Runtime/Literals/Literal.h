// The open texts that two sides of the system must spell alike: code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys. Each is named here once; both sides take it from
// here, so the data written by tools/assetwriter matches the code that reads
// it by construction.
//
// Log lines and exception texts are not listed: they stay beside their code.
//
// The literal scan (LiteralRegistryTests.cpp) fails when a listed value is
// spelled as a string literal anywhere else in the project's C++ sources; a
// value too generic to scan for ("add", "N") says so in its entry.
//
// This header holds the entry every literals header lists its texts in. The
// engine's texts are in Runtime/Literals/<Library>Literals.h; each game
// library's in <Library>Literals.h in its own folder, so that a game text
// changes no file of the engine. Tests/Runtime/Literals/LiteralTables.h lists them all.
#pragma once

namespace LudraLiterals
{
struct Literal
{
    const char* name;
    const char* value;
    const char* use;
    // False for a value too generic to search the sources for.
    bool scanned;
};
}  // namespace LudraLiterals
