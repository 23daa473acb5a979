# Every test ctest runs has a home folder of its own below the build folder, never the user's:
# HOME, the XDG config, data, cache and runtime folders, and no USERPROFILE. test-home.cmake sets
# them in ctest's own environment as ctest reads the tests, so every test has them, those
# discovered from a test program included, and makes the folders. The folder is kept from run to
# run, as a user's home is: what one run leaves there (a file dialog's history, say) the next
# meets. Remove build/<dir>/test-home for a fresh one.
set(STALVO_TEST_HOME ${PROJECT_BINARY_DIR}/test-home)
configure_file(${CMAKE_CURRENT_LIST_DIR}/test-home.cmake.in ${PROJECT_BINARY_DIR}/test-home.cmake
               @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${PROJECT_BINARY_DIR}/test-home.cmake)
if(NOT WIN32)
  add_test(NAME TestHome COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/test-home-check.sh
                                 ${STALVO_TEST_HOME})
endif()
