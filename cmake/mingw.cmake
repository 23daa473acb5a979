# What both mingw-w64 toolchain files share: Debian's -posix compilers (std::thread and
# std::mutex need its threading model) for the architecture the including file names in
# STALVO_MINGW_ARCH, and static links, so there are no DLLs to ship beside a program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${STALVO_MINGW_ARCH})

set(CMAKE_C_COMPILER ${STALVO_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${STALVO_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${STALVO_MINGW_ARCH}-w64-mingw32-windres)

# Libraries and headers come from the mingw-w64 tree only; the build's helper programs from the
# host.
set(CMAKE_FIND_ROOT_PATH /usr/${STALVO_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
