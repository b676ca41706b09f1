# Debian has no GoogleTest for mingw-w64; its sources (libgtest-dev, /usr/src/googletest)
# build it here with the cross compiler, under the GTest:: names the suite links.
set(PEXOR_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${PEXOR_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main gmock gmock_main)
  # Not our code: our warning flags do not apply to it.
  set_target_properties(${library} PROPERTIES COMPILE_OPTIONS "-w")
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
