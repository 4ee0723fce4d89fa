# The two halves of the program:
#   glimpso_core  - portable code, built natively on Linux and for Windows; never includes windows.h
#                   and links no Windows library
#   glimpso_shell - the Win32 shell (forms, tray, clipboard, registry, simulator transport), Windows only
# Each source folder adds its files with glimpso_portable() or glimpso_win32().

if(WIN32)
  enable_language(RC)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # Fully static: the exe needs no MinGW runtime DLL next to it.
  add_link_options(-static -static-libgcc -static-libstdc++)
  find_package(libjpeg-turbo CONFIG REQUIRED)
  set(GLIMPSO_JPEG_LIB libjpeg-turbo::jpeg-static)
  # The archives by their file names: MinGW's zlib has an import library beside its archive,
  # which would make Glimpso.exe need zlib1.dll.
  find_library(GLIMPSO_MINIZIP_LIB NAMES libminizip.a REQUIRED)
  find_library(GLIMPSO_ZLIB_LIB NAMES libz.a REQUIRED)
else()
  find_package(JPEG REQUIRED)
  set(GLIMPSO_JPEG_LIB JPEG::JPEG)
  find_library(GLIMPSO_MINIZIP_LIB NAMES minizip REQUIRED)
  find_package(ZLIB REQUIRED)
  set(GLIMPSO_ZLIB_LIB ZLIB::ZLIB)
endif()
# minizip writes the map's Google Earth archive (maps/KmzArchive).
find_path(GLIMPSO_MINIZIP_INCLUDE minizip/zip.h REQUIRED)

if(GLIMPSO_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
endif()

add_library(glimpso_core STATIC)
target_include_directories(glimpso_core PUBLIC ${PROJECT_SOURCE_DIR}/src)

# GlimpsoVersion.h: the project's version for the code and for the resource compiler.
configure_file(${PROJECT_SOURCE_DIR}/cmake/GlimpsoVersion.h.in ${PROJECT_BINARY_DIR}/generated/GlimpsoVersion.h @ONLY)
target_include_directories(glimpso_core PUBLIC ${PROJECT_BINARY_DIR}/generated)
# The JPEG coding runs on a pool of threads.
find_package(Threads REQUIRED)
target_link_libraries(glimpso_core PUBLIC ${GLIMPSO_JPEG_LIB} ${GLIMPSO_MINIZIP_LIB} ${GLIMPSO_ZLIB_LIB} Threads::Threads)
target_include_directories(glimpso_core PUBLIC ${GLIMPSO_MINIZIP_INCLUDE})

if(WIN32)
  add_library(glimpso_shell STATIC)
  target_link_libraries(glimpso_shell PUBLIC glimpso_core user32 gdi32 shell32 ole32 winmm comctl32 comdlg32 advapi32)
endif()

function(glimpso_portable)
  foreach(f IN LISTS ARGN)
    target_sources(glimpso_core PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
endfunction()

function(glimpso_win32)
  if(WIN32)
    foreach(f IN LISTS ARGN)
      target_sources(glimpso_shell PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  endif()
endfunction()
