# Cross build for Windows with MinGW-w64 (posix thread model, for std::thread and std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(GLIMPSO_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${GLIMPSO_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLIMPSO_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GLIMPSO_TRIPLE}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${GLIMPSO_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Floating point in SSE2 registers, as on x86_64: with the x87 unit's 80-bit intermediates, two
# equal distances computed in two places can compare unequal (the nearest airport then depends
# on where the compiler spilled a register). Every CPU that runs Windows 8 or later has SSE2.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
