cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header from a layer above its own.
# Run as: cmake -DSOURCE_DIR=<repo> -P cmake/CheckLayers.cmake
#
# Layers, top to bottom (a folder may include its own headers and those of
# the folders listed for it):
#   app                          everything below
#   children                     finance, core, widgets, platform
#   staff, finance               core, widgets, platform
#   core                         widgets, platform
#   widgets                      platform
#   platform                     nothing of the program
# Tests follow the folder they test; tests/common may use core and below.
set(allowed_app      app children staff finance core widgets platform)
set(allowed_children children finance core widgets platform)
set(allowed_staff    staff core widgets platform)
set(allowed_finance  finance core widgets platform)
set(allowed_core     core widgets platform)
set(allowed_widgets  widgets platform)
set(allowed_platform platform)
set(layers app children staff finance core widgets platform)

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
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(app|children|staff|finance)/")
  foreach(line IN LISTS includes)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    string(APPEND violations "  ${rel}: shared test support includes a layer above core: ${line}\n")
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that go up a layer:\n${violations}")
endif()
