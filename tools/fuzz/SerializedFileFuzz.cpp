// Feeds arbitrary bytes to the serialized file reader as a whole file; when
// the header and metadata are accepted, reads every object of the table into
// a small object with strings, arrays, a reference and a GUI style.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
struct FuzzRef
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Object>"; }
    template <class T>
    void Transfer(T& transfer)
    {
        TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
    }
};

// Object that the file reader fills for each table entry it visits, whatever class the file gives
// that entry. The VirtualRedirectTransfer overloads all forward to Root, which opens a root node
// where the transfer needs one and then runs Transfer over the fields.
class FuzzObject : public Object
{
public:
    static constexpr int32_t kClassID = 7;
    using Super = Object;
    static void RegisterClass() { RegisterObjectClass<FuzzObject>("FuzzObject", false); }
    FuzzObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    static inline const ObjectTransferRedirects<FuzzObject> kTransferRedirects{};

    int32_t value = 0;
    LudraStr name;
    std::vector<int32_t> list;
    FuzzRef ref;
    GUIStyle style;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(name, "name");
        transfer.Transfer(list, "list");
        transfer.Transfer(ref, "ref");
        transfer.Transfer(style, "style");
    }
    template <class T>
    void Root(T& transfer)
    {
        // The choice is made at compile time because the two BeginTransfer calls take different
        // arguments, and a discarded branch is not instantiated for the given T. Streamed
        // transfers go straight to the fields.
        if constexpr (std::is_same_v<T, ProxyTransfer>)
        {
            transfer.BeginTransfer("Base", "FuzzObject", reinterpret_cast<char*>(this), 0);
            Transfer(transfer);
            transfer.EndTransfer();
        }
        else if constexpr (std::is_same_v<T, SafeBinaryRead>)
        {
            ConversionFunction converter = nullptr;
            // On 0 the fields keep their defaults, and EndTransfer is skipped along with them,
            // since it pairs with a root that was entered.
            if (transfer.BeginTransfer("Base", "FuzzObject", &converter, true) == 0)
                return;
            Transfer(transfer);
            transfer.EndTransfer();
        }
        else
            Transfer(transfer);
    }
    void VirtualRedirectTransfer(StreamedBinaryRead<false>& t) override { Root(t); }
    void VirtualRedirectTransfer(StreamedBinaryRead<true>& t) override { Root(t); }
    void VirtualRedirectTransfer(ProxyTransfer& t) override { Root(t); }
    void VirtualRedirectTransfer(SafeBinaryRead& t) override { Root(t); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    // Comes before InitializeAllClasses so that FuzzObject is already registered when that pass
    // runs. The ID must equal the one GetClassIDVirtualInternal returns, so both use kClassID.
    RegisterInitializeClassCallback(FuzzObject::kClassID, &FuzzObject::RegisterClass, nullptr, nullptr, nullptr);
    Object::InitializeAllClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input gets its own file, and the Release at the end is reached whether or not the bytes
    // were accepted.
    SerializedFile* file = SerializedFile::Create();
    if (file->InitializeReadFromMemory("fuzz.assets", data, size, 0))
    {
        int read = 0;
        for (const auto& [fileID, info] : file->GetObjects())
        {
            // Caps the work for one input: entries 1 to 64 are read, and the 65th raises the
            // counter to 65 and ends the loop, however long the table is.
            if (++read > 64)
                break;
            file->GetTypeTree(fileID);
            // Lives on the stack for one pass, so it is destroyed before the next entry reuses
            // instance ID 2. Both IDs are set by hand before ReadObject gets the object.
            FuzzObject object(kMemBaseObject, kCreateDeferRegistration);
            object.SetInstanceID(2);
            object.CalculateCachedClassID();
            const TypeTree* oldType = nullptr;
            bool changed = false;
            // The result is ignored, so an entry that fails to read does not keep the later ones
            // from being tried.
            file->ReadObject(fileID, kCreateDeferRegistration, true, &oldType, &changed, object);
        }
    }
    file->Release();
    return 0;
}
