// A Substance archive (class 184): the package that holds the compiled graphs
// procedural materials take their outputs from, and the linked data kept for
// clone materials, one block per prototype. Its class initialisation makes
// the Substance system and its clean-up destroys it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Containers/dynamic_array.h"

class SubstanceSystem;

class SubstanceArchive : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_SubstanceArchive;
    using Super = NamedObject;
    static const ObjectTransferRedirects<SubstanceArchive> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<SubstanceArchive>("SubstanceArchive", false); }
    static void InitializeClass() {}
    static void PostInitializeClass();
    static void CleanupClass();
    static SubstanceSystem* g_SubstanceSystem;

    SubstanceArchive(MemLabelId label, ObjectCreationMode mode);
    ~SubstanceArchive() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const uint8_t* GetBufferData() const { return m_PackageData.data(); }
    uint32_t GetBufferSize() const { return m_PackageData.size(); }
    void SetPackageData(const uint8_t* bytes, size_t size);

    bool SaveLinkedBinaryData(const std::string& prototype, const void* data, size_t size);
    bool IsCloneDataAvailable(const std::string& prototype) const;
    const uint8_t* GetLinkedBinaryData(const std::string& prototype) const;
    // The kit's linked data carries no length of its own.
    size_t GetLinkedBinaryDataSize(const std::string& prototype) const;
    void ThreadedCleanup();

    // The state of the linking pass now running.
    bool m_IsPushed = false;
    std::set<std::string> m_PushedPrototypes;

private:
    dynamic_array<uint8_t> m_PackageData;
    std::map<std::string, std::pair<uint8_t*, size_t>> m_LinkedBinaryData;
};

void RegisterClass_SubstanceArchive();
