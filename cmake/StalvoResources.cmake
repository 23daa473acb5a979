# The programs' icons and, in a Windows build, their resources (icon, version information,
# application manifest). The icons are drawn as SVG files in packaging/icons/; the PNG files and
# the Windows icon files are made from them in the build, never committed.

find_program(STALVO_RSVG_CONVERT rsvg-convert)
if(NOT STALVO_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing (scripts/install-deps.sh installs librsvg2-bin)")
endif()

set(STALVO_ICON_SOURCE_DIR ${PROJECT_SOURCE_DIR}/packaging/icons)

# stalvo_icon_pngs(out_var ICON name SIZES n...): rules in the calling folder that draw
# packaging/icons/<name>.svg as <name>-<n>.png in its build folder, one per size; out_var
# receives the PNG files.
function(stalvo_icon_pngs out_var)
  cmake_parse_arguments(ARG "" "ICON" "SIZES" ${ARGN})
  set(svg ${STALVO_ICON_SOURCE_DIR}/${ARG_ICON}.svg)
  set(pngs)
  foreach(size ${ARG_SIZES})
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${ARG_ICON}-${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
      COMMAND ${STALVO_RSVG_CONVERT} --width=${size} --height=${size} --format=png
              --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing ${ARG_ICON}.svg at ${size} px"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()

# stalvo_qt_program_icon(target ICON name): the icon drawn at the sizes a window's title bar,
# task bar and switcher take, built into the Qt program `target` as the resources
# ":/icons/<name>-<size>.png" (common/qt/program_identity.cpp reads them).
function(stalvo_qt_program_icon target)
  cmake_parse_arguments(ARG "" "ICON" "" ${ARGN})
  stalvo_icon_pngs(pngs ICON ${ARG_ICON} SIZES 16 24 32 48 64 128 256)
  qt_add_resources(${target} ${ARG_ICON}_icon PREFIX /icons BASE ${CMAKE_CURRENT_BINARY_DIR}/icons
                   FILES ${pngs})
endfunction()

if(NOT WIN32)
  return()
endif()

find_program(STALVO_ICOTOOL icotool)
if(NOT STALVO_ICOTOOL)
  message(FATAL_ERROR "icotool is missing (scripts/install-deps.sh installs icoutils)")
endif()

# The sizes a Windows icon file holds: the title bar's and the lists' (16, 24), the desktop's
# at 100 % and 150 % (32, 48) and the large views' (256, stored as PNG as Windows expects).
set(STALVO_WINDOWS_ICON_SIZES 16 24 32 48 256)

# stalvo_windows_resources(target ICON name DESCRIPTION text): gives the Windows program
# `target` its resources: packaging/icons/<name>.svg as the program's icon, the version
# information from the project's version, and the application manifest.
function(stalvo_windows_resources target)
  cmake_parse_arguments(ARG "" "ICON;DESCRIPTION" "" ${ARGN})
  stalvo_icon_pngs(pngs ICON ${ARG_ICON} SIZES ${STALVO_WINDOWS_ICON_SIZES})
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/icons/${ARG_ICON}.ico)
  set(bitmaps ${pngs})
  list(FILTER bitmaps EXCLUDE REGEX "-256\\.png$")
  set(large ${pngs})
  list(FILTER large INCLUDE REGEX "-256\\.png$")
  add_custom_command(
    OUTPUT ${ico}
    COMMAND ${STALVO_ICOTOOL} --create --output=${ico} ${bitmaps} --raw=${large}
    DEPENDS ${pngs}
    COMMENT "Making ${ARG_ICON}.ico"
    VERBATIM)

  get_target_property(program_name ${target} OUTPUT_NAME)
  if(NOT program_name)
    set(program_name ${target})
  endif()
  get_target_property(suffix ${target} SUFFIX)
  if(NOT suffix)
    set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
  endif()
  set(STALVO_RESOURCE_FILE_NAME ${program_name}${suffix})
  set(STALVO_RESOURCE_PROGRAM ${program_name})
  set(STALVO_RESOURCE_DESCRIPTION "${ARG_DESCRIPTION}")
  set(STALVO_RESOURCE_ICON ${ico})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(STALVO_RESOURCE_ARCHITECTURE amd64)
  else()
    set(STALVO_RESOURCE_ARCHITECTURE x86)
  endif()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${program_name}.manifest)
  set(STALVO_RESOURCE_MANIFEST ${manifest})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${manifest} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${program_name}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ico};${manifest}")
  target_sources(${target} PRIVATE ${rc} ${ico})
endfunction()
