// A joint that holds the two bodies in the relative pose they had when its
// frames were first built.
#pragma once

#include "Runtime/Dynamics/Joint.h"

class FixedJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID_FixedJoint;
    using Super = Joint;
    static const ObjectTransferRedirects<FixedJoint> kTransferRedirects;
    static void RegisterClass();

    FixedJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void Reset() override;
    void Create() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

void RegisterClass_FixedJoint();
