cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header from a layer above its own.
# Run as: cmake -DSOURCE_DIR=<repo> -P cmake/CheckLayers.cmake
#
# Layers, top to bottom (a folder may include its own headers and those of
# the folders listed for it):
#
#   app                          everything below
#   children                     finance, school, widgets, core, platform
#   finance                      school, widgets, core, platform
#   staff                        widgets, core, platform
#   school                       widgets, core, platform
#   widgets                      core, platform
#   core                         platform
#   platform                     nothing of the program
#
# children and staff never include each other; children may use finance,
# finance uses neither. school holds the school-wide windows (login and
# administrators, school settings, interface style, data maintenance, the
# tools); children and finance open them, school opens none of theirs. Tests follow the folder they test; the shared test
# support in tests/common uses the core and the platform only.
set(allowed_app      app children staff finance school widgets core platform)
set(allowed_children children finance school widgets core platform)
set(allowed_staff    staff widgets core platform)
set(allowed_finance  finance school widgets core platform)
set(allowed_school   school widgets core platform)
set(allowed_widgets  widgets core platform)
set(allowed_core     core platform)
set(allowed_platform platform)
set(layers app children staff finance school widgets core platform)

set(violations "")
foreach(layer IN LISTS layers)
  foreach(root "${SOURCE_DIR}/${layer}" "${SOURCE_DIR}/tests/${layer}")
    file(GLOB_RECURSE files "${root}/*.cpp" "${root}/*.h")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")
        if(target STREQUAL "common" OR NOT target IN_LIST layers)
          continue()
        endif()
        if(NOT target IN_LIST allowed_${layer})
          file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
          string(APPEND violations "  ${rel}: ${layer} includes ${target}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
file(GLOB common_files "${SOURCE_DIR}/tests/common/*.cpp" "${SOURCE_DIR}/tests/common/*.h")
foreach(file IN LISTS common_files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(app|children|staff|finance|school|widgets)/")
  foreach(line IN LISTS includes)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    string(APPEND violations "  ${rel}: shared test support includes a layer above the core: ${line}\n")
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that go up a layer:\n${violations}")
endif()
