# Windows x86-64 with Debian's mingw-w64. The posix thread model gives std::thread and
# friends; the C++ runtime and winpthread are linked in statically (see CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PEXOR_TARGET_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PEXOR_TARGET_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PEXOR_TARGET_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PEXOR_TARGET_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${PEXOR_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under wine, in the private prefix the script keeps.
get_filename_component(PEXOR_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../../tools/scripts/wine-run.sh
                       ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PEXOR_WINE_RUN})
