# What of the suite a cross build runs itself: the unit tests. The black-box tests
# (tests/run/*_test.cpp) stay native and run this build's binary through the emulator
# (see cross_tests.cmake); the terminal session needs tmux on the build machine.
list(FILTER PEXOR_TEST_SOURCES EXCLUDE REGEX "/tests/run/[^/]*_test\\.cpp$")
list(FILTER PEXOR_TEST_SOURCES EXCLUDE REGEX "/tests/console/terminal_session_test\\.cpp$")
if(WIN32)
  # Tests built on POSIX fixtures (FIFOs, sockets, other users, file-size limits, child
  # processes) have their Windows counterparts in tests/platform/win32/.
  list(FILTER PEXOR_TEST_SOURCES EXCLUDE REGEX "/tests/run/")
  # Spellings that differ in case only are one file on Windows: the resolver's tests
  # of such variants hold on POSIX only.
  list(FILTER PEXOR_TEST_SOURCES EXCLUDE REGEX "/tests/platform/dos_names_test\\.cpp$")
  foreach(source ${PEXOR_TEST_SOURCES})
    file(STRINGS ${source} posix_only
         REGEX "#include \"(support/posix_fixtures|run/host_fixture)\\.hpp\"")
    if(posix_only)
      list(REMOVE_ITEM PEXOR_TEST_SOURCES ${source})
    endif()
  endforeach()
endif()
