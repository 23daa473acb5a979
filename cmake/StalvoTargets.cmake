# stalvo_library(name SOURCES files... [PUBLIC deps...] [PRIVATE deps...]): a static library
# of the calling folder with its sources listed one by one (headers too, so that IDEs and the
# check below see them). PUBLIC names what the library's own headers include, PRIVATE what only
# its .cpp files use. A library of headers only is an INTERFACE library.
function(stalvo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "stalvo_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    add_library(${name} INTERFACE ${ARG_SOURCES})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  endif()
  stalvo_check_listed()
endfunction()

# At the end of the calling folder's CMakeLists.txt, fails the configuration when a .cpp or .h
# file of the folder (or of the sub-folders named after SUBFOLDERS) is in no target's sources:
# a file added without listing it would otherwise be left out of the build unnoticed.
function(stalvo_check_listed)
  cmake_parse_arguments(ARG "" "" "SUBFOLDERS" ${ARGN})
  get_directory_property(scheduled STALVO_CHECK_LISTED)
  set_property(DIRECTORY APPEND PROPERTY STALVO_CHECK_LISTED_SUBFOLDERS ${ARG_SUBFOLDERS})
  if(NOT scheduled)
    set_directory_properties(PROPERTIES STALVO_CHECK_LISTED ON)
    cmake_language(DEFER CALL stalvo_check_listed_now)
  endif()
endfunction()

function(stalvo_check_listed_now)
  get_directory_property(subfolders STALVO_CHECK_LISTED_SUBFOLDERS)
  set(patterns *.cpp *.h)
  foreach(sub ${subfolders})
    list(APPEND patterns ${sub}/*.cpp ${sub}/*.h)
  endforeach()
  list(TRANSFORM patterns PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  file(GLOB present ${patterns})
  set(listed)
  get_directory_property(targets BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND listed ${source})
    endforeach()
  endforeach()
  # The other platform's files, which this build leaves out on purpose.
  get_directory_property(others STALVO_LISTED_ELSEWHERE)
  list(TRANSFORM others PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(APPEND listed ${others})
  list(REMOVE_ITEM present ${listed})
  if(present)
    list(TRANSFORM present REPLACE "^${PROJECT_SOURCE_DIR}/" "")
    string(REPLACE ";" ", " present "${present}")
    message(FATAL_ERROR "Not in any target's sources: ${present}. List each file in "
                        "${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt.")
  endif()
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
