# The layers of src/ and what each may include: one row per folder of src/.
# A row names the folders of src/ whose headers the layer's files may include, and
#   Qt      Qt's headers (<QString>, <QtWidgets/...>)
#   system  headers beyond the C++ standard library (<unistd.h>)
# A layer without those two includes only the C++ standard library's headers.
# Read by tests/layering/CheckLayers.cmake (in the build and in ctest) and by
# kestro_layer() below; a target links only to the layers its row names.
set(KESTRO_LAYER_TABLE
  "numbers:     numbers"
  "dice:        numbers dice"
  "pools:       numbers dice pools"
  "contests:    numbers contests"
  "render:      numbers render"
  "expressions: numbers dice pools contests render expressions"
  "cli:         numbers dice pools contests render expressions cli system"
  "web:         numbers dice pools contests render expressions cli web system"
  "app:         numbers dice pools contests render expressions app Qt system"
)

# KESTRO_LAYERS: the layers in the table's order; KESTRO_LAYER_<layer>: its row.
set(KESTRO_LAYERS "")
foreach(row IN LISTS KESTRO_LAYER_TABLE)
  if(NOT row MATCHES "^([a-z]+):(.*)$")
    message(FATAL_ERROR "Layers.cmake: a row reads \"layer: what it may include\", not \"${row}\"")
  endif()
  set(layer ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  string(REGEX REPLACE "[ \t]+" ";" allowed "${allowed}")
  list(APPEND KESTRO_LAYERS ${layer})
  set(KESTRO_LAYER_${layer} ${allowed})
endforeach()

# The build side (not needed by the script mode of CheckLayers.cmake).
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

set(KESTRO_LAYERS_CHECK ${CMAKE_CURRENT_LIST_DIR}/../tests/layering/CheckLayers.cmake)
get_filename_component(KESTRO_LAYERS_CHECK ${KESTRO_LAYERS_CHECK} ABSOLUTE)
set(KESTRO_LAYERS_TABLE_FILE ${CMAKE_CURRENT_LIST_FILE})

# kestro_layer(LAYER TARGET): TARGET is built from src/LAYER. It gets the shared
# include root, the strict warnings, and a dependency on the check of LAYER's
# includes, so that a file including a layer its row does not name fails the build.
function(kestro_layer layer target)
  if(NOT DEFINED KESTRO_LAYER_${layer})
    message(FATAL_ERROR "src/${layer} has no row in the layer table (cmake/Layers.cmake)")
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${KESTRO_STRICT_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY KESTRO_LAYER_TARGETS "${layer}:${target}")

  set(check kestro_layering_${layer})
  if(NOT TARGET ${check})
    # Globbed here, not in the source lists: a new header is checked from its first build.
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${layer}/*.h ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
    set(stamp ${PROJECT_BINARY_DIR}/layering/${layer}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLAYER=${layer} -P ${KESTRO_LAYERS_CHECK}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${files} ${KESTRO_LAYERS_CHECK} ${KESTRO_LAYERS_TABLE_FILE}
      COMMENT "Checking the includes of src/${layer}"
      VERBATIM)
    add_custom_target(${check} DEPENDS ${stamp})
  endif()
  add_dependencies(${target} ${check})
endfunction()

# Called once every target exists: a layer's target links only to the targets of the
# layers its row names (kestro_core counting as all of the core's), so the link graph
# and the include rule cannot drift apart.
function(kestro_check_layer_links)
  get_property(entries GLOBAL PROPERTY KESTRO_LAYER_TARGETS)
  foreach(entry IN LISTS entries)
    string(REPLACE ":" ";" pair "${entry}")
    list(GET pair 0 layer)
    list(GET pair 1 target)
    set(layer_of_${target} ${layer})
  endforeach()
  set(problems "")
  foreach(entry IN LISTS entries)
    string(REPLACE ":" ";" pair "${entry}")
    list(GET pair 0 layer)
    list(GET pair 1 target)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    if(kestro_core IN_LIST links)
      get_target_property(core kestro_core INTERFACE_LINK_LIBRARIES)
      list(APPEND links ${core})
    endif()
    foreach(link IN LISTS links)
      if(DEFINED layer_of_${link} AND NOT layer_of_${link} IN_LIST KESTRO_LAYER_${layer})
        string(APPEND problems "\n  ${target} (src/${layer}) links ${link} (src/${layer_of_${link}})")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Links the layer table does not allow (cmake/Layers.cmake):${problems}")
  endif()
endfunction()
