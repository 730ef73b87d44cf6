// The platform download: http and https over libcurl's multi interface (the
// server's certificate verified), and file URLs read from the application
// folder only. Transfers advance only when the main loop pumps them between
// frames (UpdateWWWConnections), so every report arrives on the main thread.
// A transfer whose web stream holds its limit of buffers pauses instead of
// waiting.
#pragma once

#include <string>

class WWW;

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
