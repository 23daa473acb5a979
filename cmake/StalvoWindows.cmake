# What a Windows build (cmake/mingw-*.cmake) takes from the host: GoogleTest built from Debian's
# source package, the header-only libraries, and Wine to run the programs it makes.

set(STALVO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built with the Windows compiler (Debian package googletest)")
if(NOT EXISTS ${STALVO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${STALVO_GOOGLETEST_SOURCE} "
                      "(scripts/install-deps.sh installs the googletest package)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its targets carry the names GTest::gtest, GTest::gmock, … as the installed package's do.
add_subdirectory(${STALVO_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The host's header-only libraries, through a folder of their own: putting the host's include
# folder on the Windows compiler's path would hide mingw-w64's C library behind glibc's.
set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
function(stalvo_host_header_library target folder)
  find_path(found_${target} ${folder} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT found_${target})
    message(FATAL_ERROR "${folder} headers not found in /usr/include")
  endif()
  file(CREATE_LINK ${found_${target}}/${folder} ${host_headers}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${host_headers})
endfunction()
stalvo_host_header_library(nlohmann_json::nlohmann_json nlohmann)
stalvo_host_header_library(CLI11::CLI11 CLI)

# ctest runs the Windows programs under Wine, in prefixes inside the build folder.
set(STALVO_WINE_ROOT ${PROJECT_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh
    ${STALVO_WINE_ROOT}/win64 win64)
