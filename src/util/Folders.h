#pragma once

#include <string>

bool DirectoryExists(const std::string& path);
// A file, not a folder, of that name exists.
bool FileExists(const std::string& path);
// Anything of that name exists, file or folder.
bool PathExists(const std::string& path);

// Creates the folder with every missing folder above it, top down; forward and back slashes
// count alike and a trailing one is ignored. A bare drive or share counts as existing.
// Raises vcl::Exception "Unable to create directory" for an empty path, and "Unable to create
// directory '<folder>': <reason>" for the first folder that cannot be created, a file of that
// name in the way included.
void ForceDirectories(const std::string& path);
