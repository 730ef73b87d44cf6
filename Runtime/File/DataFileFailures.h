// Files of the data folder that could not be loaded and why, noted where a
// reader gives up so that a front end can report them all at the end and
// fail instead of playing on without them. The first reason for a path stays.
#pragma once

#include <string>
#include <utility>
#include <vector>

void RecordDataFileFailure(const std::string& path, const std::string& reason);
std::vector<std::pair<std::string, std::string>> GetDataFileFailures();
void ClearDataFileFailures();
