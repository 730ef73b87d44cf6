// Shared by the tests of this folder (and the writer's): engine start-up,
// a log recorder, a temporary data folder and small serializable classes.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace persistenttest
{
inline std::vector<std::string> Logged()
{
    return testlog::Lines();
}

inline bool LogContains(const std::string& part)
{
    return testlog::Contains(part);
}

// The object base's transfer slots enter the root node themselves.

struct TestRef
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Object>"; }
    template <class T>
    void Transfer(T& transfer)
    {
        TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
    }
};

struct AwakeRecord
{
    int32_t instanceID;
    int32_t mode;
    bool mainThread;
    int checks;  // consistency checks the object had when it awoke
};
inline std::vector<AwakeRecord>& Awakes()
{
    static std::vector<AwakeRecord> awakes;
    return awakes;
}

// A small asset with every kind of field the readers treat differently.
class TestObject : public Object
{
public:
    static constexpr int32_t kClassID = 7;
    using Super = Object;
    static void RegisterClass() { RegisterObjectClass<TestObject>("TestObject", false); }
    TestObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    int32_t value = 0;
    float ratio = 0;
    LudraStr name;
    std::vector<int32_t> list;
    TestRef ref;
    int64_t big = 0;
    uint8_t flag = 0;
    // Set by a test: the reading transfer dereferences ref, as a Transfer
    // body must not.
    static inline bool dereferenceWhileReading = false;
    static inline Object* dereferenced = nullptr;

    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(ratio, "ratio");
        transfer.Transfer(name, "name");
        transfer.Transfer(list, "list");
        transfer.Transfer(ref, "ref");
        transfer.Transfer(big, "big");
        transfer.Transfer(flag, "flag");
        transfer.Align();
        if constexpr (T::kIsReading)
        {
            if (dereferenceWhileReading)
                dereferenced = ResolvePPtrInstanceID(ref.instanceID);
        }
    }

    static inline const ObjectTransferRedirects<TestObject> kTransferRedirects{};

    int checks = 0;
    void CheckConsistency() override { ++checks; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Awakes().push_back({GetInstanceID(), mode, Thread::CurrentThreadIsMainThread(), checks});
    }

    bool SameFields(const TestObject& o) const
    {
        return value == o.value && ratio == o.ratio && name == o.name && list == o.list &&
               ref.instanceID == o.ref.instanceID && big == o.big && flag == o.flag;
    }
};

inline void RegisterTestObject()
{
    RegisterInitializeClassCallback(TestObject::kClassID, &TestObject::RegisterClass, nullptr, nullptr, nullptr);
}

class PersistentEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAllClasses();
        RegisterTestObject();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        FileSystem::Start();
        InitializeAsyncReadManager();
    }
    void TearDown() override
    {
        CleanupAsyncReadManager();
        FileSystem::Shutdown();
        SetLogEntryHandler(nullptr);
    }
};

inline ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new PersistentEnvironment);

// A temporary data folder, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "ludra_persistent_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_Root = pattern;
        else
            ADD_FAILURE() << "no temporary folder could be made from " << pattern;
    }
    ~TempFolder()
    {
        // Nothing when none was made: never the folder it would have been in.
        if (m_Root.empty())
            return;
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }
    std::string Path(const std::string& name) const { return m_Root + "/" + name; }

private:
    std::string m_Root;
};

// Object `id` of the serialized file at path (named `name` while it is
// read), made and read as a loaded object; null when the file is not one.
template <class T>
T* ReadBackObject(const std::string& path, const char* name, int64_t id)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SerializedFile* file = SerializedFile::Create();
    if (!file->InitializeReadFromMemory(name, bytes.data(), bytes.size(), 0))
    {
        file->Release();
        return nullptr;
    }
    T* read = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    file->ReadObject(id, kCreateAndRegister, true, nullptr, nullptr, *read);
    file->Release();
    return read;
}

inline TestObject* MakeTestObject(int32_t value)
{
    auto* object =
        static_cast<TestObject*>(Object::Produce(TestObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    object->value = value;
    object->ratio = float(value) * 0.5f;
    object->name = ("object " + std::to_string(value)).c_str();
    // Wrapping arithmetic: tests use identifiers up to the 32-bit limits.
    const uint32_t bits = uint32_t(value);
    object->list = {value, int32_t(bits + 1u), int32_t(0u - bits)};
    object->big = int64_t(value) << 40;
    object->flag = uint8_t(value & 1);
    return object;
}
}  // namespace persistenttest
