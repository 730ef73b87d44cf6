// Script stack traces: native return addresses mapped to registered script
// methods through the symbol table, files and lines from the line tables.
//
// A frame is a script frame when the function its address lies in is a
// registered method's own code (its entry address), the method's invoker, or,
// for virtual members (which have no entry address of their own), a function
// whose mangled name is the method's declaring class and name. Everything
// else (the engine, the runtime, the C++ library) is left out.
#include "Runtime/Kelto/Runtime/KeltoStackTraceInternal.h"

#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>

#include "Runtime/Threads/Mutex.h"

namespace Kelto
{
namespace
{
struct MethodIndex
{
    Mutex lock;
    MetaVector<const ScriptMethod*> pending;  // noted, not yet in the maps
    template <class K, class V>
    using Map = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, stl_allocator<std::pair<const K, V>, kMemKelto, 8>>;
    Map<uintptr_t, const ScriptMethod*> byEntry;
    Map<uintptr_t, const ScriptMethod*> byInvoker;
    Map<std::string, const ScriptMethod*> byMangledName;
    // What each return address resolved to (method null: not a script
    // frame): the same call sites come back on every trace, and the debug
    // information is slow to search (a symbol lookup reads the whole table).
    // A method added later drops only the addresses it may stand for.
    struct Resolved
    {
        // What the method lookups were asked: the function's entry and the
        // nested names of it and of the calls inlined at the address.
        uintptr_t start = 0;
        MetaVector<std::string> names;
        // The function's own method (null: not a script method), and
        // whether the address lies in its invoker.
        const ScriptMethod* method = nullptr;
        bool viaInvoker = false;
        // The script frames the address stands for, innermost first: the
        // methods inlined at it, then the function's own.
        MetaVector<ScriptStackFrame> frames;
        // The function as a native frame (its name, and the place in it
        // outside the runtime's headers), for a trace without script
        // frames; whether it is the runtime's own code or the game's.
        ScriptStackFrame native;
        bool runtimeCode = false;
        bool gameCode = false;
    };
    Map<uintptr_t, Resolved> byAddress;
    Dwfl* dwfl = nullptr;
    bool dwflFailed = false;
    // The program's sized symbols sorted by address, with the highest end
    // of any symbol up to each (symbols may nest), and the addresses of its
    // unsized global ones: elfutils' lookup reads the whole symbol table on
    // every call, which took about a seventh of a script-heavy test's
    // processor time. The libraries' few symbols are left to it.
    struct Symbol
    {
        uintptr_t start = 0;
        uintptr_t end = 0;
        uintptr_t endsUpTo = 0;
        uint32_t order = 0;
        int binding = 0;
        bool function = false;
        const char* name = nullptr;
    };
    Dwfl_Module* program = nullptr;
    bool programIndexed = false;
    MetaVector<Symbol> programSymbols;
    MetaVector<uintptr_t> programLabels;
};

MethodIndex& GetMethodIndex()
{
    // Never destroyed: traces may be taken while static objects are torn down.
    static MethodIndex* index = new MethodIndex();
    return *index;
}

// "N11LudraEngine5DebugE" -> "11LudraEngine5Debug"; "5Debug" stays.
std::string NestedClassName(const char* typeName)
{
    std::string name = typeName;
    if (name.size() >= 2 && name.front() == 'N' && name.back() == 'E')
        return name.substr(1, name.size() - 2);
    return name;
}

// The nested name of a mangled member function without its final 'E':
// "_ZNK11LudraEngine5Debug3LogEv" -> "11LudraEngine5Debug3Log". Empty for
// anything else (free functions, special names).
std::string MangledMemberName(const char* symbol)
{
    if (std::strncmp(symbol, "_ZN", 3) != 0)
        return {};
    const char* p = symbol + 3;
    while (*p == 'r' || *p == 'V' || *p == 'K' || *p == 'R' || *p == 'O')
        ++p;
    const char* start = p;
    int templateDepth = 0;
    while (*p != '\0')
    {
        if (*p == 'I')
            ++templateDepth, ++p;
        else if (*p == 'E')
        {
            if (templateDepth == 0)
                return std::string(start, p);
            --templateDepth, ++p;
        }
        else if (*p >= '0' && *p <= '9')
        {
            size_t length = 0;
            while (*p >= '0' && *p <= '9')
                length = length * 10 + static_cast<size_t>(*p++ - '0');
            if (std::strlen(p) < length)
                return {};
            p += length;
        }
        else
            ++p;  // substitutions and builtin types inside template arguments
    }
    return {};
}

// Drops the resolved addresses whose lookups the pending methods answer:
// their functions' entries or invokers, or their nested names.
void ForgetAddressesOfPending(MethodIndex& index)
{
    MetaVector<uintptr_t> starts;
    MetaVector<std::string> names;
    for (const ScriptMethod* m : index.pending)
    {
        if (m->nativeEntry != nullptr)
            starts.push_back(reinterpret_cast<uintptr_t>(m->nativeEntry));
        if (m->invoker)
            starts.push_back(reinterpret_cast<uintptr_t>(m->invoker.call));
        if (m->nativeClassName != nullptr)
            names.push_back(NestedClassName(m->nativeClassName) + std::to_string(m->name.size()) + m->name.c_str());
    }
    std::sort(starts.begin(), starts.end());
    std::sort(names.begin(), names.end());
    for (auto it = index.byAddress.begin(); it != index.byAddress.end();)
    {
        const MethodIndex::Resolved& r = it->second;
        bool stale = std::binary_search(starts.begin(), starts.end(), r.start);
        for (size_t i = 0; i < r.names.size() && !stale; ++i)
            stale = std::binary_search(names.begin(), names.end(), r.names[i]);
        it = stale ? index.byAddress.erase(it) : std::next(it);
    }
}

void IndexPending(MethodIndex& index)
{
    if (!index.pending.empty() && !index.byAddress.empty())
        ForgetAddressesOfPending(index);
    for (const ScriptMethod* m : index.pending)
    {
        if (m->nativeEntry != nullptr)
            index.byEntry.emplace(reinterpret_cast<uintptr_t>(m->nativeEntry), m);
        // An invoker shared by every method of its signature (one that is
        // handed the method's function) names none of them.
        if (m->invoker && m->invoker.function == nullptr)
            index.byInvoker.emplace(reinterpret_cast<uintptr_t>(m->invoker.call), m);
        if (m->nativeClassName != nullptr)
        {
            std::string key = NestedClassName(m->nativeClassName);
            key += std::to_string(m->name.size());
            key += m->name.c_str();
            index.byMangledName.emplace(std::move(key), m);
        }
    }
    index.pending.clear();
}

Dwfl* GetDwfl(MethodIndex& index)
{
    if (index.dwfl != nullptr || index.dwflFailed)
        return index.dwfl;
    static char* debuginfoPath = nullptr;
    static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                             &debuginfoPath};
    Dwfl* dwfl = dwfl_begin(&callbacks);
    if (dwfl == nullptr || dwfl_linux_proc_report(dwfl, getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0)
    {
        if (dwfl != nullptr)
            dwfl_end(dwfl);
        index.dwflFailed = true;
        return nullptr;
    }
    index.dwfl = dwfl;
    return dwfl;
}

// elfutils' ranking of a symbol's binding: global over weak over local.
int BindingRank(const GElf_Sym& symbol)
{
    switch (GELF_ST_BIND(symbol.st_info))
    {
        case STB_GLOBAL: return 3;
        case STB_WEAK: return 2;
        case STB_LOCAL: return 1;
        default: return 0;
    }
}

void IndexProgramSymbols(MethodIndex& index, Dwfl_Module* program)
{
    index.programIndexed = true;
    index.program = program;
    const int count = dwfl_module_getsymtab(program);
    for (int i = 1; i < count; ++i)
    {
        GElf_Sym symbol;
        GElf_Addr address = 0;
        const char* name = dwfl_module_getsym_info(program, i, &symbol, &address, nullptr, nullptr, nullptr);
        if (name == nullptr || name[0] == '\0' || symbol.st_shndx == SHN_UNDEF || symbol.st_shndx == SHN_COMMON)
            continue;
        if (symbol.st_size == 0)
        {
            if (GELF_ST_BIND(symbol.st_info) != STB_LOCAL)
                index.programLabels.push_back(static_cast<uintptr_t>(address));
            continue;
        }
        MethodIndex::Symbol entry;
        entry.start = static_cast<uintptr_t>(address);
        entry.end = entry.start + static_cast<uintptr_t>(symbol.st_size);
        entry.order = static_cast<uint32_t>(i);
        entry.binding = BindingRank(symbol);
        entry.function = GELF_ST_TYPE(symbol.st_info) == STT_FUNC;
        entry.name = name;
        index.programSymbols.push_back(entry);
    }
    std::sort(index.programSymbols.begin(), index.programSymbols.end(),
              [](const MethodIndex::Symbol& a, const MethodIndex::Symbol& b) {
                  return a.start != b.start ? a.start < b.start : a.order < b.order;
              });
    uintptr_t endsUpTo = 0;
    for (MethodIndex::Symbol& entry : index.programSymbols)
        entry.endsUpTo = endsUpTo = std::max(endsUpTo, entry.end);
    std::sort(index.programLabels.begin(), index.programLabels.end());
}

// The function of the program an address lies in, named as elfutils'
// lookup names it, or null where the sorted table alone cannot say: no sized
// symbol holds the address, or two that do differ in range or one is not a
// function (then elfutils weighs nearness, binding and kind), or only
// local ones do and a global label stands exactly there. Of symbols sharing
// the range elfutils takes the global ones if any, then the best binding,
// then the first in its table.
const char* ProgramFunctionAt(const MethodIndex& index, uintptr_t address, uintptr_t& start)
{
    const MetaVector<MethodIndex::Symbol>& symbols = index.programSymbols;
    auto after = std::upper_bound(symbols.begin(), symbols.end(), address,
                                  [](uintptr_t a, const MethodIndex::Symbol& s) { return a < s.start; });
    const MethodIndex::Symbol* best = nullptr;
    bool sharedRange = true, global = false;
    for (auto it = after; it != symbols.begin();)
    {
        --it;
        if (it->endsUpTo <= address)
            break;
        if (it->end <= address)
            continue;
        if (!it->function || (best != nullptr && (best->start != it->start || best->end != it->end)))
            sharedRange = false;
        const bool itGlobal = it->binding != 1;
        if (best == nullptr || (itGlobal && !global) ||
            (itGlobal == global && (it->binding > best->binding || (it->binding == best->binding && it->order < best->order))))
            best = &*it, global = itGlobal;
    }
    if (best == nullptr || !sharedRange)
        return nullptr;
    if (!global && std::binary_search(index.programLabels.begin(), index.programLabels.end(), address))
        return nullptr;
    start = best->start;
    return best->name;
}

// The function an address lies in and its entry: from the program's sorted
// symbols where they decide, else from elfutils' lookup.
const char* FunctionAt(MethodIndex& index, Dwfl_Module* module, Dwarf_Addr address, uintptr_t& start, bool sorted)
{
    if (sorted && !index.programIndexed)
    {
        // The program is the module of this very function.
        Dwfl_Module* program =
            dwfl_addrmodule(index.dwfl, static_cast<Dwarf_Addr>(reinterpret_cast<uintptr_t>(&ProgramFunctionAt)));
        if (program != nullptr)
            IndexProgramSymbols(index, program);
        else
            index.programIndexed = true;
    }
    if (sorted && module == index.program)
        if (const char* name = ProgramFunctionAt(index, static_cast<uintptr_t>(address), start))
            return name;
    GElf_Off offset = 0;
    GElf_Sym symbol;
    const char* name = dwfl_module_addrinfo(module, address, &offset, &symbol, nullptr, nullptr, nullptr);
    start = static_cast<uintptr_t>(address - offset);
    return name;
}

// Where the compiler put the tree's files: paths are shown from the top of
// the source tree ("LudraEngine/Debug.cpp"), whatever folder built them.
MetaString TidySourcePath(const char* path)
{
    std::string p = path;
    static const char* const kTopFolders[] = {"/Runtime/", "/LudraEngine/", "/vask/", "/Classes/",
                                              "/Platform/", "/PlatformDependent/", "/tools/", "/Tests/"};
    size_t best = std::string::npos;
    for (const char* top : kTopFolders)
    {
        size_t at = p.find(top);
        if (at != std::string::npos && (best == std::string::npos || at < best))
            best = at;
    }
    if (best != std::string::npos)
        p = p.substr(best + 1);
    while (p.compare(0, 3, "../") == 0)
        p = p.substr(3);
    if (p.compare(0, 2, "./") == 0)
        p = p.substr(2);
    return MetaString(p.c_str());
}

void LineTableLocation(Dwfl_Module* module, Dwarf_Addr address, MetaString& file, int32_t& line)
{
    Dwfl_Line* entry = dwfl_module_getsrc(module, address);
    int lineNumber = 0;
    const char* name = entry ? dwfl_lineinfo(entry, nullptr, &lineNumber, nullptr, nullptr, nullptr) : nullptr;
    if (name != nullptr)
    {
        file = TidySourcePath(name);
        line = lineNumber;
    }
}

// Without inlining records (line tables only), the place in the function's
// own file: the last line-table row of that file (the one its entry lies
// in) between the entry and the address, which is the line that called into
// the inlined code.
void OwnFileLocation(Dwfl_Module* module, Dwarf_Addr start, Dwarf_Addr address, MetaString& file, int32_t& line)
{
    Dwfl_Line* first = dwfl_module_getsrc(module, start);
    const char* ownFile = first ? dwfl_lineinfo(first, nullptr, nullptr, nullptr, nullptr, nullptr) : nullptr;
    Dwfl_Line* here = dwfl_module_getsrc(module, address);
    const char* hereFile = here ? dwfl_lineinfo(here, nullptr, nullptr, nullptr, nullptr, nullptr) : nullptr;
    if (ownFile == nullptr || hereFile == nullptr || std::strcmp(ownFile, hereFile) == 0)
        return LineTableLocation(module, address, file, line);
    Dwarf_Addr bias = 0;
    Dwarf_Die* cu = dwfl_module_addrdie(module, address, &bias);
    Dwarf_Lines* lines = nullptr;
    size_t count = 0;
    if (cu == nullptr || dwarf_getsrclines(cu, &lines, &count) != 0)
        return LineTableLocation(module, address, file, line);
    Dwarf_Line* best = nullptr;
    Dwarf_Addr bestAddress = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Dwarf_Line* row = dwarf_onesrcline(lines, i);
        Dwarf_Addr rowAddress = 0;
        if (row == nullptr || dwarf_lineaddr(row, &rowAddress) != 0)
            continue;
        rowAddress += bias;
        if (rowAddress < start || rowAddress > address || (best != nullptr && rowAddress < bestAddress))
            continue;
        const char* rowFile = dwarf_linesrc(row, nullptr, nullptr);
        if (rowFile != nullptr && std::strcmp(rowFile, ownFile) == 0)
            best = row, bestAddress = rowAddress;
    }
    int lineNumber = 0;
    if (best == nullptr || dwarf_lineno(best, &lineNumber) != 0)
        return LineTableLocation(module, address, file, line);
    file = TidySourcePath(ownFile);
    line = lineNumber;
}
// Places the trace does not show as a frame's: the runtime's own headers
// (a Ref's null test, a collection's index check) and code from outside the
// tree (the C++ library's headers). The frame shows the place that called
// into them.
bool IsHiddenPlace(const MetaString& file)
{
    const char* f = file.c_str();
    const size_t n = std::strlen(f);
    if (n == 0 || f[0] == '/')
        return true;
    return std::strncmp(f, "Runtime/Kelto/", 14) == 0 && n > 2 && std::strcmp(f + n - 2, ".h") == 0;
}

bool CallSite(Dwarf_Die* inlined, Dwarf_Die* cu, MetaString& file, int32_t& line)
{
    Dwarf_Attribute attribute;
    Dwarf_Word fileIndex = 0, callLine = 0;
    Dwarf_Files* files = nullptr;
    size_t fileCount = 0;
    if (dwarf_formudata(dwarf_attr(inlined, DW_AT_call_file, &attribute), &fileIndex) != 0 ||
        dwarf_formudata(dwarf_attr(inlined, DW_AT_call_line, &attribute), &callLine) != 0 ||
        dwarf_getsrcfiles(cu, &files, &fileCount) != 0 || fileIndex >= fileCount)
        return false;
    const char* name = dwarf_filesrc(files, fileIndex, nullptr, nullptr);
    if (name == nullptr)
        return false;
    file = TidySourcePath(name);
    line = static_cast<int32_t>(callLine);
    return true;
}

// The mangled name of the function an inlined call is of (through its
// abstract origin and the declaration that specifies it); null if none.
const char* InlinedLinkageName(Dwarf_Die* inlined)
{
    Dwarf_Attribute attribute;
    Dwarf_Die origin;
    if (dwarf_formref_die(dwarf_attr(inlined, DW_AT_abstract_origin, &attribute), &origin) == nullptr)
        return nullptr;
    for (int hop = 0; hop < 4; ++hop)
    {
        for (int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name})
            if (const char* text = dwarf_formstring(dwarf_attr(&origin, name, &attribute)))
                return text;
        Dwarf_Die next;
        if (dwarf_formref_die(dwarf_attr(&origin, DW_AT_specification, &attribute), &next) == nullptr &&
            dwarf_formref_die(dwarf_attr(&origin, DW_AT_abstract_origin, &attribute), &next) == nullptr)
            return nullptr;
        origin = next;
    }
    return nullptr;
}

const ScriptMethod* MethodOfMangledName(MethodIndex& index, const char* symbol)
{
    if (symbol == nullptr)
        return nullptr;
    std::string key = MangledMemberName(symbol);
    if (key.empty())
        return nullptr;
    auto it = index.byMangledName.find(key);
    return it != index.byMangledName.end() ? it->second : nullptr;
}

// One step of the chain of calls the compiler inlined at an address,
// innermost first, ending with the function itself: the method it is (null
// for other code) and the place the address stands at in it (the line
// table's for the innermost, the call site of the one inside for the rest).
struct InlineStep
{
    const ScriptMethod* method = nullptr;
    std::string name;  // the nested name the method was looked up by

    MetaString file;
    int32_t line = 0;
};

// The chain at `address`; false without inlining records (line tables only).
// The scopes at an address follow an inlined call's abstract origin out of
// it, not its caller: the concrete chain is that of the innermost inlined
// call's own DIE.
bool InlineChain(MethodIndex& index, Dwfl_Module* module, Dwarf_Addr address, MetaVector<InlineStep>& chain)
{
    Dwarf_Addr bias = 0;
    Dwarf_Die* cu = dwfl_module_addrdie(module, address, &bias);
    if (cu == nullptr)
        return false;
    Dwarf_Die* scopes = nullptr;
    int count = dwarf_getscopes(cu, address - bias, &scopes);
    int innermost = -1;
    for (int i = 0; i < count && innermost < 0; ++i)
        if (dwarf_tag(&scopes[i]) == DW_TAG_inlined_subroutine)
            innermost = i;
        else if (dwarf_tag(&scopes[i]) == DW_TAG_subprogram)
            break;
    if (innermost >= 0)
    {
        Dwarf_Die inlined = scopes[innermost];
        free(scopes);
        scopes = nullptr;
        count = dwarf_getscopes_die(&inlined, &scopes);
    }
    InlineStep step;
    LineTableLocation(module, address, step.file, step.line);
    bool sawFunction = false;
    for (int i = 0; i < count && !sawFunction; ++i)
    {
        const int tag = dwarf_tag(&scopes[i]);
        if (tag == DW_TAG_inlined_subroutine)
        {
            const char* linkage = InlinedLinkageName(&scopes[i]);
            step.method = MethodOfMangledName(index, linkage);
            if (linkage != nullptr)
                step.name = MangledMemberName(linkage);
            chain.push_back(step);
            step = InlineStep();
            if (!CallSite(&scopes[i], cu, step.file, step.line))
                break;
        }
        else if (tag == DW_TAG_subprogram)
            sawFunction = true;
    }
    free(scopes);
    if (!sawFunction)
    {
        chain.clear();
        return false;
    }
    chain.push_back(step);
    return true;
}

// What one return address is: the script frames it stands for (inlined
// methods and the function's own), or its native frame.
MethodIndex::Resolved ResolveAddress(MethodIndex& index, Dwfl* dwfl, uintptr_t returnAddress)
{
    MethodIndex::Resolved resolved;
    // A return address points after its call; the call itself lies one
    // byte before (and a call that never returns may end its function). A
    // fault's own instruction is recorded one byte on, so that this finds it.
    Dwarf_Addr address = static_cast<Dwarf_Addr>(returnAddress) - 1;
    Dwfl_Module* module = dwfl_addrmodule(dwfl, address);
    if (module == nullptr)
        return resolved;
    uintptr_t start = 0;
    const char* name = FunctionAt(index, module, address, start, true);
    if (name == nullptr)
        return resolved;
    const uintptr_t offset = static_cast<uintptr_t>(address) - start;
    resolved.start = start;
    if (std::string own = MangledMemberName(name); !own.empty())
        resolved.names.push_back(std::move(own));
    if (auto it = index.byEntry.find(start); it != index.byEntry.end())
        resolved.method = it->second;
    else if (auto it2 = index.byInvoker.find(start); it2 != index.byInvoker.end())
        resolved.method = it2->second, resolved.viaInvoker = true;
    else
        resolved.method = MethodOfMangledName(index, name);

    MetaVector<InlineStep> chain;
    if (resolved.viaInvoker || !InlineChain(index, module, address, chain))
    {
        // An invoker inlines nothing of its method; line tables alone place
        // inlined code at the last line of the function's own file before it.
        chain.clear();
        InlineStep own;
        own.method = resolved.method;
        if (resolved.viaInvoker)
            LineTableLocation(module, address, own.file, own.line);
        else
            OwnFileLocation(module, start, address, own.file, own.line);
        chain.push_back(own);
    }
    else
        chain.back().method = resolved.method;
    for (const InlineStep& step : chain)
        if (!step.name.empty())
            resolved.names.push_back(step.name);

    // A frame for each method of the chain, at the innermost place from it
    // inwards (down to the method inside it) that is not hidden.
    const uintptr_t codeOffset = static_cast<uintptr_t>(offset) + 1;
    const InlineStep* shown = nullptr;
    for (const InlineStep& step : chain)
    {
        if (shown == nullptr && !IsHiddenPlace(step.file))
            shown = &step;
        if (step.method == nullptr)
            continue;
        ScriptStackFrame frame;
        frame.method = step.method;
        frame.offset = codeOffset;
        frame.file = (shown != nullptr ? shown : &step)->file;
        frame.line = (shown != nullptr ? shown : &step)->line;
        resolved.frames.push_back(frame);
        shown = nullptr;
    }

    // The native frame: the demangled name, the innermost shown place, and
    // the function's own file (the place of the outermost step) saying whose
    // code it is.
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    resolved.native.name = status == 0 && demangled != nullptr ? demangled : name;
    free(demangled);
    resolved.native.offset = codeOffset;
    for (const InlineStep& step : chain)
        if (!IsHiddenPlace(step.file))
        {
            resolved.native.file = step.file;
            resolved.native.line = step.line;
            break;
        }
    const char* own = chain.back().file.c_str();
    const size_t ownLength = std::strlen(own);
    const bool test = std::strncmp(own, "Tests/", 6) == 0 ||
                      (ownLength > 9 && std::strcmp(own + ownLength - 9, "Tests.cpp") == 0);
    resolved.runtimeCode = !test && std::strncmp(own, "Runtime/Kelto/", 14) == 0;
    resolved.gameCode = test || std::strncmp(own, "vask/", 5) == 0;
    return resolved;
}
}  // namespace

const char* NativeFunctionAt(const void* address, uintptr_t& start, bool sortedTable)
{
    MethodIndex& index = GetMethodIndex();
    Mutex::AutoLock lock(index.lock);
    Dwfl* dwfl = GetDwfl(index);
    const Dwarf_Addr at = static_cast<Dwarf_Addr>(reinterpret_cast<uintptr_t>(address));
    Dwfl_Module* module = dwfl != nullptr ? dwfl_addrmodule(dwfl, at) : nullptr;
    start = 0;
    return module != nullptr ? FunctionAt(index, module, at, start, sortedTable) : nullptr;
}

// Called by the registry for every method it records (KeltoRuntime.cpp).
void NoteScriptMethod(const ScriptMethod* method)
{
    MethodIndex& index = GetMethodIndex();
    Mutex::AutoLock lock(index.lock);
    index.pending.push_back(method);
}

namespace
{
thread_local const void* t_FaultingInstruction = nullptr;
}

void NoteFaultingInstruction(const void* instruction)
{
    t_FaultingInstruction = instruction;
}

void ApplyFaultingInstruction(void** addresses, int count)
{
    const void* fault = t_FaultingInstruction;
    if (fault == nullptr)
        return;
    t_FaultingInstruction = nullptr;
    // Resolution looks one byte before each address, where a call lies.
    for (int i = 0; i < count; ++i)
        if (addresses[i] == fault)
        {
            addresses[i] = static_cast<char*>(addresses[i]) + 1;
            return;
        }
}

__attribute__((noinline)) int CaptureNativeStack(void** addresses, int capacity, int skip)
{
    constexpr int kMaxDepth = 256;
    void* all[kMaxDepth];
    int first = 1 + (skip > 0 ? skip : 0);
    // The unwinder's cost grows with the frames it walks: no more than asked for.
    int wanted = capacity + first < kMaxDepth ? capacity + first : kMaxDepth;
    int count = backtrace(all, wanted);
    int written = 0;
    for (int i = first; i < count && written < capacity; ++i)
        addresses[written++] = all[i];
    return written;
}

MetaVector<ScriptStackFrame> ResolveScriptFrames(void* const* addresses, int count, bool nativeWithoutScript)
{
    MetaVector<ScriptStackFrame> frames;
    MethodIndex& index = GetMethodIndex();
    Mutex::AutoLock lock(index.lock);
    IndexPending(index);
    Dwfl* dwfl = GetDwfl(index);
    if (dwfl == nullptr)
        return frames;
    constexpr size_t kMaxCachedAddresses = 1 << 16;
    if (index.byAddress.size() > kMaxCachedAddresses)
        index.byAddress.clear();
    auto resolve = [&](int i) -> const MethodIndex::Resolved& {
        uintptr_t key = reinterpret_cast<uintptr_t>(addresses[i]);
        auto cached = index.byAddress.find(key);
        if (cached == index.byAddress.end())
            cached = index.byAddress.emplace(key, ResolveAddress(index, dwfl, key)).first;
        return cached->second;
    };
    bool lastFromInvoker = false;
    for (int i = 0; i < count; ++i)
    {
        const MethodIndex::Resolved& resolved = resolve(i);
        if (resolved.frames.empty())
        {
            lastFromInvoker = false;
            continue;
        }
        // The invoker right outside the method's own frame is the same call.
        if (resolved.viaInvoker && !frames.empty() && frames.back().method == resolved.method && !lastFromInvoker)
        {
            lastFromInvoker = true;
            continue;
        }
        lastFromInvoker = resolved.viaInvoker;
        for (const ScriptStackFrame& frame : resolved.frames)
            frames.push_back(frame);
    }
    if (!frames.empty() || !nativeWithoutScript)
        return frames;
    // No script frame: the native ones outside the runtime, up to the first
    // of the game's code.
    constexpr size_t kMaxNativeFrames = 16;
    for (int i = 0; i < count && frames.size() < kMaxNativeFrames; ++i)
    {
        const MethodIndex::Resolved& resolved = resolve(i);
        if (resolved.runtimeCode || resolved.native.name.empty())
            continue;
        frames.push_back(resolved.native);
        if (resolved.gameCode)
            break;
    }
    return frames;
}

MetaString ParameterTypeName(const ScriptType* type)
{
    MetaString name = type->klass ? type->klass->name : MetaString("Object");
    if (type->byRef)
        name += '&';
    return name;
}

MetaString FormatRawStackTrace(const MetaVector<ScriptStackFrame>& frames)
{
    MetaString text;
    char number[32];
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const ScriptStackFrame& frame = frames[i];
        const ScriptMethod* m = frame.method;
        if (i > 0)
            text += '\n';
        text += "  ";
        text += kRawFramePrefix;
        if (m == nullptr)
            text += frame.name;
        else if (!m->klass->nameSpace.empty())
        {
            text += m->klass->nameSpace;
            text += '.';
        }
        if (m != nullptr)
        {
            text += m->klass->name;
            text += ':';
            text += m->name;
            text += '(';
            for (size_t p = 0; p < m->parameters.size(); ++p)
            {
                if (p > 0)
                    text += ", ";
                text += ParameterTypeName(m->parameters[p]);
            }
            text += ')';
        }
        std::snprintf(number, sizeof number, "%s%zx%s", kRawAddressOpener, static_cast<size_t>(frame.offset),
                      kRawAddressCloser);
        text += number;
        if (!frame.file.empty())
        {
            text += kRawInFileMarker;
            text += frame.file;
            std::snprintf(number, sizeof number, ":%d", frame.line);
            text += number;
        }
    }
    return text;
}
}  // namespace Kelto
