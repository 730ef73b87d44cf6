// The list a scene's shared-assets file keeps at local identifier 1: the
// assets the scene brings in and the bundles whose preload data comes too.
#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

class PreloadData final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_PreloadData;
    using Super = NamedObject;
    static const ObjectTransferRedirects<PreloadData> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<PreloadData>("PreloadData", false); }

    struct Ref
    {
        int32_t instanceID = 0;
        static const char* GetTypeString() { return "PPtr<Object>"; }
        template <class T>
        void Transfer(T& transfer);
    };

    PreloadData(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // Its references list what to load; they keep nothing alive.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<Ref> m_Assets;
    std::vector<std::string> m_Dependencies;  // asset-bundle names
};

void RegisterClass_PreloadData();
