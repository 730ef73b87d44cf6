// The platform download: http and https over libcurl's multi interface (the
// server's certificate verified), and file URLs read from the application
// folder only. Transfers advance only when the main loop pumps them between
// frames (UpdateWWWConnections), so every report arrives on the main thread.
// A transfer whose web stream holds its limit of buffers pauses instead of
// waiting.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class WWW;

// The most bytes one download's body may have (a setting: the bytes arrive
// into memory); a longer one is refused with an error.
inline constexpr size_t kDefaultWWWBodyLimit = size_t(256) << 20;
void SetWWWBodyLimit(size_t bytes);
size_t GetWWWBodyLimit();

// Installs the platform download as the kind WWW::Create makes, and its pump
// into the web streams' per-frame update.
void InstallWWWConnections();
// Advances every running transfer; main thread.
void UpdateWWWConnections();
// The number of transfers still running.
int GetRunningWWWConnectionCount();
// The reason phrase of an HTTP status from our own table ("" when unknown).
const char* GetHTTPReasonPhrase(int status);
// A URL without its user name and password (query and fragment kept); the
// removed parts go to user and password.
std::string RemoveCredentialsFromURL(const std::string& url, std::string& user, std::string& password);

// What a redirect from one absolute URL to another may do: nothing when it
// leaves http and https or goes from https to http (or either does not
// parse); the caller's headers and login go along only to the same host and
// port.
enum RedirectRule
{
    kRedirectRefused,
    kRedirectToSameHost,
    kRedirectToOtherHost,
};
RedirectRule CheckRedirect(const std::string& from, const std::string& to);
// The response header text of a status and the received header lines: a
// "Status: HTTP/1.1 <status> <our phrase>" line, then "Name: value" per line
// with a colon (spaces after the colon dropped), each ended by a newline.
std::string FormatResponseHeaders(int status, const std::vector<std::string>& lines);
