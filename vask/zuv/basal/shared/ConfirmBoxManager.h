// The one entry through which screens ask for a standard box by its type
// (a question to confirm, a resource offer, an unlocked skill, a spent daily
// allowance), passing the type's arguments. Showing the boxes is the box
// host's: it installs the opener when the main module's boxes are set up;
// until then a request is logged and shows nothing.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Object.h"
#include "vask/zuv/basal/shared/MainTypes.h"

namespace vask::zuv::main
{
enum class ConfirmBoxType : int32_t
{
    // (message text, action run on confirmation)
    DEFAULT_BOX = 1,
    // (ResourcesType): the offer to buy more of the resource
    BUY_RES_BOX = 2,
    // (the skill): a skill opened by a new quality
    UNLOCK_SKILL_BOX = 3,
    // (purchases made, purchase limit)
    BUY_ELITE_REST_BOX = 4,
    // (text)
    EXPEDITION_REST_BOX = 5,
};
KELTO_ENUM(ConfirmBoxType)

class ConfirmBoxManager : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Params = Kelto::Array<System::Object*>;
    using Opener = Kelto::Delegate<void(ConfirmBoxType, Params*)>;

    // The one instance, made on first use.
    KELTO_METHOD_DECL(static ConfirmBoxManager*, GetInstance, ());
    // Hands the request to the installed opener; without one the request
    // is logged as a warning.
    KELTO_METHOD_DECL(void, OpenConfirmBox, (ConfirmBoxType type, Params* param));
    // None uninstalls.
    static void SetOpener(Opener* opener) { GetInstance()->opener = opener; }
    // The resource of the latest offer request, and the arguments of the
    // latest request of any type (each offer's price query keeps its own).
    KELTO_PROPERTY_DECL(
        basal::domain::ResourcesType, ResourceType, { return resourceType; }, { resourceType = value; })
    KELTO_PROPERTY_DECL(
        Params*, Param, { return param; }, { param = value; })

    KELTO_STATIC_MEMBER(ConfirmBoxManager*, INS);
    KELTO_MEMBER(Opener*, opener, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::ResourcesType, resourceType, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Params*, param, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::main
