# The CJK fonts the program draws 宋体 and 黑体 with: copies of the installed
# Noto CJK faces whose character map gives every ideograph's glyph one code
# point, so that the text of a PDF reads back as the characters drawn
# (cmake/TrimCjkFont.py says why). They are written into the build tree from
# the Debian font package; platform/CjkFonts loads them from KG_FONT_DIR.

set(KG_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(KG_NOTO_CJK_DIR /usr/share/fonts/opentype/noto CACHE PATH "Folder of the installed Noto CJK collections")

# fontTools comes with Debian's python3-fonttools, which only the system
# interpreter sees; a python3 found earlier on PATH may lack it.
if(NOT KG_FONT_PYTHON)
  find_program(path_python3 python3)
  foreach(python IN ITEMS /usr/bin/python3 ${path_python3})
    execute_process(COMMAND ${python} -c "import fontTools" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(NOT failed)
      set(KG_FONT_PYTHON ${python} CACHE FILEPATH "Python interpreter with fontTools")
      break()
    endif()
  endforeach()
endif()
if(NOT KG_FONT_PYTHON)
  message(FATAL_ERROR "The print fonts need fontTools: install python3-fonttools (scripts/install-deps.sh)")
endif()

set(print_fonts)
# kg_print_font(<collection> <family> <output>): one face of an installed collection.
function(kg_print_font collection family output)
  set(source ${KG_NOTO_CJK_DIR}/${collection})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: install fonts-noto-cjk (scripts/install-deps.sh)")
  endif()
  add_custom_command(
    OUTPUT ${KG_FONT_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KG_FONT_DIR}
    COMMAND ${KG_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/TrimCjkFont.py ${source} ${family} ${KG_FONT_DIR}/${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/TrimCjkFont.py ${source}
    COMMENT "Writing the print font ${output}"
    VERBATIM)
  set(print_fonts ${print_fonts} ${KG_FONT_DIR}/${output} PARENT_SCOPE)
endfunction()

kg_print_font(NotoSerifCJK-Regular.ttc "Noto Serif CJK SC" NotoSerifCJKscUnified-Regular.otf)
kg_print_font(NotoSerifCJK-Bold.ttc "Noto Serif CJK SC" NotoSerifCJKscUnified-Bold.otf)
kg_print_font(NotoSansCJK-Regular.ttc "Noto Sans CJK SC" NotoSansCJKscUnified-Regular.otf)
kg_print_font(NotoSansCJK-Bold.ttc "Noto Sans CJK SC" NotoSansCJKscUnified-Bold.otf)
add_custom_target(kg_print_fonts ALL DEPENDS ${print_fonts})
