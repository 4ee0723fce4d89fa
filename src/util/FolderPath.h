#pragma once

#include <string>
#include <vector>

// The folders that make up a path, from the top down, each as a full path with backslashes:
// "D:/Shots/2026/" gives "D:\Shots" and "D:\Shots\2026". Forward and back slashes count
// alike, repeated ones as one. The root ("D:", "D:\", "\", "\\server\share") is not listed:
// it cannot be created.
std::vector<std::string> FolderChain(const std::string& path);
