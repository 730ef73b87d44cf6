// The build's layering rules: which target's files may include which, read
// from the manifest that configure writes and from the includes in the tree.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layering
{
// One library or tool as the manifest declares it.
struct Target
{
    std::string name;
    std::string kind;  // "library" or "tool"
    std::vector<std::string> folders;
    std::vector<std::string> deps;      // as declared: targets and outside libraries (Imath::Imath)
    std::vector<std::string> testDeps;  // what its *Tests.cpp files may use besides
};

struct Manifest
{
    std::map<std::string, Target> targets;
    std::map<std::string, std::string> owners;  // file path (from the top of the tree) -> target
    // Files a build-time tool writes for a target, by the path they are
    // included with (from the build's generated folder) -> target.
    std::map<std::string, std::string> generated;
};

// Reads `target`, `folder`, `dep`, `testdep`, `file` and `generated` lines; an unknown or
// malformed line, or a line naming an undeclared target, is an error.
bool ParseManifest(std::istream& in, Manifest& manifest, std::vector<std::string>& errors);

struct Include
{
    int line = 0;
    bool angled = false;  // <...> rather than "..."
    std::string path;     // as written; empty for a computed include
};

// The #include lines of a source text, outside comments.
std::vector<Include> ScanIncludes(std::istream& in);

// What game code (targets owning files under vask/) may use besides other game
// libraries and the C++ standard library.
struct GameRules
{
    // Engine libraries game code may use whole.
    std::set<std::string> engineLibraries = {"ludra_kelto", "ludra_engine_api"};
    // Single headers of other engine libraries that game code may include
    // (and whose library it may therefore name).
    std::set<std::string> engineHeaders = {"Runtime/Literals/LiteralRegistry.h",
                                           "Runtime/Scripting/ScriptHandleReleases.h"};
    // Engine libraries that game code's tests (TEST_DEPS, *Tests.cpp files)
    // may use to run game code on the engine's own behaviours and frames; game
    // code itself never does.
    std::set<std::string> testHostLibraries = {"ludra_object_bindings"};
    // Outside libraries: a declared dependency or an <...> include whose name
    // starts with one of these (case ignored) is allowed.
    std::vector<std::string> outsideLibraries = {"lua", "lauxlib", "lualib", "rapidjson"};
};

struct Problem
{
    std::string file;  // empty for a problem of the graph
    int line = 0;
    std::string text;
};

struct Report
{
    std::vector<Problem> problems;
    int files = 0;
    int includes = 0;
};

// Checks every owned file under `root` against the manifest.
Report Check(const Manifest& manifest, const std::filesystem::path& root, const GameRules& rules = GameRules());

// "file:line: text", or the text alone for a problem of the graph.
std::string Format(const Problem& problem);

bool IsStandardHeader(const std::string& name);
}  // namespace layering
