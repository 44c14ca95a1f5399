cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header from a layer above its own, or
# writes a file anywhere but in platform/SafeFileWriter (see the end).
# Run as: cmake -DSOURCE_DIR=<repo> [-DQT_WIDGETS_DIR=<Qt's QtWidgets include folder>] -P cmake/CheckLayers.cmake
#
# Layers, top to bottom (a folder may include its own headers and those of
# the folders listed for it):
#
#   app                          everything below
#   children                     finance, school, widgets, core, platform
#   finance                      school, widgets, core, platform
#   staff                        widgets, core, platform
#   school                       widgets, core, platform (with its UI part)
#   widgets                      core, platform (with its UI part)
#   core                         platform, never its UI part
#   platform/ui                  platform
#   platform                     nothing of the program
#
# children and staff never include each other; children may use finance,
# finance uses neither. school holds the school-wide windows (login and
# administrators, school settings, interface style, data maintenance, the
# tools); children and finance open them, school opens none of theirs. Tests follow the folder they test; the shared test
# support in tests/common uses the core and the platform only.
set(allowed_app         app children staff finance school widgets core platform_ui platform)
set(allowed_children    children finance school widgets core platform_ui platform)
set(allowed_staff       staff widgets core platform_ui platform)
set(allowed_finance     finance school widgets core platform_ui platform)
set(allowed_school      school widgets core platform_ui platform)
set(allowed_widgets     widgets core platform_ui platform)
set(allowed_core        core platform)
set(allowed_platform_ui platform_ui platform)
set(allowed_platform    platform)
# The platform's tests (one executable) cover its UI part too.
set(allowed_tests_platform platform_ui platform)
set(layers app children staff finance school widgets core platform_ui platform)

set(violations "")
foreach(layer IN LISTS layers)
  # platform_ui is the folder platform/ui; platform itself leaves it out.
  string(REPLACE "_" "/" dir "${layer}")
  foreach(root "${SOURCE_DIR}/${dir}" "${SOURCE_DIR}/tests/${dir}")
    file(GLOB_RECURSE files "${root}/*.cpp" "${root}/*.h")
    if(layer STREQUAL "platform")
      list(FILTER files EXCLUDE REGEX "/platform/ui/")
    endif()
    set(allowed ${allowed_${layer}})
    if(root STREQUAL "${SOURCE_DIR}/tests/platform")
      set(allowed ${allowed_tests_platform})
    endif()
    foreach(file IN LISTS files)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")
        if(line MATCHES "\"platform/ui/")
          set(target platform_ui)
        endif()
        if(target STREQUAL "common" OR NOT target IN_LIST layers)
          continue()
        endif()
        if(NOT target IN_LIST allowed)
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

# The core and its tests need no widget and no display: no QtWidgets
# header, named by the folder (<QtWidgets/...>) or by one of the class
# headers in QT_WIDGETS_DIR (<QDialog>, <QTreeWidget>, ...).
set(widget_headers "")
if(QT_WIDGETS_DIR)
  file(GLOB widget_headers RELATIVE "${QT_WIDGETS_DIR}" "${QT_WIDGETS_DIR}/Q*")
  list(FILTER widget_headers EXCLUDE REGEX "\\.")
endif()
foreach(root "${SOURCE_DIR}/core" "${SOURCE_DIR}/tests/core")
  file(GLOB_RECURSE files "${root}/*.cpp" "${root}/*.h")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
      if(header MATCHES "^QtWidgets(/|$)" OR header IN_LIST widget_headers)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        string(APPEND violations "  ${rel}: the core includes a QtWidgets header: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# One file writer: every file the program writes goes through
# platform/SafeFileWriter (a temporary file, each write checked, synced,
# renamed over the old one). Elsewhere in the program's folders no
# QSaveFile, no C or POSIX file write, and no QFile opened for writing; a
# QBuffer of the same file may be opened for writing (it is memory).
set(write_calls "QSaveFile|std::ofstream|std::fstream|fopen[ \t]*\\(|fwrite[ \t]*\\(|::write[ \t]*\\(|O_WRONLY|O_RDWR|O_CREAT|QFile::copy")
set(write_modes "(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)")
foreach(dir app children staff finance school widgets core platform)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.h")
  list(FILTER files EXCLUDE REGEX "/platform/SafeFileWriter\\.(h|cpp)$")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "${write_calls}|${write_modes}")
    if(NOT lines)
      continue()
    endif()
    file(READ "${file}" text)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*//")
        continue()
      endif()
      if(line MATCHES "${write_calls}")
        string(APPEND violations "  ${rel}: writes a file outside platform/SafeFileWriter: ${line}\n")
        continue()
      endif()
      # A write mode: allowed only for a QBuffer declared in the same file.
      string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)(\\.|->)open[ \t]*\\(" opened "${line}")
      set(name "${CMAKE_MATCH_1}")
      if(NOT name OR NOT text MATCHES "QBuffer[ \t]+\\*?[ \t]*${name}[ \t]*[({;=]")
        string(APPEND violations "  ${rel}: opens a file for writing outside platform/SafeFileWriter: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that go up a layer or bring widgets into the core, or file writes beside the one writer:\n${violations}")
endif()
