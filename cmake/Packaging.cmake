# The Debian package of the game: `cpack -G DEB` in a build directory makes
# taldrift_<version>-1_<arch>.deb with the binary, taldrift-check and
# taldrift-replay with their manual pages, the desktop entry and the
# icons under /usr. dpkg-shlibdeps works out the dependencies from the binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taldrift)
set(CPACK_PACKAGE_VENDOR "Taldrift")
set(CPACK_PACKAGE_CONTACT "Taldrift maintainers <maintainers@taldrift.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "educational game about velocity and acceleration in frictionless space")
set(CPACK_PACKAGE_DESCRIPTION "Fly a ship turn by turn through seven beams without touching the obstacles:
every command lasts one second, in which the ship either fires its engine or
coasts. Every past position stays on screen, so the player sees how each burn
bent the path. The flight is scored from the fuel left and the time taken.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The install runs with DESTDIR set to the staging folder and the prefix /usr,
# so the desktop entry names /usr/bin/taldrift, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
