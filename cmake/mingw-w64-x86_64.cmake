# Toolchain: 64-bit Windows with Debian's mingw-w64; programs run under Wine.
set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# ctest runs every test program through Wine's 64-bit loader (never
# /usr/bin/wine, which prefers the 32-bit loader when wine32 is present).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
