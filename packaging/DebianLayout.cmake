# Run by cpack on the staged files before the .deb is made, to give them
# Debian's layout: the program in /usr/games, as for every game; the manual
# page and the changelog compressed without a time stamp (gzip -9n, so the
# same sources give the same package); the licence in the copyright file,
# which takes the place of LICENSE.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
set(doc ${usr}/share/doc/gravelantern)
set(source ${CPACK_GRAVELANTERN_PACKAGING_DIR})

file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/gravelantern ${usr}/games/gravelantern)
file(REMOVE_RECURSE ${usr}/bin)
# What dh_strip leaves out beyond a plain strip: the compilers' notes.
execute_process(COMMAND ${CPACK_GRAVELANTERN_STRIP} --remove-section=.comment
                        --remove-section=.note ${usr}/games/gravelantern
                COMMAND_ERROR_IS_FATAL ANY)

file(REMOVE ${doc}/LICENSE)
file(COPY_FILE ${source}/copyright ${doc}/copyright)
file(COPY_FILE ${source}/changelog.Debian ${doc}/changelog.Debian)
foreach(file ${doc}/changelog.Debian ${usr}/share/man/man6/gravelantern.6)
  execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(MAKE_DIRECTORY ${usr}/share/lintian/overrides)
file(COPY_FILE ${source}/lintian-overrides ${usr}/share/lintian/overrides/gravelantern)
