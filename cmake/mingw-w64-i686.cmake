# Toolchain: 32-bit Windows with Debian's mingw-w64. These machines cannot run
# 32-bit code, so this configuration only proves that the tree compiles for it.
set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
