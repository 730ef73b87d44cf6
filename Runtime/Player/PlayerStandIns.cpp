#include "Runtime/Player/PlayerStandIns.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Player/PlayerTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

template <class T>
void AssemblyManagerStandIn::ScriptRef::Transfer(T& transfer)
{
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
}

template <class TransferFunction>
void AssemblyManagerStandIn::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(scripts, "m_Scripts");
    transfer.Transfer(assemblyNames, "m_AssemblyNames");
}

const ObjectTransferRedirects<AssemblyManagerStandIn> AssemblyManagerStandIn::kTransferRedirects;

// --- Managers that only need to exist ---

namespace
{
template <int32_t ID, class Base>
class StandInManager final : public Base
{
public:
    static constexpr int32_t kClassID = ID;
    using Super = Base;
    static void RegisterClass()
    {
        int count = 0;
        const ClassTableEntry* table = GetClassTable(count);
        for (int i = 0; i < count; ++i)
        {
            if (table[i].classID == ID)
                RegisterObjectClass<StandInManager>(table[i].name, false);
        }
    }
    static const ObjectTransferRedirects<StandInManager> kTransferRedirects;
    StandInManager(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return ID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }
};
template <int32_t ID, class Base>
const ObjectTransferRedirects<StandInManager<ID, Base>> StandInManager<ID, Base>::kTransferRedirects;

// A stand-in registers only where the real class has not (a module a front
// links registers its classes first).
template <class Base, int32_t... IDs>
void RegisterStandIns()
{
    ((HasInitializeClassCallback(IDs)
          ? void()
          : RegisterInitializeClassCallback(IDs, &StandInManager<IDs, Base>::RegisterClass, nullptr, nullptr, nullptr)),
     ...);
}

void RegisterClass_AssemblyManagerStandIn()
{
    if (!HasInitializeClassCallback(ClassID_KeltoManager))
        RegisterInitializeClassCallback(ClassID_KeltoManager, &AssemblyManagerStandIn::RegisterClass, nullptr, nullptr,
                                        nullptr);
}

}  // namespace

void RegisterPlayerStandInClasses()
{
    RegisterClass_TimeManager();
    RegisterClass_InputManager();
    RegisterClass_AssemblyManagerStandIn();
    // Physics, network, master server, navigation areas, 2D physics (the
    // physics modules take their managers' places where a front installs them).
    RegisterStandIns<GlobalGameManager, 55, 149, 155, 126, 19>();
    // Navigation settings (the cameras register the halo manager).
    RegisterStandIns<LevelGameManager, 196>();
}
