# A library made of every .cpp file in the calling folder (sub-folders excluded), but those
# named after EXCLUDE.
function(stalvo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest program made of every *_test.cpp in the calling folder, its cases registered
# with CTest one by one. A Windows build leaves out the files named after POSIX_ONLY (tests of
# the Linux platform layer or of faults only Linux has) and runs the program as one test under
# Wine, in a 64-bit prefix, and for a 32-bit build in a 32-bit prefix too.
function(stalvo_gtest name)
  cmake_parse_arguments(ARG "" "" "DEPS;POSIX_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(WIN32)
    foreach(file ${ARG_POSIX_ONLY})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    STALVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STALVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(WIN32)
    stalvo_wine_test(${name} ${name})
    return()
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# Registers the Windows program `target` (with ARGS) as the CTest test `name`, run under Wine;
# a 32-bit program is run a second time, as `name`.win32, in a 32-bit prefix. STALVO_EXPECT_WIN64
# tells the program which Windows it should find. RUNNER, a script taking the arguments of
# cmake/wine-run.sh, stands in for it where a test needs more than the one program.
function(stalvo_wine_test name target)
  cmake_parse_arguments(ARG "" "RUNNER" "ARGS" ${ARGN})
  set(run ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh)
  if(ARG_RUNNER)
    set(run ${ARG_RUNNER})
  endif()
  add_test(NAME ${name} COMMAND ${run} ${STALVO_WINE_ROOT}/win64 win64
           $<TARGET_FILE:${target}> ${ARG_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT STALVO_EXPECT_WIN64=1)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_test(NAME ${name}.win32 COMMAND ${run} ${STALVO_WINE_ROOT}/win32 win32
             $<TARGET_FILE:${target}> ${ARG_ARGS})
    set_tests_properties(${name}.win32 PROPERTIES TIMEOUT 600 ENVIRONMENT STALVO_EXPECT_WIN64=0)
  endif()
endfunction()
