# make package: a Debian package of the native build (CPack's DEB generator), with the
# dependencies dpkg-shlibdeps works out from the binaries.
install(FILES README.md docs/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pexor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The PEXOR developers")
set(CPACK_PACKAGE_CONTACT "The PEXOR developers <pexor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Message Flow report of the KEST bulletin-board host")
set(CPACK_PACKAGE_DESCRIPTION
    "PEXOR reads the message bases of a KEST multi-node bulletin-board host and writes the
Message Flow report: posts, ages and flow per area, with the daily report posted to the
sysop through the host's network spool.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only what the package needs: the test suite installs nothing.
set(CPACK_SOURCE_IGNORE_FILES /build/ /\\.git/)
# Packing builds nothing: the package test packs the build tree while other tests run
# its binaries, and a relink under them fails their runs. "make package" builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
