#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Threads/Mutex.h"

namespace Vendra
{
namespace
{
struct NameTable
{
    Mutex mutex;
    std::unordered_map<std::string, int32_t> ids;
    std::deque<std::string> names;  // by ordinary identifier; stable addresses
};

NameTable& Table()
{
    static NameTable* table = new NameTable();
    return *table;
}

int32_t Intern(const char* name)
{
    FastPropertyName p;
    p.Init(name);
    return p.index;
}

const char* NameOf(int32_t id)
{
    FastPropertyName p;
    p.index = id;
    return p.GetName();
}

// The device's parameter tables intern through this.
struct Installer
{
    Installer()
    {
        ShaderPropertyServices services = GetShaderPropertyServices();
        services.internName = &Intern;
        services.getName = &NameOf;
        SetShaderPropertyServices(services);
    }
};
const Installer gInstaller;
}  // namespace

void FastPropertyName::Init(const char* name)
{
    if (name == nullptr)
    {
        index = -1;
        return;
    }
    NameTable& table = Table();
    Mutex::AutoLock lock(table.mutex);
    auto it = table.ids.find(name);
    if (it != table.ids.end())
    {
        index = it->second;
        return;
    }
    InitializeBuiltinShaderParamNames();
    int builtin = -1;
    int32_t id;
    if (IsVectorBuiltinParam(name, &builtin))
        id = int32_t(kShaderPropBuiltinVector | uint32_t(builtin));
    else if (IsMatrixBuiltinParam(name, &builtin))
        id = int32_t(kShaderPropBuiltinMatrix | uint32_t(builtin));
    else if (IsTexEnvBuiltinParam(name, &builtin))
        id = int32_t(kShaderPropBuiltinTexEnv | uint32_t(builtin));
    else
    {
        id = int32_t(table.names.size());
        table.names.emplace_back(name);
    }
    table.ids.emplace(name, id);
    index = id;
}

const char* FastPropertyName::GetName() const
{
    if (index == -1)
        return "";
    if (IsBuiltinVector())
        return BuiltinIndex() < kShaderVecCount ? GetBuiltinVectorParamName(BuiltinIndex()) : "";
    if (IsBuiltinMatrix())
        return BuiltinIndex() < kShaderMatCount ? GetBuiltinMatrixParamName(BuiltinIndex()) : "";
    if (IsBuiltinTexEnv())
        return BuiltinIndex() < kShaderTexEnvCount ? GetBuiltinTexEnvParamName(BuiltinIndex()) : "";
    NameTable& table = Table();
    Mutex::AutoLock lock(table.mutex);
    return size_t(index) < table.names.size() ? table.names[size_t(index)].c_str() : "";
}

void CleanupFastPropertyNames()
{
    NameTable& table = Table();
    Mutex::AutoLock lock(table.mutex);
    table.ids.clear();
    table.names.clear();
    CleanupBuiltinShaderParamNames();
}
}  // namespace Vendra
