// The story scenes' two criterion kinds that wait for the guide: a step
// appearing and a step disappearing. They join the story's kind table from
// here (the story lies below the guide) before its tables are read.
#pragma once

#include <cstdint>

#include "vask/zuv/drama/DramaKinds.h"

namespace vask::zuv::drama
{
class GuideParam;

// Met when the step is announced, or at once when it was announced last.
class GuideAppearingDramaDriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static GuideAppearingDramaDriteria*, Create, (GuideParam * param));
    System::Collections::IEnumerator* Wait() override;
    KELTO_MEMBER(int32_t, guideID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, guideStepID, .Flags(Kelto::kFieldPrivate));
};

// Met when the step is finished.
class GuideDisappearedDramaDriteria : public DramaCriteria
{
    KELTO_SCRIPT_CLASS(DramaCriteria)
public:
    KELTO_METHOD_DECL(static GuideDisappearedDramaDriteria*, Create, (GuideParam * param));
    System::Collections::IEnumerator* Wait() override;
    KELTO_MEMBER(int32_t, guideID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, guideStepID, .Flags(Kelto::kFieldPrivate));
};

class GuideCriteriaKinds : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Adds GUIDE_APPEARING (2) and GUIDE_DISAPPEARED (3) once.
    KELTO_METHOD_DECL(static void, Register, ());
    KELTO_STATIC_MEMBER(DramaCriteriaType*, GUIDE_APPEARING);
    KELTO_STATIC_MEMBER(DramaCriteriaType*, GUIDE_DISAPPEARED);
};
}  // namespace vask::zuv::drama
