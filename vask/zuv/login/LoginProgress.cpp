/*
 * Holds one process-wide sink and hands it each milestone; a report without a sink or a text is
 * dropped.
 */
#include "vask/zuv/login/LoginProgress.h"

namespace vask::zuv::login
{
namespace
{
LoginProgressSink gSink = nullptr;
}  // namespace

void InstallLoginProgress(LoginProgressSink sink)
{
    gSink = sink;
}

void ReportLoginProgress(const char* milestone)
{
    if (gSink != nullptr && milestone != nullptr)
        gSink(milestone);
}
}  // namespace vask::zuv::login
