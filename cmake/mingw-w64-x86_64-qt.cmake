# Cross-building Qt and the window program for 64-bit Windows with mingw-w64.
# As the engine's tool chain, but with the compiler's run-time libraries
# (libstdc++, libgcc, winpthread) as DLLs: Qt's DLLs use them, and one copy of
# them in the process is what lets exceptions and the C++ heap cross from the
# program into Qt and back.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
