// The guild's events, one set made on first use; each carries an empty
// argument and the object that changed as its sender.
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::union_
{
class UnionEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using E = vask::core::Event<vask::core::EventArgs*, System::Object*>;

    void Ctor();
    static UnionEvents* get_INS();
    KELTO_STATIC_MEMBER(UnionEvents*, INS);

    // The guild or its members changed.
    KELTO_MEMBER(E*, onChangedUnionInfoDomain);
    KELTO_MEMBER(E*, onCreateUnionSucc);
    KELTO_MEMBER(E*, onRefreshUnionApplicantList);
    KELTO_MEMBER(E*, onBuildTip);
    // The dissolution count-down ran out.
    KELTO_MEMBER(E*, onFinishCountDown);
    KELTO_MEMBER(E*, onUnionWarChanged);
    KELTO_MEMBER(E*, onUnionWarCastleChanged);
};

class UnionEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The context is not used.
    KELTO_METHOD_DECL(static UnionEvents*, GetUnionEvents, (System::Object*)) { return UnionEvents::get_INS(); }
};
}  // namespace vask::zuv::union_
