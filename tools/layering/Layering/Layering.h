// The build's layering rules: which target's files may include which, read
// from the manifest that configure writes and from the includes in the tree.
#pragma once

#include <cstdint>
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
    // "library" or "tool"; "bench" for the benchmarks and "support" for the
    // test-support headers under Tests/, which may use any library's public
    // headers and name no dependencies.
    std::string kind;
    std::vector<std::string> folders;
    // A library's public headers: files and folders (paths from the top of
    // the tree, a folder for every header under it) that other targets may
    // include. Every other header of a library is internal: only the library
    // itself and its tests include it.
    std::vector<std::string> publics;
    std::vector<std::string> deps;      // as declared: targets and outside libraries (Imath::Imath)
    std::vector<std::string> testDeps;  // what its *Tests.cpp files may use besides
};

struct Manifest
{
    std::map<std::string, Target> targets;
    std::vector<std::string> order;  // target names as declared
    std::map<std::string, std::string> owners;  // file path (from the top of the tree) -> target
    // Files a build-time tool writes for a target, by the path they are
    // included with (from the build's generated folder) -> target.
    std::map<std::string, std::string> generated;
    // Targets declared as game code (their folders lie under a game root).
    std::set<std::string> game;
};

// Reads `target`, `game`, `folder`, `dep`, `testdep`, `public`, `file` and `generated` lines; an unknown or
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

// Whether `file`, owned by `owner`, is one of its internal headers: a
// library's file that its public headers do not name.
bool IsInternal(const Target& owner, const std::string& file);

// Whether `file` is one of the headers `publics` names (itself or a folder
// above it).
bool IsListed(const std::vector<std::string>& publics, const std::string& file);

// The includes of the files the check read last time, kept between runs of
// the build's check step so that only files whose size or modification time
// changed are read again.
class IncludeCache
{
public:
    // A missing or unreadable cache file, or one written under another
    // `version` (the checking tool's own build), is an empty cache.
    void Load(const std::filesystem::path& path, const std::string& version);
    bool Save(const std::filesystem::path& path) const;
    // The includes of the file at `path`, read again when it changed.
    const std::vector<Include>* Includes(const std::filesystem::path& path, const std::string& key);

private:
    struct Entry
    {
        uintmax_t size = 0;
        long long mtime = 0;
        std::vector<Include> includes;
    };
    std::map<std::string, Entry> m_Entries;
    std::string m_Version;
};

// The lines of a source text with an array new ("new T[n]", "new T*[n]"),
// outside comments and quoted text.
std::vector<int> ScanArrayNews(std::istream& in);

// The classes and plain structs of the sources game code can name, as the
// check reads them (unqualified names): the script classes, and the plain
// ones holding a script pointer (a raw pointer to a script class, a Ref, or
// a member of such a plain type) at any depth.
struct ClassShapes
{
    std::set<std::string> scriptClasses;
    std::set<std::string> holders;
    // Each plain class's data members: the class its type names, and whether through a pointer.
    std::map<std::string, std::vector<std::pair<std::string, bool>>> plainMembers;
    // Reads a source text's classes; Settle finds the holders once all are read.
    void Collect(std::istream& in);
    void Settle();
};

// What only the runtime may do, in a game file's code (outside comments and
// quoted text): Kelto::detail::, reports of changes by hand
// (MarkRangeChanged, MarkBlockChanged), casts to a pointer to a pointer,
// copies into an array's Data(), the standard containers and owners by name,
// a MetaVector of or a plain new of what holds a script pointer, and members
// of a script class that are raw pointers to a script class or plain structs
// holding one. Each with the refusal's text, which names the supported form.
struct RuntimeOnlyUse
{
    int line = 0;
    std::string text;
};
std::vector<RuntimeOnlyUse> ScanRuntimeOnlyUses(std::istream& in, const ClassShapes& shapes);

// What game code (targets owning files under vask/) may use besides other game
// libraries and the C++ standard library.
struct GameRules
{
    // Engine libraries game code may use whole: the script runtime, the
    // script-facing classes, the kits above the script interface and the
    // literals headers (constants alone, one per owning library).
    std::set<std::string> engineLibraries = {"ludra_kelto", "ludra_engine_api", "ludra_tweenkit",
                                             "ludra_camera_shake", "ludra_literals"};
    // Single headers of other engine libraries that game code may include
    // (and whose library it may therefore name).
    std::set<std::string> engineHeaders = {"Runtime/Scripting/ScriptHandleReleases.h"};
    // Engine libraries that game code's tests (TEST_DEPS, *Tests.cpp files)
    // may use to run game code on the engine's own behaviours and frames
    // (the graphics' internal calls for the cameras of the screens they
    // show), and the asset writer, whose prefab helpers describe the content
    // they load; game code itself never does.
    std::set<std::string> testHostLibraries = {"ludra_object_bindings", "ludra_graphics_bindings", "ludra_screen_harness",
                                               "ludra_fake_servers", "ludra_assetwriter"};
    // Outside libraries: a declared dependency or an <...> include whose name
    // starts with one of these (case ignored) is allowed.
    std::vector<std::string> outsideLibraries = {"lua", "lauxlib", "lualib", "rapidjson"};
    // The script runtime: a kit under Platform/ that reaches it through its
    // DEPS sits above the script interface, any other below the engine.
    std::string scriptRuntime = "ludra_kelto";
    // Standard headers whose containers, wrappers and owners can hold a
    // script pointer where the collector does not look; game code (outside
    // its *Tests.cpp files) uses the runtime's collections and traced
    // containers instead, and never an array new.
    std::set<std::string> refusedStandardHeaders = {"vector", "map",      "unordered_map", "set",    "deque",
                                                    "list",   "array",    "tuple",         "optional", "variant",
                                                    "memory", "functional", "any"};
    // Game files written before that rule and not yet moved to the runtime's
    // collections (each a debt, listed in docs/kelto-runtime.md).
    std::set<std::string> standardContainerDebts = {};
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
    int nestedFolders = 0;  // folders of a target inside another target's folder
    int libraries = 0;
    // The libraries on the longest chain of declared DEPS, from the top down:
    // its length is the graph's depth.
    std::vector<std::string> longestChain;
};

// The longest chain of libraries through their declared DEPS, from the top
// down (the first of the longest in the manifest's order); empty when the
// graph has a cycle.
std::vector<std::string> LongestChain(const Manifest& manifest);

// Checks every owned file under `root` against the manifest, that no
// library's folder lies inside the folder of a library that uses it, and
// that no folder under Platform/ holds both a kit below the script runtime
// and one above it (each layer of kits keeps a folder of its own).
Report Check(const Manifest& manifest, const std::filesystem::path& root, const GameRules& rules = GameRules(),
             IncludeCache* cache = nullptr);

// What a library's README.md (in each of its folders) says: its heading
// "# <name>", the first line of its first paragraph (the library's purpose)
// and its "Uses:" and "Public headers:" lines.
struct Readme
{
    bool found = false;
    std::string heading;
    std::string purpose;
    bool hasUses = false;
    std::vector<std::string> uses;
    bool hasPublic = false;
    std::vector<std::string> publics;
    int lines = 0;
};

// A README's length, and its purpose's, which the libraries table shows.
inline constexpr int kReadmeLines = 25;
inline constexpr size_t kPurposeLength = 150;
Readme ReadReadme(std::istream& in);

// Every folder of a target that owns folders has a README.md headed with the
// target's name and at most kReadmeLines long; the one in its first folder
// gives its purpose (a line of at most kPurposeLength characters) and "Uses:"
// and "Public headers:" lines that list exactly its DEPS and, for a library,
// its declared public headers ("none" for an empty list).
std::vector<Problem> CheckReadmes(const Manifest& manifest, const std::filesystem::path& root);

// The table of libraries docs/architecture.md shows: one row per target that
// owns folders, in the manifest's order of declaration, with its folders,
// its README's one-line purpose and the libraries of ours it uses.
std::string LibrariesTable(const Manifest& manifest, const std::filesystem::path& root);

// The layer diagram docs/architecture.md shows, in a code block: every
// library on the row of its layer, top layer first, in the manifest's order
// within a row, a row wrapped at kDiagramColumns. A library's layer is the
// length of its longest chain of declared DEPS (LongestChain): 1 for one
// that uses no library of ours, so each uses only libraries of lower rows.
inline constexpr size_t kDiagramColumns = 120;
std::string LayerDiagram(const Manifest& manifest);

// An arrow between two top folders under a root folder of the tree (each
// folder right under it, and the root itself for a library directly in it):
// a library of `from` names one of `to` in its DEPS. It runs back up when a
// library of `to` lies above that library of `from` (reaches it through
// DEPS): `to` is then both below and above `from`, its own foundation, and
// the folders cannot be drawn as layers.
struct FolderArrow
{
    std::string from;
    std::string to;
    // The DEPS that make the arrow run back up: the user in `from`, the
    // library it names in `to` and one library of `to` above the user.
    struct Use
    {
        std::string user;
        std::string used;
        std::string above;
    };
    std::vector<Use> uses;
};

// The arrows between the top folders under `root` that run back up, by the
// folders' names; `arrows` is set to the number of all arrows between them.
std::vector<FolderArrow> BackUpArrows(const Manifest& manifest, const std::string& root, int& arrows);

// Every library's public headers, a line each: "<library>: <path>, <path>".
std::string PublicHeaders(const Manifest& manifest);

// "file:line: text", or the text alone for a problem of the graph.
std::string Format(const Problem& problem);

bool IsStandardHeader(const std::string& name);
}  // namespace layering
