#!/usr/bin/env bash
# Applies the project's .clang-format to every C++ file.
cd "$(dirname "$0")/.." && git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs -r clang-format -i
