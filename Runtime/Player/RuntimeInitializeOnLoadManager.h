// Static script methods that run once, after the first scene has loaded.
#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

class RuntimeInitializeOnLoadManager final
    : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 300;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<RuntimeInitializeOnLoadManager> kTransferRedirects;
    static void RegisterClass()
    {
        RegisterObjectClass<RuntimeInitializeOnLoadManager>("RuntimeInitializeOnLoadManager", false);
    }

    struct ClassInfo
    {
        int32_t m_AssemblyNameIndex = 0;
        int32_t m_NamespaceIndex = 0;
        std::string m_ClassName;
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsLudraClass = false;
        static const char* GetTypeString() { return "ClassInfo"; }
        template <class T>
        void Transfer(T& transfer);
    };
    struct ClassMethodInfo
    {
        int32_t m_ClassIndex = 0;
        std::string m_MethodName;
        int32_t m_OrderNumber = 0;
        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template <class T>
        void Transfer(T& transfer);
    };

    RuntimeInitializeOnLoadManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ExecuteInitializeOnLoad();
    void Update() {}

    std::vector<std::string> m_AssemblyNames;
    std::vector<std::string> m_NamespaceNames;
    std::vector<ClassInfo> m_ClassInfos;
    std::vector<ClassMethodInfo> m_ClassMethodInfos;
    std::vector<int32_t> m_LudraMethodExecutionOrders;
    std::vector<int32_t> m_MethodExecutionOrders;
};

// Installed by the script bridge: finds the class by assembly, namespace and
// name and invokes the static method without arguments; false when the class
// or the method is missing. Exceptions are the bridge's to log.
using StaticMethodInvoker = bool (*)(const std::string& assembly, const std::string& nameSpace,
                                     const std::string& className, const std::string& method);
void SetStaticMethodInvoker(StaticMethodInvoker invoker);

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManagerPtr();
void RegisterClass_RuntimeInitializeOnLoadManager();
