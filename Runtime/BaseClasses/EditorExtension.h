// The base of nearly every concrete engine class; adds nothing to Object.
#pragma once

#include "Runtime/BaseClasses/ObjectDefines.h"

class EditorExtension : public Object
{
public:
    static constexpr int32_t kClassID = ClassID_EditorExtension;
    using Super = Object;
    static void RegisterClass() { RegisterObjectClass<EditorExtension>("EditorExtension", false); }

    EditorExtension(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    ~EditorExtension() override { EditorExtension::ThreadedCleanup(); }
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // Each class's own destructor runs its own clean-up before its members go.
    void ThreadedCleanup() {}
};

void RegisterClass_EditorExtension();
