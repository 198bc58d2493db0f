# The Debian package, built with `cpack -G DEB` in the build directory:
# gravelantern_1.0-1_<arch>.deb. Its dependencies come from the shared
# libraries the program links (dpkg-shlibdeps); DOSBox, needed only to play
# with the game's own DOS files, is a suggestion.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gravelantern)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the GRAVELANTERN developers")
set(CPACK_PACKAGE_CONTACT "GRAVELANTERN developers <gravelantern@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map browser and launcher for the game Blood")
set(CPACK_PACKAGE_DESCRIPTION
    "A full-screen text-mode browser for the user maps of the game Blood.
Started in the game directory, it lists every *.MAP file as a paged colour
grid. Keys play a map with or without monsters, start the game directly on
it, open it in the map editor, delete it or write the list of all maps to a
text file. The game runs under DOSBox or as a source port through a wrapper.
.
A map page shows a map's plan seen from above and its facts: counts, kills
at each difficulty, the episode files that list it and its check. The same
facts come on standard output with --info (--json for one JSON object a
map), and the plan alone with --preview, for file managers and fzf.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS dosbox)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's own layout on top of the installed files: the program in
# /usr/games, the compressed manual page, the copyright file and the
# package's changelog.
set(CPACK_GRAVELANTERN_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(CPACK_GRAVELANTERN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/DebianLayout.cmake)
include(CPack)
