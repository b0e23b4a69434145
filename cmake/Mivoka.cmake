# Build rules shared by every folder of the tree.

# Options of the system's own code: ANSI Win32 (no UNICODE), no exceptions
# (errors are results), warnings on, and the C run-time's own printf so that
# number texts ("%I64d", "%f") are the Windows run-time's.
function(mivoka_code_options target)
  mivoka_code_flags(${target})
  mivoka_precompiled(${target} mivoka_code_pch)
endfunction()

function(mivoka_code_flags target)
  target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wno-unused-parameter -Wno-cast-function-type
      $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
  target_compile_definitions(${target} PUBLIC
      _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX __USE_MINGW_ANSI_STDIO=0)
endfunction()

# Precompiled headers. Nearly every source includes windows.h (the tests
# also GoogleTest), and parsing it is most of a small file's compile time:
# about one second of two, three of four in a test. The header is compiled
# once per set of options, in a host library of its own, and every target
# with those options reuses it. It holds only what the sources include
# anyway (winsock2.h first, since it must come before windows.h); a target
# whose options differ from its host's gets GCC's warning and compiles as
# before.
option(MIVOKA_PRECOMPILED_HEADERS "compile windows.h (and GoogleTest) once per set of options" ON)
set(MIVOKA_PCH_SOURCE ${CMAKE_CURRENT_LIST_DIR}/pch/empty.cpp)
if(MIVOKA_PRECOMPILED_HEADERS)
  add_library(mivoka_code_pch STATIC ${MIVOKA_PCH_SOURCE})
  mivoka_code_flags(mivoka_code_pch)
  target_precompile_headers(mivoka_code_pch PRIVATE <winsock2.h> <windows.h>)
endif()

function(mivoka_precompiled target host)
  if(MIVOKA_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

# One static library per folder, from every source file of the folder. The
# folder is on the include path of the library and of its consumers, so a
# consumer includes "SString.h".
#   mivoka_library(sdk_core LIBS ZLIB::ZLIB)
function(mivoka_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;DEFINES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    # A folder whose first sources have not landed yet: header-only for now.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  mivoka_code_options(${target})
  if(ARG_DEFINES)
    target_compile_definitions(${target} PUBLIC ${ARG_DEFINES})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# A system library bound when the program first calls into it instead of
# when the program is loaded. Every library loaded at the start delays every
# program's first window (under Wine by tens of milliseconds for the printer
# and common dialog stack); the ones a program seldom needs are delay-loaded.
# The delay-load import library is made at configure time from the names of
# the toolchain's own import library; the target mivoka_delay_<name> stands
# in for <name> in a library's LIBS.
#   mivoka_delay_import(winspool winspool.drv)
function(mivoka_delay_import name dll)
  set(target mivoka_delay_${name})
  if(TARGET ${target})
    return()
  endif()
  find_library(MIVOKA_IMPORT_${name} NAMES lib${name}.a REQUIRED)
  execute_process(COMMAND ${CMAKE_NM} -g ${MIVOKA_IMPORT_${name}}
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " I __imp_[^\r\n]+" imports "${symbols}")
  list(REMOVE_DUPLICATES imports)
  set(def "LIBRARY ${dll}\nEXPORTS\n")
  foreach(entry IN LISTS imports)
    string(REGEX REPLACE "^ I __imp_" "" entry "${entry}")
    # 32-bit names carry the C prefix, which the definition file leaves out.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(REGEX REPLACE "^_" "" entry "${entry}")
    endif()
    string(APPEND def "${entry}\n")
  endforeach()
  set(folder ${CMAKE_BINARY_DIR}/delayimp)
  file(MAKE_DIRECTORY ${folder})
  # Made again only when the names changed: a new library would relink
  # every program at each configure.
  if(NOT EXISTS ${folder}/${name}.def OR NOT EXISTS ${folder}/lib${name}_delay.a)
    set(old_def "")
  else()
    file(READ ${folder}/${name}.def old_def)
  endif()
  if(NOT old_def STREQUAL def)
    set(flags)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(flags --kill-at)
    endif()
    # The definition file is kept only once its library is made.
    file(WRITE ${folder}/${name}.def.new "${def}")
    execute_process(COMMAND ${CMAKE_DLLTOOL} ${flags} --input-def ${folder}/${name}.def.new
                            --output-delaylib ${folder}/lib${name}_delay.a --dllname ${dll}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${folder}/${name}.def.new ${folder}/${name}.def)
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${folder}/lib${name}_delay.a)
endfunction()

# The system libraries the SDK binds late: printing, the common dialogs, the
# Internet and network services, the shell, signatures, alpha blending,
# sound, sound format conversion and the common controls (whose window
# classes exist only once their library is loaded: SWnd loads it before the
# first window of a class the process does not know).
mivoka_delay_import(comdlg32 comdlg32.dll)
mivoka_delay_import(winspool winspool.drv)
mivoka_delay_import(wininet wininet.dll)
mivoka_delay_import(netapi32 netapi32.dll)
mivoka_delay_import(shell32 shell32.dll)
mivoka_delay_import(bcrypt bcrypt.dll)
mivoka_delay_import(msimg32 msimg32.dll)
mivoka_delay_import(dsound dsound.dll)
mivoka_delay_import(msacm32 msacm32.dll)
mivoka_delay_import(comctl32 comctl32.dll)
# Bound late as well, and started by the SDK as they are bound (SdkStartup):
# the drawing library, sockets, the multimedia timers and OLE automation.
# The drawing library's import library also holds data of its own (encoder
# GUIDs, cached formats): it follows its delay-load twin in LIBS, which
# takes every function first.
mivoka_delay_import(gdiplus gdiplus.dll)
mivoka_delay_import(ws2_32 ws2_32.dll)
mivoka_delay_import(winmm winmm.dll)
mivoka_delay_import(oleaut32 oleaut32.dll)

# The script folders are built twice from the same sources: the diagnostic
# build of the IDE (name_diag: argument checks, error texts and records,
# thread checks; MIVOKA_DIAGNOSTIC=1) and the release build of the runtimes
# (name). SCRIPT_LIBS names other script libraries by their release name; the
# diagnostic build links their diagnostic twins.
#   mivoka_script_library(script_values LIBS sdk_core SCRIPT_LIBS script_engine)
function(mivoka_script_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;SCRIPT_LIBS" ${ARGN})
  set(diag_script_libs)
  foreach(lib IN LISTS ARG_SCRIPT_LIBS)
    list(APPEND diag_script_libs ${lib}_diag)
  endforeach()
  mivoka_library(${target} LIBS ${ARG_LIBS} ${ARG_SCRIPT_LIBS} DEFINES MIVOKA_DIAGNOSTIC=0)
  mivoka_library(${target}_diag LIBS ${ARG_LIBS} ${diag_script_libs} DEFINES MIVOKA_DIAGNOSTIC=1)
endfunction()

# Tests run under Wine in a private prefix (made by test.sh); a crash must end
# the program with a failure at once instead of opening the debugger.
set(WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix used by ctest")
set(MIVOKA_WINE_ENV
    "WINEPREFIX=${WINE_PREFIX}"
    "WINEDEBUG=-all,err+module"
    # One entry, its names joined by commas: a semicolon would split the
    # CMake list and leave only winedbg.exe turned off.
    "WINEDLLOVERRIDES=winedbg.exe,mscoree,mshtml,wmp=d"
    "LC_ALL=C.UTF-8")

# A Unix path as the Windows program sees it through Wine's Z: drive.
function(mivoka_wine_path out path)
  string(REPLACE "/" "\\" winpath "${path}")
  set(${out} "Z:${winpath}" PARENT_SCOPE)
endfunction()

# -O1 after the build type's -O3: the test code itself needs no speed, and
# GoogleTest's templates compile in about 60 % of the time (a small machine
# builds the whole tree minutes sooner). The code under test keeps -O3.
function(mivoka_test_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -O1)
  # __USE_MINGW_ANSI_STDIO as the system's libraries define it for their
  # users, so that a test without them shares the precompiled header too.
  target_compile_definitions(${target} PRIVATE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX __USE_MINGW_ANSI_STDIO=0)
endfunction()

# The test programs' precompiled header, made at the first test program
# (GoogleTest exists by then).
function(mivoka_test_precompiled target)
  if(NOT MIVOKA_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET mivoka_test_pch)
    add_library(mivoka_test_pch STATIC ${MIVOKA_PCH_SOURCE})
    mivoka_test_flags(mivoka_test_pch)
    target_link_libraries(mivoka_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(mivoka_test_pch PRIVATE <winsock2.h> <windows.h> <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM mivoka_test_pch)
endfunction()

# One GoogleTest program per library folder, from every source file of its
# test folder, registered as one ctest test (never one per case: Wine would
# start at build time). Tests may use exceptions. MIVOKA_TEST_DATA names the
# test folder (fixtures), MIVOKA_TEST_TEMP a scratch folder in the build tree.
# SPLIT name filter: the cases the GoogleTest filter names run as a second
# ctest test of that name, beside the rest, each with its own scratch folder
# (long seeded sequences that would hold one test past its time).
#   mivoka_test(sdk_core_tests LIBS sdk_core)
function(mivoka_test target)
  cmake_parse_arguments(ARG "NO_MAIN" "TIMEOUT" "LIBS;SPLIT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  mivoka_test_flags(${target})
  mivoka_test_precompiled(${target})
  if(ARG_NO_MAIN)
    target_link_libraries(${target} PRIVATE test_common GTest::gtest ${ARG_LIBS})
  else()
    target_link_libraries(${target} PRIVATE test_common GTest::gtest_main ${ARG_LIBS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_SPLIT)
    list(GET ARG_SPLIT 0 split_name)
    list(GET ARG_SPLIT 1 split_filter)
    mivoka_register_test(${target} ${target} ${ARG_TIMEOUT} --gtest_filter=-${split_filter})
    mivoka_register_test(${split_name} ${target} ${ARG_TIMEOUT} --gtest_filter=${split_filter})
  else()
    mivoka_register_test(${target} ${target} ${ARG_TIMEOUT})
  endif()
endfunction()

# The prefix the test programs' own prefixes are copied from: made by
# scripts/wine-prefix.sh (test.sh does) and never run itself.
set(MIVOKA_PREFIX_TEMPLATE "${WINE_PREFIX}-template")

# One ctest test running a test program, with its own scratch folder, its
# own X display and its own copy of the Wine prefix (scripts/test-isolated.sh),
# so that test programs that type, click, take the focus or fill the
# clipboard run side by side.
function(mivoka_register_test name program timeout)
  set(temp ${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp)
  file(MAKE_DIRECTORY ${temp})
  mivoka_wine_path(data_win ${CMAKE_CURRENT_SOURCE_DIR})
  mivoka_wine_path(temp_win ${temp})
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME ${name}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-isolated.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                     $<TARGET_FILE:${program}> ${ARGN}
             WORKING_DIRECTORY ${temp})
  else()
    add_test(NAME ${name} COMMAND ${program} ${ARGN} WORKING_DIRECTORY ${temp})
  endif()
  set_tests_properties(${name} PROPERTIES
      TIMEOUT ${timeout}
      ENVIRONMENT "${MIVOKA_WINE_ENV};MIVOKA_TEST_DATA=${data_win};MIVOKA_TEST_TEMP=${temp_win};MIVOKA_SHARED_PREFIX=${WINE_PREFIX};MIVOKA_PREFIX_TEMPLATE=${MIVOKA_PREFIX_TEMPLATE};MIVOKA_OWN_PREFIX=${CMAKE_CURRENT_BINARY_DIR}/${name}.prefix"
      FAIL_REGULAR_EXPRESSION "wine: Unhandled")
endfunction()

# A benchmark program: built with the system's options, never run by ctest.
function(mivoka_bench target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  mivoka_code_options(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# Test programs that make program contexts register the plain runtimes'
# class set before their first test (tests/common/scripthost).
function(mivoka_test_class_set target)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/scripthost/RuntimeClassSet.cpp)
  endif()
endfunction()
