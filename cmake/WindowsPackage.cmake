# The Windows build's targets that need the program defined first: the
# stand-ins and the end-to-end set that drives them, and the players' zip.

# The stand-ins for the game, the editor, DOSBox and a source port: one
# program under four names that shows and logs the command line it was given.
if(GRAVELANTERN_TESTS)
  foreach(name blood mapedit dosbox nblood)
    add_executable(standin_${name} tests/windows/StandIn.cpp)
    set_target_properties(standin_${name} PROPERTIES OUTPUT_NAME ${name}
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standins)
    target_link_libraries(standin_${name} PRIVATE shell32)
  endforeach()
endif()

# The shared tests set up their fixtures with a few POSIX calls and headers.
foreach(program test_support ${TEST_PROGRAMS})
  if(TARGET ${program})
    target_compile_options(${program} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/windows/PosixCompat.h)
    target_include_directories(${program} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/tests/windows/include)
    # mingw's off_t and mode_t are narrower than the fixtures' POSIX ones.
    target_compile_definitions(${program} PRIVATE _FILE_OFFSET_BITS=64)
    target_compile_options(${program} PRIVATE -Wno-conversion)
  endif()
endforeach()

# The end-to-end set: the program under Wine in tmux, with the stand-ins.
find_program(PYTHON3 python3)
if(GRAVELANTERN_TESTS AND PYTHON3 AND WINE_ENVIRONMENT)
  add_test(NAME end_to_end_windows
           COMMAND env ${WINE_ENVIRONMENT} GRAVELANTERN_WINE=${GRAVELANTERN_WINE}
                   ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/e2e/windows_e2e.py
                   --binary $<TARGET_FILE:gravelantern>)
  set_tests_properties(end_to_end_windows PROPERTIES TIMEOUT 900)
endif()

# The zip for players: the program, a short plain-text README.txt for the
# player who double-clicks, the full README and the licence, side by side at
# its top level, so that unpacked into the game folder the program stands
# there, where it looks for the maps.
install(TARGETS gravelantern RUNTIME DESTINATION .)
install(FILES packaging/README.txt README.md LICENSE DESTINATION .)
set(CPACK_PACKAGE_NAME gravelantern)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME gravelantern-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
