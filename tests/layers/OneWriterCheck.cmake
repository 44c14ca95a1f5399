cmake_minimum_required(VERSION 3.25)
# Plants each kind of file write beside the one writer in a scratch tree and
# checks that cmake/CheckLayers.cmake refuses it, and that what is allowed
# (a QBuffer opened for writing, SafeFileWriter itself, reading) passes.
# Run as: cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P tests/layers/OneWriterCheck.cmake

set(refused_cases
  "QSaveFile file(path)\;"
  "QFile file(path)\; file.open(QIODevice::WriteOnly)\;"
  "auto *file = new QFile(path)\; file->open(QIODevice::ReadWrite | QIODevice::Truncate)\;"
  "QFile log(path)\; log.open(QFile::Append)\;"
  "FILE *f = fopen(name, \"wb\")\;"
  "std::ofstream out(name)\;"
  "const int fd = ::open(name, O_WRONLY | O_CREAT, 0600)\;"
  "QFile::copy(from, to)\;")
set(allowed_cases
  "QBuffer buffer\; buffer.open(QIODevice::WriteOnly)\;"
  "QFile file(path)\; file.open(QIODevice::ReadOnly)\;"
  "// QSaveFile is not used: see SafeFileWriter")

function(run_check tree result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
set(index 0)
foreach(kind refused allowed)
  foreach(body IN LISTS ${kind}_cases)
    math(EXPR index "${index} + 1")
    set(tree "${WORK_DIR}/case${index}")
    file(REMOVE_RECURSE "${tree}")
    file(WRITE "${tree}/core/Planted.cpp" "void Planted()\n{\n    ${body}\n}\n")
    run_check("${tree}" rc out)
    if(kind STREQUAL "refused" AND (rc EQUAL 0 OR NOT out MATCHES "core/Planted.cpp: (writes a file|opens a file for writing)"))
      string(APPEND failures "  not refused: ${body}\n")
    elseif(kind STREQUAL "allowed" AND NOT rc EQUAL 0)
      string(APPEND failures "  refused though allowed: ${body}\n${out}\n")
    endif()
  endforeach()
endforeach()
# The one writer itself may write.
set(tree "${WORK_DIR}/writer")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/platform/SafeFileWriter.cpp" "int fd = ::open(name, O_WRONLY | O_CREAT, 0600);\n")
run_check("${tree}" rc out)
if(NOT rc EQUAL 0)
  string(APPEND failures "  SafeFileWriter refused:\n${out}\n")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  message(FATAL_ERROR "The one-writer check is wrong:\n${failures}")
endif()
