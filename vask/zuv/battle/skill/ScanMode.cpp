#include "vask/zuv/battle/skill/ScanMode.h"

#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

namespace vask::zuv::skill
{
KELTO_DEFINE_ENUM_MEMBERS(ScanModeId, ::Kelto::kGameAssembly, "vask.zuv.skill", "ScanModeId",
                          Kelto::Member("FRONT", ScanModeId::FRONT), Kelto::Member("BACK", ScanModeId::BACK),
                          Kelto::Member("BACK_CENTER", ScanModeId::BACK_CENTER))

void ScanMode::EnsureModes()
{
    static const bool made = []
    {
        for (ScanModeId id : {ScanModeId::FRONT, ScanModeId::BACK, ScanModeId::BACK_CENTER})
        {
            std::string name;
            Kelto::FindEnumName(Kelto::ClassOf<ScanModeId>(), static_cast<int64_t>(id), name);
            Kelto::New<ScanMode>(static_cast<int32_t>(id), Kelto::Str(name));
        }
        return true;
    }();
    (void)made;
}

ScanMode* ScanMode::ForName(System::String* name)
{
    EnsureModes();
    return basal::XEnum::ForName<ScanMode>(name);
}

ScanMode* ScanMode::ForID(int32_t id)
{
    EnsureModes();
    return basal::XEnum::ForID<ScanMode>(id);
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::ScanMode)
