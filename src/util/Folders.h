#pragma once

#include <string>

bool DirectoryExists(const std::string& path);

// Creates the folder with every missing folder above it. One trailing backslash is ignored;
// a path of fewer than three characters (a bare drive) counts as existing. False as soon as
// a folder cannot be created. An empty path raises "Unable to create directory".
bool ForceDirectories(const std::string& path);
