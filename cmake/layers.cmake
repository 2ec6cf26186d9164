# The layers of the tree as CMake targets, and the table the layering test checks the sources against.
#
# vt_folder_library(<target> <folder> [EXCLUDE <file>...] [DEPS <target>...])
#   One library for the *.cpp files of a folder (globbed, so new files need no edit here), linked to
#   exactly the targets the folder may use. With no sources it is an INTERFACE library.
# vt_layer(<target> <folder> [FILES <file>...])
#   Registers an existing target: its folder, or, with FILES, only those files (paths from the
#   source root) when a folder holds more than one target.
#
# The test `layering` reads every registered folder's sources and fails on an #include "dir/..."
# of a file whose target is not among the includer's target's dependencies (direct or not). It also
# holds the headers of outside libraries (SDL, OpenGL ES, EGL, SQLite, libcurl, libsodium,
# emscripten) to the folders that wrap them, over every source of the tree: that table is
# SYSTEM_HEADERS in tools/check-layers, as some of those folders are not built in every configuration.

function(vt_layer target folder)
  cmake_parse_arguments(L "" "" "FILES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VT_LAYER_TARGETS ${target})
  set_property(GLOBAL PROPERTY VT_LAYER_FOLDER_${target} ${folder})
  set_property(GLOBAL PROPERTY VT_LAYER_FILES_${target} "${L_FILES}")
endfunction()

function(vt_folder_library target folder)
  cmake_parse_arguments(L "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(x ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${x})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
  vt_layer(${target} ${folder})
endfunction()

# Writes build/layers.txt: one line per target, "target;folder;files;allowed targets".
function(vt_write_layer_table path)
  get_property(targets GLOBAL PROPERTY VT_LAYER_TARGETS)
  set(out "")
  foreach(t ${targets})
    # Transitive closure over the registered targets.
    set(seen "")
    set(queue ${t})
    while(queue)
      list(POP_FRONT queue cur)
      get_target_property(type ${cur} TYPE)
      set(links "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(l ${cur} LINK_LIBRARIES)
        if(l)
          list(APPEND links ${l})
        endif()
      endif()
      get_target_property(il ${cur} INTERFACE_LINK_LIBRARIES)
      if(il)
        list(APPEND links ${il})
      endif()
      foreach(dep ${links})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
        if(TARGET "${dep}" AND dep MATCHES "^vt_" AND NOT dep IN_LIST seen)
          list(APPEND seen ${dep})
          list(APPEND queue ${dep})
        endif()
      endforeach()
    endwhile()
    get_property(folder GLOBAL PROPERTY VT_LAYER_FOLDER_${t})
    get_property(files GLOBAL PROPERTY VT_LAYER_FILES_${t})
    string(REPLACE ";" "," files "${files}")
    string(REPLACE ";" "," seen "${seen}")
    string(APPEND out "${t}|${folder}|${files}|${seen}\n")
  endforeach()
  file(WRITE ${path} "${out}")
endfunction()
