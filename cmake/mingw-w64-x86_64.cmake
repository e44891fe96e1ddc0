# Cross-building the engine and its tests for 64-bit Windows with Debian's
# mingw-w64 tool chain; ctest runs the .exe files under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZ31_ENGINE_ONLY=ON
# The posix thread model, because the engine's readers use std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(Z31_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${Z31_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${Z31_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${Z31_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${Z31_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in, so Wine (or a Windows machine)
# needs no DLL next to the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and gtest_discover_tests run the programs through Wine, by a script
# that starts a program again when Wine failed to start it (never when it ran).
find_program(Z31_WINE NAMES wine wine64)
if(Z31_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
endif()
