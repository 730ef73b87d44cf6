// Script stack traces: native return addresses mapped to registered script
// methods through the symbol table, files and lines from the line tables.
//
// A frame is a script frame when the function its address lies in is a
// registered method's own code (its entry address), the method's invoker, or,
// for virtual members (which have no entry address of their own), a function
// whose mangled name is the method's declaring class and name. Everything
// else (the engine, the runtime, the C++ library) is left out.
#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstring>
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
    // information is slow to search. Cleared when methods are added.
    struct Resolved
    {
        const ScriptMethod* method = nullptr;
        bool viaInvoker = false;
        ScriptStackFrame frame;
    };
    Map<uintptr_t, Resolved> byAddress;
    Dwfl* dwfl = nullptr;
    bool dwflFailed = false;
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

void IndexPending(MethodIndex& index)
{
    if (!index.pending.empty())
        index.byAddress.clear();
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

// The place in the function's own body: when the address lies in code that
// was inlined into it, the call site of the outermost inlined call.
bool OwnBodyLocation(Dwfl_Module* module, Dwarf_Addr address, MetaString& file, int32_t& line)
{
    Dwarf_Addr bias = 0;
    Dwarf_Die* cu = dwfl_module_addrdie(module, address, &bias);
    if (cu == nullptr)
        return false;
    Dwarf_Die* scopes = nullptr;
    int count = dwarf_getscopes(cu, address - bias, &scopes);
    bool found = false;
    for (int i = 1; i < count && !found; ++i)
    {
        if (dwarf_tag(&scopes[i]) != DW_TAG_subprogram || dwarf_tag(&scopes[i - 1]) != DW_TAG_inlined_subroutine)
            continue;
        Dwarf_Attribute attribute;
        Dwarf_Word fileIndex = 0, callLine = 0;
        Dwarf_Files* files = nullptr;
        size_t fileCount = 0;
        if (dwarf_formudata(dwarf_attr(&scopes[i - 1], DW_AT_call_file, &attribute), &fileIndex) == 0 &&
            dwarf_formudata(dwarf_attr(&scopes[i - 1], DW_AT_call_line, &attribute), &callLine) == 0 &&
            dwarf_getsrcfiles(cu, &files, &fileCount) == 0 && fileIndex < fileCount)
        {
            const char* name = dwarf_filesrc(files, fileIndex, nullptr, nullptr);
            if (name != nullptr)
            {
                file = TidySourcePath(name);
                line = static_cast<int32_t>(callLine);
                found = true;
            }
        }
        break;
    }
    free(scopes);
    return found;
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
// What one return address is: a frame of a registered method (with its place)
// or nothing.
MethodIndex::Resolved ResolveAddress(MethodIndex& index, Dwfl* dwfl, uintptr_t returnAddress)
{
    MethodIndex::Resolved resolved;
    // A return address points after its call; the call itself lies one
    // byte before (and a call that never returns may end its function).
    Dwarf_Addr address = static_cast<Dwarf_Addr>(returnAddress) - 1;
    Dwfl_Module* module = dwfl_addrmodule(dwfl, address);
    if (module == nullptr)
        return resolved;
    GElf_Off offset = 0;
    GElf_Sym symbol;
    const char* name = dwfl_module_addrinfo(module, address, &offset, &symbol, nullptr, nullptr, nullptr);
    if (name == nullptr)
        return resolved;
    uintptr_t start = static_cast<uintptr_t>(address - offset);
    if (auto it = index.byEntry.find(start); it != index.byEntry.end())
        resolved.method = it->second;
    else if (auto it2 = index.byInvoker.find(start); it2 != index.byInvoker.end())
        resolved.method = it2->second, resolved.viaInvoker = true;
    else if (std::string key = MangledMemberName(name); !key.empty())
    {
        if (auto it3 = index.byMangledName.find(key); it3 != index.byMangledName.end())
            resolved.method = it3->second;
    }
    if (resolved.method == nullptr)
        return resolved;
    ScriptStackFrame& frame = resolved.frame;
    frame.method = resolved.method;
    frame.offset = static_cast<uintptr_t>(offset) + 1;
    if (resolved.viaInvoker)
        LineTableLocation(module, address, frame.file, frame.line);
    else if (!OwnBodyLocation(module, address, frame.file, frame.line))
        OwnFileLocation(module, start, address, frame.file, frame.line);
    return resolved;
}
}  // namespace

// Called by the registry for every method it records (KeltoRuntime.cpp).
void NoteScriptMethod(const ScriptMethod* method)
{
    MethodIndex& index = GetMethodIndex();
    Mutex::AutoLock lock(index.lock);
    index.pending.push_back(method);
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

MetaVector<ScriptStackFrame> ResolveScriptFrames(void* const* addresses, int count)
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
    bool lastFromInvoker = false;
    for (int i = 0; i < count; ++i)
    {
        uintptr_t key = reinterpret_cast<uintptr_t>(addresses[i]);
        auto cached = index.byAddress.find(key);
        if (cached == index.byAddress.end())
            cached = index.byAddress.emplace(key, ResolveAddress(index, dwfl, key)).first;
        const MethodIndex::Resolved& resolved = cached->second;
        if (resolved.method == nullptr)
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
        frames.push_back(resolved.frame);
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
        if (!m->klass->nameSpace.empty())
        {
            text += m->klass->nameSpace;
            text += '.';
        }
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
