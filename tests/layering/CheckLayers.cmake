# Fails when a file of the core includes a layer it must not know:
#   cmake -DSOURCE_DIR=<repository> -P tests/layering/CheckLayers.cmake
# numbers knows only itself; dice, contests and render build on numbers alone; pools
# on numbers and dice; expressions on all of those. No part of the core includes Qt, the CLI or the app.
set(allowed_numbers numbers)
set(allowed_dice numbers dice)
set(allowed_pools numbers dice pools)
set(allowed_contests numbers contests)
set(allowed_render numbers render)
set(allowed_expressions numbers dice pools contests render expressions)

set(violations "")
foreach(layer numbers dice pools contests render expressions)
  file(GLOB sources "${SOURCE_DIR}/src/${layer}/*.h" "${SOURCE_DIR}/src/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
        list(FIND allowed_${layer} "${CMAKE_MATCH_1}" found)
        if(found EQUAL -1)
          string(APPEND violations "\n  ${source}: ${line}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<Q")
        string(APPEND violations "\n  ${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes across the layers of the core:${violations}")
endif()
