#pragma once

#include <string>

// Removes a folder and everything in it; false if anything stays.
bool RemoveFolderTree(const std::string& folder);
