/*
 * Makes the shared set of guild events and gives each event its full name.
 */
#include "vask/zuv/union/UnionEvents.h"

#include <string>

namespace vask::zuv::union_
{
namespace
{
// Adds the class prefix, so "onBuildTip" becomes "UnionEvents.onBuildTip".
UnionEvents::E* Named(const char* name)
{
    return Kelto::New<UnionEvents::E>(Kelto::Str(std::string("UnionEvents.") + name));
}
}  // namespace

void UnionEvents::Ctor()
{
    onChangedUnionInfoDomain = Named("onChangedUnionInfoDomain");
    onCreateUnionSucc = Named("onCreateUnionSucc");
    onRefreshUnionApplicantList = Named("onRefreshUnionApplicantList");
    onBuildTip = Named("onBuildTip");
    onFinishCountDown = Named("onFinishCountDown");
    onUnionWarChanged = Named("onUnionWarChanged");
    onUnionWarCastleChanged = Named("onUnionWarCastleChanged");
}

UnionEvents* UnionEvents::get_INS()
{
    // The first call makes the set and later calls return it, so that subscribers and those who
    // trigger meet on the same event objects.
    if (INS == nullptr)
        INS = Kelto::New<UnionEvents>();
    return INS;
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionEvents, "", "UnionEvents")
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionEventsEx, "", "UnionEventsEx")
