/*
 * Runs static script methods listed in serialized data, through an invoker installed from outside.
 * The tables refer to one another by index: an execution order names a method entry, the method
 * its class, and the class its assembly and namespace. ExecuteInitializeOnLoad follows that chain
 * for each listed method and hands the four names to gInvoker, so the data must be read and the
 * invoker set before it is called.
 */
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Player/PlayerTransfer.h"

namespace
{
// While this is null, a run calls nothing and reports nothing.
StaticMethodInvoker gInvoker = nullptr;

// Gives null for a bad index, so that one bad entry costs one method and not the whole run. The
// sign is tested before the cast, since -1 would become a huge size_t. With 3 entries, 2 is the
// last index accepted.
template <class T>
const T* At(const std::vector<T>& list, int32_t index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}
}  // namespace

template <class T>
void RuntimeInitializeOnLoadManager::ClassInfo::Transfer(T& transfer)
{
    transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
    transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
    transfer.Transfer(m_MethodIndex, "m_MethodIndex");
    transfer.Transfer(m_IsLudraClass, "m_IsLudraClass");
    transfer.Align();
}

template <class T>
void RuntimeInitializeOnLoadManager::ClassMethodInfo::Transfer(T& transfer)
{
    transfer.Transfer(m_ClassIndex, "m_ClassIndex");
    transfer.Transfer(m_MethodName, "m_MethodName");
    transfer.Transfer(m_OrderNumber, "m_OrderNumber");
}

// The order of these calls is the stored layout, so the fields and the alignment steps between
// them must keep their places.
template <class TransferFunction>
void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
    transfer.Align();
    transfer.Transfer(m_ClassInfos, "m_ClassInfos");
    transfer.Align();
    transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
    transfer.Align();
    transfer.Transfer(m_LudraMethodExecutionOrders, "m_LudraMethodExecutionOrders");
    transfer.Transfer(m_MethodExecutionOrders, "m_MethodExecutionOrders");
    transfer.Align();
}

void SetStaticMethodInvoker(StaticMethodInvoker invoker)
{
    gInvoker = invoker;
}

// The m_LudraMethodExecutionOrders list runs in full before the other. Order comes from the lists
// alone; m_OrderNumber is not consulted. Nothing marks the run as done, so a second call invokes
// the methods again.
void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad()
{
    // Copies: a method that changes the manager does not disturb the run.
    const std::vector<int32_t> lists[2] = {m_LudraMethodExecutionOrders, m_MethodExecutionOrders};
    for (const std::vector<int32_t>& list : lists)
    {
        for (int32_t index : list)
        {
            const ClassMethodInfo* method = At(m_ClassMethodInfos, index);
            const ClassInfo* info = method != nullptr ? At(m_ClassInfos, method->m_ClassIndex) : nullptr;
            if (info == nullptr || gInvoker == nullptr)
                continue;
            const std::string* assembly = At(m_AssemblyNames, info->m_AssemblyNameIndex);
            const std::string* nameSpace = At(m_NamespaceNames, info->m_NamespaceIndex);
            if (assembly == nullptr || nameSpace == nullptr)
                continue;
            // The result is ignored: a missing class or method does not hold up those after it.
            gInvoker(*assembly, *nameSpace, info->m_ClassName, method->m_MethodName);
        }
    }
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManagerPtr()
{
    return static_cast<RuntimeInitializeOnLoadManager*>(
        GetManagerPtrFromContext(ManagerContext::kRuntimeInitializeOnLoadManager));
}

void RegisterClass_RuntimeInitializeOnLoadManager()
{
    RegisterInitializeClassCallback(300, &RuntimeInitializeOnLoadManager::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<RuntimeInitializeOnLoadManager> RuntimeInitializeOnLoadManager::kTransferRedirects;
