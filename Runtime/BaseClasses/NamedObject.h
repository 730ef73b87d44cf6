// An asset with a name (the first serialized field of every named asset).
#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Containers/ConstantString.h"

class NamedObject : public EditorExtension
{
public:
    static constexpr int32_t kClassID = ClassID_NamedObject;
    using Super = EditorExtension;
    // Registered as abstract, so its factory is ProduceNothing and instances come from derived
    // classes. EditorExtension is registered first if it is not known yet.
    static void RegisterClass() { RegisterObjectClass<NamedObject>("NamedObject", true); }

    NamedObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    // Qualified, so the call is bound to this class's own cleanup.
    ~NamedObject() override { NamedObject::ThreadedCleanup(); }
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;

    void ThreadedCleanup() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Required because the class declares its own Transfer; without it the static_assert in
    // RegisterObjectClass fails.
    static const ObjectTransferRedirects<NamedObject> kTransferRedirects;

protected:
    ConstantString m_Name;
};

void RegisterClass_NamedObject();
