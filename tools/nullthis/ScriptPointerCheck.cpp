// The second check of the plugin, on game code: a script pointer is kept only
// where the collector and its write barrier see it, whatever the spelling.
// The layering step reads game files for the same faults as text; this sees
// the types the compiler made of them, so two declarators, an attribute, a
// line break, a using-directive, an alias, a header or a one-line struct
// change nothing.
//
// In a file under one of the game folders (the "game=<folder>" arguments),
// it refuses:
// - a member of a script class (or value type) that is a raw pointer to a
//   script object, a plain struct holding one, or a pointer to memory that
//   holds one: only KELTO_MEMBER's references and script value types are
//   stores the barrier sees;
// - any standard container, owner or allocator (the engine's MetaVector is a
//   standard vector) whose elements hold a script pointer, other than the
//   runtime's traced containers, wherever it is named: its memory is not
//   scanned;
// - a standard class that keeps a copy of what it is made from (a function,
//   a thread, an any) made from something holding a script pointer;
// - a new of anything that holds a script pointer (nothrow, placement or
//   through an alias alike);
// - a memcpy or memmove into a script object, a reference or a struct
//   holding one: a store past the barrier.
// Each refusal names the form to use. Code of the runtime's own headers and
// macros (its traced forms among them), engine code and tests are not
// checked. The faults are gathered while the file is compiled and judged at
// its end, when the classes that were only declared where a member named
// them have been defined.
#include <gcc-plugin.h>
#include <plugin-version.h>

#include <tree.h>
#include <cp/cp-tree.h>
#include <diagnostic-core.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "tools/nullthis/ScriptPointerCheck.h"

namespace
{
// ---- Where game code is ------------------------------------------------------

std::vector<std::string> g_GameFolders;  // real paths, each ending in '/'
std::unordered_map<const char*, bool> g_GameFiles;

bool IsGameFile(const char* file)
{
    if (file == nullptr)
        return false;
    auto known = g_GameFiles.find(file);
    if (known != g_GameFiles.end())
        return known->second;
    bool game = false;
    char resolved[PATH_MAX];
    if (realpath(file, resolved) != nullptr)
    {
        const std::string path = resolved;
        for (const std::string& folder : g_GameFolders)
            game = game || path.compare(0, folder.size(), folder) == 0;
    }
    g_GameFiles.emplace(file, game);
    return game;
}

// Whether the code at `location` is written in a game file: where its text
// is spelled, so that what a runtime macro expands to in a game file is the
// runtime's, and what a game file passes to one is the game's.
bool InGameCode(location_t location)
{
    if (location <= BUILTINS_LOCATION)
        return false;
    location = linemap_resolve_location(line_table, location, LRK_SPELLING_LOCATION, nullptr);
    return IsGameFile(LOCATION_FILE(location));
}

// ---- Names -------------------------------------------------------------------

bool NameIs(tree identifier, const char* name)
{
    return identifier != NULL_TREE && TREE_CODE(identifier) == IDENTIFIER_NODE &&
           std::strcmp(IDENTIFIER_POINTER(identifier), name) == 0;
}

// The name of a class, or of the template it is made from.
tree ClassName(tree type)
{
    tree decl = TYPE_MAIN_DECL(type);
    if (CLASS_TYPE_P(type) && CLASSTYPE_TEMPLATE_INFO(type) != NULL_TREE)
        decl = CLASSTYPE_TI_TEMPLATE(type);
    return decl != NULL_TREE ? DECL_NAME(decl) : NULL_TREE;
}

// Whether the class lies in namespace `name` (directly, or in a namespace
// inside it), which lies at the top.
bool InNamespace(tree type, const char* name)
{
    tree decl = TYPE_MAIN_DECL(type);
    if (decl == NULL_TREE)
        return false;
    for (tree space = decl_namespace_context(decl); space != NULL_TREE && space != global_namespace;
         space = CP_DECL_CONTEXT(space))
        if (CP_DECL_CONTEXT(space) == global_namespace && NameIs(DECL_NAME(space), name))
            return true;
    return false;
}

bool InStandardLibrary(tree type)
{
    return InNamespace(type, "std") || InNamespace(type, "__gnu_cxx");
}

bool IsRuntimeTemplate(tree type, const char* name)
{
    return CLASS_TYPE_P(type) && CLASSTYPE_TEMPLATE_INFO(type) != NULL_TREE && NameIs(ClassName(type), name) &&
           InNamespace(type, "Kelto");
}

// ---- What a type holds -------------------------------------------------------

bool DeclaresMember(tree type, const char* name)
{
    for (tree member = TYPE_FIELDS(type); member != NULL_TREE; member = DECL_CHAIN(member))
        if (DECL_NAME(member) != NULL_TREE && NameIs(DECL_NAME(member), name))
            return true;
    return false;
}

bool IsSystemObject(tree type)
{
    tree decl = TYPE_MAIN_DECL(type);
    if (decl == NULL_TREE || !NameIs(DECL_NAME(decl), "Object"))
        return false;
    tree space = CP_DECL_CONTEXT(decl);
    return TREE_CODE(space) == NAMESPACE_DECL && NameIs(DECL_NAME(space), "System") &&
           CP_DECL_CONTEXT(space) == global_namespace;
}

// Whether the class or one of its bases, at any depth, passes `test`.
template <class Test>
bool InHierarchy(tree type, Test test, int depth = 0)
{
    if (type == NULL_TREE || !RECORD_OR_UNION_TYPE_P(type) || depth > 64)
        return false;
    if (test(type))
        return true;
    tree binfo = TYPE_BINFO(type);
    tree base = NULL_TREE;
    for (unsigned i = 0; binfo != NULL_TREE && BINFO_BASE_ITERATE(binfo, i, base); ++i)
        if (InHierarchy(BINFO_TYPE(base), test, depth + 1))
            return true;
    return false;
}

bool DerivesFromSystemObject(tree type)
{
    return InHierarchy(type, IsSystemObject);
}

// An object the collector owns (a class or an interface), as opposed to a
// script value type, whose values live inside such objects.
bool IsScriptObject(tree type)
{
    type = TYPE_MAIN_VARIANT(type);
    return IsScriptClass(type) && (DerivesFromSystemObject(type) || DeclaresMember(type, "kKeltoInterface"));
}

bool IsAllocator(tree type)
{
    tree name = ClassName(type);
    if (name == NULL_TREE || TREE_CODE(name) != IDENTIFIER_NODE)
        return false;
    const char* text = IDENTIFIER_POINTER(name);
    const size_t length = std::strlen(text);
    return (length >= 9 && std::strcmp(text + length - 9, "allocator") == 0) ||
           (length >= 6 && std::strcmp(text + length - 6, "_alloc") == 0);
}

bool IsTracedAllocator(tree type)
{
    return IsRuntimeTemplate(type, "TracedAllocator");
}

// The type arguments of a class template's instance (none for other classes).
std::vector<tree> TypeArguments(tree type)
{
    std::vector<tree> arguments;
    if (!CLASS_TYPE_P(type) || CLASSTYPE_TEMPLATE_INFO(type) == NULL_TREE)
        return arguments;
    tree all = INNERMOST_TEMPLATE_ARGS(CLASSTYPE_TI_ARGS(type));
    for (int i = 0; all != NULL_TREE && i < TREE_VEC_LENGTH(all); ++i)
    {
        tree argument = TREE_VEC_ELT(all, i);
        if (argument == NULL_TREE)
            continue;
        if (TREE_CODE(argument) == TYPE_ARGUMENT_PACK)
        {
            tree pack = ARGUMENT_PACK_ARGS(argument);
            for (int j = 0; j < TREE_VEC_LENGTH(pack); ++j)
                if (TYPE_P(TREE_VEC_ELT(pack, j)))
                    arguments.push_back(TREE_VEC_ELT(pack, j));
        }
        else if (TYPE_P(argument))
            arguments.push_back(argument);
    }
    return arguments;
}

// Where a script pointer may be kept whatever memory holds it: a handle, or
// a standard container over the runtime's traced allocator.
bool IsTracedForm(tree type)
{
    if (IsRuntimeTemplate(type, "Handle") || IsTracedAllocator(type))
        return true;
    if (!InStandardLibrary(type))
        return false;
    for (tree argument : TypeArguments(type))
        if (RECORD_OR_UNION_TYPE_P(argument) && IsTracedAllocator(TYPE_MAIN_VARIANT(argument)))
            return true;
    return false;
}

bool Holds(tree type, int depth = 0);

// Memory reached through a pointer of this type holds a script pointer (the
// pointer is one, to an object, or points at memory holding one).
bool PointsAtScriptPointer(tree pointer, int depth)
{
    tree target = TYPE_MAIN_VARIANT(TREE_TYPE(pointer));
    if (RECORD_OR_UNION_TYPE_P(target) && IsScriptObject(target))
        return true;
    return Holds(target, depth + 1);
}

bool KeepsUnscanned(tree type, int depth = 0);

std::unordered_map<tree, bool> g_Holds;

tree StripArrays(tree type)
{
    while (type != NULL_TREE && TREE_CODE(type) == ARRAY_TYPE)
        type = TREE_TYPE(type);
    return type;
}

// Whether a value of this type holds a script pointer: one to an object, a
// reference, or a struct, array or container of them, at any depth.
bool Holds(tree type, int depth)
{
    if (type == NULL_TREE || depth > 32)
        return false;
    type = TYPE_MAIN_VARIANT(type);
    switch (TREE_CODE(type))
    {
    case POINTER_TYPE:
    case REFERENCE_TYPE:
        return PointsAtScriptPointer(type, depth);
    case ARRAY_TYPE:
        return Holds(TREE_TYPE(type), depth + 1);
    case RECORD_TYPE:
    case UNION_TYPE:
        break;
    default:
        return false;
    }
    if (!CLASS_TYPE_P(type) || TYPE_PTRMEMFUNC_P(type))
        return false;
    if (IsRuntimeTemplate(type, "Ref"))
        return true;
    if (IsTracedForm(type) || IsScriptObject(type))
        return false;
    auto known = g_Holds.find(type);
    if (known != g_Holds.end())
        return known->second;
    g_Holds[type] = false;  // while it is looked into
    bool holds = InStandardLibrary(type) && KeepsUnscanned(type, depth + 1);
    for (tree field = TYPE_FIELDS(type); !holds && field != NULL_TREE; field = DECL_CHAIN(field))
        holds = TREE_CODE(field) == FIELD_DECL && Holds(TREE_TYPE(field), depth + 1);
    g_Holds[type] = holds;
    return holds;
}

// Strips pointers, references and arrays down to a class, or null.
tree ClassBeneath(tree type)
{
    for (int i = 0; type != NULL_TREE && i < 16; ++i)
    {
        if (TREE_CODE(type) == POINTER_TYPE || TREE_CODE(type) == REFERENCE_TYPE || TREE_CODE(type) == ARRAY_TYPE)
            type = TREE_TYPE(type);
        else
            return CLASS_TYPE_P(type) && !TYPE_PTRMEMFUNC_P(type) ? TYPE_MAIN_VARIANT(type) : NULL_TREE;
    }
    return NULL_TREE;
}

std::unordered_map<tree, bool> g_Unscanned;

// Whether a class keeps a script pointer in memory the collector does not
// scan: a standard container or allocator over what holds one, a standard
// owner of it, or a class one of whose type arguments is such a class. (A
// pair, a tuple or an optional holds its values in place: wherever it is,
// so are they.)
bool KeepsUnscanned(tree type, int depth)
{
    if (depth > 32 || !CLASS_TYPE_P(type) || CLASSTYPE_TEMPLATE_INFO(type) == NULL_TREE || IsTracedForm(type))
        return false;
    auto known = g_Unscanned.find(type);
    if (known != g_Unscanned.end())
        return known->second;
    g_Unscanned[type] = false;
    bool fault = false;
    const std::vector<tree> arguments = TypeArguments(type);
    if (InStandardLibrary(type))
    {
        tree name = ClassName(type);
        const bool owner = NameIs(name, "unique_ptr") || NameIs(name, "shared_ptr") || NameIs(name, "weak_ptr") ||
                           NameIs(name, "__shared_ptr") || NameIs(name, "__weak_ptr") || NameIs(name, "auto_ptr");
        bool allocated = IsAllocator(type);
        for (tree argument : arguments)
            allocated = allocated || (RECORD_OR_UNION_TYPE_P(argument) && IsAllocator(TYPE_MAIN_VARIANT(argument)));
        if ((owner || allocated) && !arguments.empty())
            for (tree argument : arguments)
                if (!(RECORD_OR_UNION_TYPE_P(argument) && IsAllocator(TYPE_MAIN_VARIANT(argument))) &&
                    Holds(argument, depth + 1))
                    fault = true;
    }
    for (size_t i = 0; !fault && i < arguments.size(); ++i)
        if (tree inner = ClassBeneath(arguments[i]))
            if (KeepsUnscanned(inner, depth + 1))
                fault = true;
    g_Unscanned[type] = fault;
    return fault;
}

// ---- What was seen ------------------------------------------------------------

enum class Seen
{
    Type,     // a class game code names (a standard container of script pointers?)
    New,      // a new of the type
    Copy,     // a byte copy into a value of the type
    Erasure,  // a standard class (the type) made from a value of `other`'s type
};

struct Sighting
{
    Seen kind;
    tree type;
    tree other;
    location_t where;
};

std::vector<Sighting> g_Sightings;
// Each type is judged once, where it was first seen with a place of its own
// (a declaration or an expression) rather than only its function's.
std::map<tree, std::pair<size_t, bool>> g_TypesSeen;
std::set<std::tuple<int, location_t, tree>> g_PlacesSeen;  // the other sightings
std::vector<tree> g_Classes;  // the game's classes, by their first sighting
std::set<tree> g_ClassesSeen;

void See(const Sighting& s)
{
    if (g_PlacesSeen.insert({static_cast<int>(s.kind), s.where, s.other}).second)
        g_Sightings.push_back(s);
}

void NoteClass(tree type)
{
    type = TYPE_MAIN_VARIANT(type);
    if (g_ClassesSeen.insert(type).second)
        g_Classes.push_back(type);
}

void NoteType(tree type, location_t where, bool placed)
{
    tree core = ClassBeneath(type);
    if (core == NULL_TREE)
        return;
    // A class template's instance from a game file has game members.
    if (CLASSTYPE_TEMPLATE_INFO(core) != NULL_TREE && CLASSTYPE_TEMPLATE_INSTANTIATION(core) &&
        InGameCode(DECL_SOURCE_LOCATION(CLASSTYPE_TI_TEMPLATE(core))))
        NoteClass(core);
    if (!CLASSTYPE_TEMPLATE_INFO(core))
        return;
    auto seen = g_TypesSeen.find(core);
    if (seen == g_TypesSeen.end())
    {
        g_TypesSeen[core] = {g_Sightings.size(), placed};
        g_Sightings.push_back({Seen::Type, core, NULL_TREE, where});
    }
    else if (placed && !seen->second.second)
    {
        g_Sightings[seen->second.first].where = where;
        seen->second.second = true;
    }
}

// ---- Function bodies --------------------------------------------------------

tree CalledFunction(tree call)
{
    tree function = TREE_CODE(call) == AGGR_INIT_EXPR ? AGGR_INIT_EXPR_FN(call) : CALL_EXPR_FN(call);
    if (function != NULL_TREE && TREE_CODE(function) == ADDR_EXPR)
        function = TREE_OPERAND(function, 0);
    return function != NULL_TREE && TREE_CODE(function) == FUNCTION_DECL ? function : NULL_TREE;
}

// The global operator new (any of its forms), or one that a game class
// declares: a class of the runtime that declares its own (a coroutine's
// promise, whose frames are collected blocks) says where its memory is.
bool IsPlainNew(tree function)
{
    return function != NULL_TREE && DECL_OVERLOADED_OPERATOR_P(function) &&
           (DECL_OVERLOADED_OPERATOR_IS(function, NEW_EXPR) || DECL_OVERLOADED_OPERATOR_IS(function, VEC_NEW_EXPR)) &&
           (DECL_NAMESPACE_SCOPE_P(function) || InGameCode(DECL_SOURCE_LOCATION(function)));
}

bool IsByteCopy(tree function)
{
    if (function == NULL_TREE)
        return false;
    if (fndecl_built_in_p(function, BUILT_IN_MEMCPY) || fndecl_built_in_p(function, BUILT_IN_MEMMOVE) ||
        fndecl_built_in_p(function, BUILT_IN_MEMPCPY) || fndecl_built_in_p(function, BUILT_IN_MEMCPY_CHK) ||
        fndecl_built_in_p(function, BUILT_IN_MEMMOVE_CHK) || fndecl_built_in_p(function, BUILT_IN_MEMPCPY_CHK))
        return true;
    tree name = DECL_NAME(function);
    return DECL_NAMESPACE_SCOPE_P(function) &&
           (NameIs(name, "memcpy") || NameIs(name, "memmove") || NameIs(name, "mempcpy"));
}

struct Walk
{
    location_t where;                     // the function's, for code without a place of its own
    std::map<tree, location_t> newSlots;  // temporaries holding what a new returned
};

location_t PlaceOf(tree node, const Walk& walk)
{
    return EXPR_P(node) && EXPR_HAS_LOCATION(node) ? EXPR_LOCATION(node) : walk.where;
}

// The type a pointer had before it became a void* (or a char*) for a call.
tree PointerBeforeConversion(tree argument)
{
    tree best = TREE_TYPE(argument);
    for (int i = 0; argument != NULL_TREE && i < 16; ++i)
    {
        if (POINTER_TYPE_P(TREE_TYPE(argument)) && !VOID_TYPE_P(TREE_TYPE(TREE_TYPE(argument))))
            best = TREE_TYPE(argument);
        if (!CONVERT_EXPR_P(argument) && TREE_CODE(argument) != NON_LVALUE_EXPR &&
            TREE_CODE(argument) != VIEW_CONVERT_EXPR)
            break;
        argument = TREE_OPERAND(argument, 0);
    }
    return best;
}

tree FindNews(tree* node, int* walkSubtrees, void* data)
{
    Walk& walk = *static_cast<Walk*>(data);
    if (TYPE_P(*node))
    {
        *walkSubtrees = 0;
        return NULL_TREE;
    }
    if (TREE_CODE(*node) == TARGET_EXPR && TARGET_EXPR_INITIAL(*node) != NULL_TREE &&
        TREE_CODE(TARGET_EXPR_INITIAL(*node)) == CALL_EXPR &&
        IsPlainNew(CalledFunction(TARGET_EXPR_INITIAL(*node))))
        walk.newSlots[TARGET_EXPR_SLOT(*node)] = PlaceOf(TARGET_EXPR_INITIAL(*node), walk);
    return NULL_TREE;
}

// What a new returned, seen as it is converted to the type made: the call
// itself, or the temporary holding its result (plus an array's cookie).
bool FromNew(tree operand, const Walk& walk, location_t& where)
{
    for (int i = 0; operand != NULL_TREE && i < 8; ++i)
    {
        if (TREE_CODE(operand) == CALL_EXPR && IsPlainNew(CalledFunction(operand)))
        {
            where = PlaceOf(operand, walk);
            return true;
        }
        auto slot = walk.newSlots.find(operand);
        if (slot != walk.newSlots.end())
        {
            where = slot->second;
            return true;
        }
        if (TREE_CODE(operand) == POINTER_PLUS_EXPR || CONVERT_EXPR_P(operand) || TREE_CODE(operand) == SAVE_EXPR)
            operand = TREE_OPERAND(operand, 0);
        else
            return false;
    }
    return false;
}

void NoteCall(tree call, const Walk& walk)
{
    tree function = CalledFunction(call);
    if (function == NULL_TREE)
        return;
    const bool aggregate = TREE_CODE(call) == AGGR_INIT_EXPR;
    const int count = aggregate ? aggr_init_expr_nargs(call) : call_expr_nargs(call);
    if (IsByteCopy(function) && count > 0 && !aggregate)
    {
        tree target = PointerBeforeConversion(CALL_EXPR_ARG(call, 0));
        if (target != NULL_TREE && POINTER_TYPE_P(target))
            See({Seen::Copy, StripArrays(TREE_TYPE(target)), NULL_TREE, PlaceOf(call, walk)});
        return;
    }
    // A standard class made (or assigned) from a value it keeps a copy of.
    tree owner = DECL_CONTEXT(function);
    if (owner == NULL_TREE || !CLASS_TYPE_P(owner) || !InStandardLibrary(owner) ||
        !(DECL_CONSTRUCTOR_P(function) || DECL_ASSIGNMENT_OPERATOR_P(function)))
        return;
    for (int i = 1; i < count; ++i)
    {
        tree argument = aggregate ? AGGR_INIT_EXPR_ARG(call, i) : CALL_EXPR_ARG(call, i);
        tree type = TREE_TYPE(argument);
        if (type != NULL_TREE && TREE_CODE(type) == REFERENCE_TYPE)
            type = TREE_TYPE(type);
        if (type != NULL_TREE)
            See({Seen::Erasure, TYPE_MAIN_VARIANT(owner), StripArrays(type), PlaceOf(call, walk)});
    }
}

tree Visit(tree* node, int* walkSubtrees, void* data)
{
    Walk& walk = *static_cast<Walk*>(data);
    tree t = *node;
    if (TYPE_P(t))
    {
        *walkSubtrees = 0;
        return NULL_TREE;
    }
    if (EXPR_P(t) && EXPR_HAS_LOCATION(t) && !InGameCode(EXPR_LOCATION(t)))
        return NULL_TREE;  // a runtime macro's code (its operands are walked on their own)
    // What the code makes and names: its expressions, and the variables it
    // declares (members are judged with their classes).
    if (EXPR_P(t) && TREE_TYPE(t) != NULL_TREE)
        NoteType(TREE_TYPE(t), PlaceOf(t, walk), EXPR_HAS_LOCATION(t));
    else if ((VAR_P(t) || TREE_CODE(t) == PARM_DECL) && InGameCode(DECL_SOURCE_LOCATION(t)))
        NoteType(TREE_TYPE(t), DECL_SOURCE_LOCATION(t), true);
    location_t where = UNKNOWN_LOCATION;
    if ((CONVERT_EXPR_P(t) || TREE_CODE(t) == VIEW_CONVERT_EXPR) && POINTER_TYPE_P(TREE_TYPE(t)) &&
        !VOID_TYPE_P(TREE_TYPE(TREE_TYPE(t))) && FromNew(TREE_OPERAND(t, 0), walk, where))
        See({Seen::New, StripArrays(TREE_TYPE(TREE_TYPE(t))), NULL_TREE, where});
    if (TREE_CODE(t) == CALL_EXPR || TREE_CODE(t) == AGGR_INIT_EXPR)
        NoteCall(t, walk);
    return NULL_TREE;
}

void OnFunction(void* eventData, void*)
{
    tree function = static_cast<tree>(eventData);
    if (function == NULL_TREE || TREE_CODE(function) != FUNCTION_DECL || DECL_SAVED_TREE(function) == NULL_TREE ||
        !InGameCode(DECL_SOURCE_LOCATION(function)))
        return;
    Walk walk{DECL_SOURCE_LOCATION(function), {}};
    walk_tree_without_duplicates(&DECL_SAVED_TREE(function), FindNews, &walk);
    walk_tree_without_duplicates(&DECL_SAVED_TREE(function), Visit, &walk);
}

void OnType(void* eventData, void*)
{
    tree type = static_cast<tree>(eventData);
    if (type == NULL_TREE || !RECORD_OR_UNION_TYPE_P(type) || TYPE_MAIN_DECL(type) == NULL_TREE ||
        processing_template_decl || dependent_type_p(type) || (CLASS_TYPE_P(type) && LAMBDA_TYPE_P(type)) ||
        !InGameCode(DECL_SOURCE_LOCATION(TYPE_MAIN_DECL(type))))
        return;
    NoteClass(type);
}

void OnVariable(void* eventData, void*)
{
    tree decl = static_cast<tree>(eventData);
    if (decl != NULL_TREE && TREE_CODE(decl) == VAR_DECL && !processing_template_decl &&
        InGameCode(DECL_SOURCE_LOCATION(decl)))
        NoteType(TREE_TYPE(decl), DECL_SOURCE_LOCATION(decl), true);
}

// ---- The judgement, at the end ----------------------------------------------

const char* const kCollections = "game code keeps script objects in the runtime's collections (List, Dictionary) and "
                                 "arrays, native memory through Kelto::TracedVector, Kelto::TracedMap or Kelto::Handle";

std::string MemberName(tree field)
{
    return DECL_NAME(field) != NULL_TREE ? IDENTIFIER_POINTER(DECL_NAME(field)) : "(unnamed)";
}

void JudgeMember(tree owner, tree field, bool script)
{
    tree type = TREE_TYPE(field);
    const location_t where = DECL_SOURCE_LOCATION(field);
    const std::string name = MemberName(field);
    if (tree core = ClassBeneath(type))
        if (KeepsUnscanned(core))
        {
            error_at(where, "the member %qs of %qT is a %qT, which keeps script pointers in memory the collector "
                            "does not scan; %s", name.c_str(), owner, type, kCollections);
            return;
        }
    if (!script || TREE_CODE(field) != FIELD_DECL)
        return;
    tree value = type;
    while (TREE_CODE(value) == ARRAY_TYPE)
        value = TREE_TYPE(value);
    if (POINTER_TYPE_P(value))
    {
        tree target = TYPE_MAIN_VARIANT(TREE_TYPE(value));
        if (RECORD_OR_UNION_TYPE_P(target) && IsScriptObject(target))
        {
            const std::string use = "declare it with KELTO_MEMBER(" + std::string(type_as_string(value, 0)) + ", " +
                                    name + ")";
            error_at(where, "the member %qs of the script class %qT is a raw pointer %qT, whose stores the write "
                            "barrier never sees; %s",
                     name.c_str(), owner, type, use.c_str());
        }
        else if (Holds(target))
        {
            const std::string use = std::string(kCollections) + ", and the member is declared with KELTO_MEMBER";
            error_at(where, "the member %qs of the script class %qT points at %qT, memory holding script pointers "
                            "that the collector does not scan; %s",
                     name.c_str(), owner, target, use.c_str());
        }
        return;
    }
    value = TYPE_MAIN_VARIANT(value);
    if (RECORD_OR_UNION_TYPE_P(value) && !IsRuntimeTemplate(value, "Ref") && !IsScriptClass(value) && Holds(value))
    {
        const std::string use = "declare the member with KELTO_MEMBER and " + std::string(type_as_string(value, 0)) +
                                " as a script value type (KELTO_SCRIPT_VALUE, its references KELTO_MEMBERs)";
        error_at(where, "the member %qs of the script class %qT is a %qT, which holds a script pointer the write "
                        "barrier never sees; %s",
                 name.c_str(), owner, value, use.c_str());
    }
}

void JudgeClass(tree type)
{
    if (!COMPLETE_TYPE_P(type))
        return;
    const bool script = IsScriptClass(type);
    for (tree field = TYPE_FIELDS(type); field != NULL_TREE; field = DECL_CHAIN(field))
    {
        if (TREE_CODE(field) == FIELD_DECL)
        {
            if (DECL_ARTIFICIAL(field) && !DECL_FIELD_IS_BASE(field))
                continue;
            if (DECL_FIELD_IS_BASE(field) && IsScriptClass(TREE_TYPE(field)))
                continue;
            JudgeMember(type, field, script);
        }
        else if (TREE_CODE(field) == VAR_DECL)
            JudgeMember(type, field, false);
    }
}

void Judge(const Sighting& s)
{
    switch (s.kind)
    {
    case Seen::Type:
        if (KeepsUnscanned(s.type))
            error_at(s.where, "%qT keeps script pointers in memory the collector does not scan; %s", s.type,
                     kCollections);
        break;
    case Seen::New:
        if (Holds(s.type))
        {
            const std::string use = "script objects are made with Kelto::New, and " + std::string(kCollections);
            error_at(s.where, "a plain new of %qT, which holds a script pointer, puts it in memory the collector "
                              "does not scan; %s",
                     s.type, use.c_str());
        }
        break;
    case Seen::Copy:
    {
        tree target = TYPE_MAIN_VARIANT(s.type);
        if ((RECORD_OR_UNION_TYPE_P(target) && IsScriptObject(target)) || Holds(target))
            error_at(s.where, "copies bytes into %qT, past the write barrier; %s", target,
                     "store references through Kelto::Ref (a KELTO_MEMBER field, an array's Elements()) or with "
                     "Kelto::Refill, Kelto::RefillElements or Kelto::CopyElements");
        break;
    }
    case Seen::Erasure:
        if (!IsTracedForm(s.type) && !Holds(s.type) && !KeepsUnscanned(s.type) && Holds(s.other))
            error_at(s.where, "%qT keeps a copy of %qT, which holds a script pointer, in memory the collector does "
                              "not scan; %s",
                     s.type, s.other, kCollections);
        break;
    }
}

void OnFinish(void*, void*)
{
    // Classes first: a struct refused as a member is named where it is used.
    for (size_t i = 0; i < g_Classes.size(); ++i)
        JudgeClass(g_Classes[i]);
    for (const Sighting& s : g_Sightings)
        Judge(s);
}
}  // namespace

bool IsScriptClass(tree type)
{
    return InHierarchy(type, [](tree t) { return DeclaresMember(t, "KeltoSelf"); });
}

bool RegisterScriptPointerCheck(const char* plugin, const std::vector<std::string>& gameFolders)
{
    for (const std::string& folder : gameFolders)
    {
        char resolved[PATH_MAX];
        if (realpath(folder.c_str(), resolved) == nullptr)
        {
            error("the game folder %qs of the script pointer check does not exist", folder.c_str());
            return false;
        }
        g_GameFolders.push_back(std::string(resolved) + "/");
    }
    if (g_GameFolders.empty())
        return true;
    register_callback(plugin, PLUGIN_FINISH_TYPE, OnType, nullptr);
    register_callback(plugin, PLUGIN_FINISH_DECL, OnVariable, nullptr);
    register_callback(plugin, PLUGIN_PRE_GENERICIZE, OnFunction, nullptr);
    register_callback(plugin, PLUGIN_FINISH, OnFinish, nullptr);
    return true;
}
