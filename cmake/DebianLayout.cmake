# Runs inside cpack on the package's staged tree, before the .deb is made.
# Debian keeps games in /usr/games (lintian: package-section-games-but-
# contains-no-game); the program finds its data relative to itself, one
# folder up, so /usr/games/duovak reads /usr/share/duovak as /usr/bin/duovak
# did. The binary is also stripped of what dh_strip takes away, and lintian
# learns that the sample list is data the game reads, not documentation.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/duovak")
if(NOT programs)
    file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/duovak")
endif()
list(LENGTH programs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one bin/duovak in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}, found: ${programs}")
endif()
get_filename_component(bin "${programs}" DIRECTORY)
get_filename_component(usr "${bin}" DIRECTORY)
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${programs}" "${usr}/games/duovak")
file(GLOB left "${bin}/*")
if(NOT left)
    file(REMOVE_RECURSE "${bin}")
endif()
execute_process(COMMAND "${CPACK_DUOVAK_STRIP}" --remove-section=.comment --remove-section=.note
                        "${usr}/games/duovak"
                COMMAND_ERROR_IS_FATAL ANY)

# The package is built and installed by its users, not uploaded to Debian,
# so its first changelog entry closes no "intent to package" bug.
file(WRITE "${usr}/share/lintian/overrides/duovak"
     "duovak: package-contains-documentation-outside-usr-share-doc [usr/share/duovak/examples/plaatjes.txt]\n"
     "duovak: initial-upload-closes-no-bugs [usr/share/doc/duovak/changelog.Debian.gz:1]\n")
