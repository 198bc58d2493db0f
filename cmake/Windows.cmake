# The Windows console build (cross-built with cmake/mingw-w64-x86_64.cmake):
# the win/ sides of the seams in place of the posix/ ones, and the test
# programs run under Wine in a private prefix.

# The Windows sides of the seams: the console and the program start in place
# of the POSIX ones, and the host's files for the core (the tests use them
# too), without directory notices.
set(OS_TERMINAL_SOURCES src/console/terminal/win/TerminalWin.cpp
                        src/console/terminal/win/ConsoleCells.cpp src/host/win/ProgramStartWin.cpp)
set(OS_FILES_SOURCES src/console/drive/win/HostFilesWin.cpp
                     src/console/drive/none/DirectoryNoticesNone.cpp src/console/win/WideText.cpp
                     src/host/win/HostSystemWin.cpp src/host/win/UserFoldersWin.cpp)
set(OS_OUTPUT_SOURCES src/maps/win/OutputSideWin.cpp src/console/terminal/win/ConsoleFont.cpp)

# One self-contained program: a player copies the .exe and nothing else, so no
# runtime DLL of the compiler may be needed beside the system's own.
add_link_options(-static)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# Wine runs the unit tests, their discovery after the build and the end-to-end
# set. The prefix is made once and reused; WINEDEBUG keeps Wine's own notes out
# of the test output.
set(GRAVELANTERN_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "Private Wine prefix for the Windows test programs")
find_program(GRAVELANTERN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
# A unit test whose fixture needs what only a POSIX host has skips itself
# under Wine with its reason (REQUIRE_POSIX_HOST, tests/unit/Fixtures.h): its
# behaviour is the Linux build's, the Windows side of it the end-to-end set's.

if(CMAKE_CROSSCOMPILING AND GRAVELANTERN_WINE)
  set(WINE_ENVIRONMENT WINEPREFIX=${GRAVELANTERN_WINEPREFIX} WINEDEBUG=-all)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${WINE_ENVIRONMENT} ${GRAVELANTERN_WINE})
  add_custom_command(OUTPUT ${GRAVELANTERN_WINEPREFIX}/system.reg
                     COMMAND env ${WINE_ENVIRONMENT} ${GRAVELANTERN_WINE} wineboot -i
                     COMMENT "Making the Wine prefix for the tests")
  add_custom_target(wine_prefix ALL DEPENDS ${GRAVELANTERN_WINEPREFIX}/system.reg)
  # The tests are listed when ctest starts, once the build has made the prefix.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

# GoogleTest built for the target from the sources Debian ships, with its own
# flags rather than the project's warnings.
set(GRAVELANTERN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GRAVELANTERN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
  # (its own CMake files name them GTest::gtest and GTest::gtest_main)
endif()
