# A cross build runs its unit tests in one start of the emulator (wine or qemu-user, the
# toolchain's CMAKE_CROSSCOMPILING_EMULATOR) rather than one per case. Its black-box tests
# are the native suite's CrossBuild cases, given this build's binary and how to run it;
# the native build (make test builds it first) supplies the generator and the reference.
set(PEXOR_NATIVE_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/default CACHE PATH
    "Native build whose tests and reference binary the cross tests use")
# The test helpers name a generator; the native one is the only one built.
target_compile_definitions(pexor_tests PRIVATE
  PEXOR_HOSTGEN="${PEXOR_NATIVE_BUILD_DIR}/pexor-hostgen")
if(WIN32)
  set(runner ${CMAKE_SOURCE_DIR}/tools/scripts/wine-run.sh)
  set(system windows)
  set(emulator_environment PEXOR_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix)
else()
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " runner)
  set(system linux)
  set(emulator_environment)
endif()
# Left out: a test that runs this binary again as another user (it must run natively).
add_test(NAME unit_tests COMMAND pexor_tests --gtest_brief=1 --gtest_filter=-*AsNobody)
set_tests_properties(unit_tests PROPERTIES TIMEOUT 600 ENVIRONMENT "${emulator_environment}")
add_test(NAME black_box COMMAND ${PEXOR_NATIVE_BUILD_DIR}/pexor_tests --gtest_filter=CrossBuildTest.*)
set_tests_properties(black_box PROPERTIES TIMEOUT 600
  REQUIRED_FILES ${PEXOR_NATIVE_BUILD_DIR}/pexor_tests
  ENVIRONMENT "PEXOR_CROSS_BINARY=$<TARGET_FILE:pexor>;PEXOR_CROSS_RUNNER=${runner};PEXOR_CROSS_SYSTEM=${system};${emulator_environment}")
