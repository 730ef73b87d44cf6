// What the login has reached, for a front that shows it or waits on it:
// each step names itself once it succeeded ("channel init", "channel login",
// "platform token", "entry <id>", "games token <address>:<port>",
// "authorised", "game loader"). Nothing is reported until a front installs a
// sink; no milestone carries a token, ticket, key or password.
#pragma once

namespace vask::zuv::login
{
using LoginProgressSink = void (*)(const char* milestone);

// Main thread only; none takes the sink away.
void InstallLoginProgress(LoginProgressSink sink);
void ReportLoginProgress(const char* milestone);
}  // namespace vask::zuv::login
