# The Windows build takes nlohmann-json's headers (header only, arch-independent) from
# Debian's nlohmann-json3-dev through a directory of its own: putting the whole of
# /usr/include on the cross compiler's path would mix Linux headers into the build.
set(PEXOR_JSON_SOURCE_DIR /usr/include/nlohmann CACHE PATH "nlohmann-json headers")
if(NOT EXISTS ${PEXOR_JSON_SOURCE_DIR}/json.hpp)
  message(FATAL_ERROR "nlohmann-json headers not found in ${PEXOR_JSON_SOURCE_DIR} "
                      "(Debian package nlohmann-json3-dev)")
endif()
set(PEXOR_JSON_INCLUDE_DIR ${CMAKE_BINARY_DIR}/json-include)
file(COPY ${PEXOR_JSON_SOURCE_DIR} DESTINATION ${PEXOR_JSON_INCLUDE_DIR})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${PEXOR_JSON_INCLUDE_DIR})
