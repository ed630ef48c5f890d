# The layering check on small made-up trees, one include each:
#   cmake -DWORK_DIR=<empty folder> -P tests/layering/CheckLayersCases.cmake
# Each row: the file (under src/), the line it holds, and whether the check must pass;
# a failure's message names the file (or the text of a fourth field).
cmake_minimum_required(VERSION 3.22)
set(check ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

set(cases
  # Relative includes are judged by the folder they reach.
  "numbers/Random.cpp|#include \"../app/storage/ListText.h\"|fail"
  "numbers/Random.cpp|#include \"../dice/KeptSum.h\"|fail"
  "dice/Keep.cpp|#include \"../numbers/Decimal.h\"|pass"
  "numbers/Random.cpp|#include \"../../tests/dice/DiceTestSupport.h\"|fail"
  # Through the common root, quoted or angled.
  "dice/Keep.cpp|#include \"render/Report.h\"|fail"
  "contests/Ties.cpp|#include <dice/KeptSum.h>|fail"
  "expressions/Expression.cpp|#include \"render/Report.h\"|pass"
  "expressions/Expression.cpp|#include \"pools/Pool.h\"|pass"
  "pools/Pool.cpp|#include \"expressions/Expression.h\"|fail"
  # Beside the file, and a header of the own layer not written yet.
  "numbers/Random.cpp|#include \"Decimal.h\"|pass"
  "render/Table.cpp|#include \"render/Later.h\"|pass"
  # Qt and headers beyond the standard library.
  "render/Table.cpp|#include <QString>|fail"
  "cli/Output.cpp|#include <QtCore/QString>|fail"
  "app/windows/MainWindow.cpp|#include <QtWidgets/QMainWindow>|pass"
  "expressions/Expression.h|#include <unistd.h>|fail"
  "numbers/Random.cpp|#include \"gtest/gtest.h\"|fail"
  "cli/Output.cpp|#include <unistd.h>|pass"
  "numbers/Random.cpp|  #  include   <vector>|pass"
  # The front ends: cli never the application, the application never cli.
  "cli/Output.cpp|#include \"app/storage/ListText.h\"|fail"
  "app/main.cpp|#include \"cli/Output.h\"|fail"
  "app/main.cpp|#include \"expressions/Expression.h\"|pass"
  # A folder of src/ without a row in the table.
  "mobile/Page.cpp|#include \"numbers/Decimal.h\"|fail|src/mobile has no row"
)

# The headers the rows include, so that they resolve as in the real tree.
set(headers numbers/Decimal.h dice/KeptSum.h render/Report.h expressions/Expression.h pools/Pool.h
  app/storage/ListText.h cli/Output.h)

set(failures "")
set(index 0)
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  set(named "src/${file}")
  list(LENGTH fields length)
  if(length GREATER 3)
    list(GET fields 3 named)
  endif()
  math(EXPR index "${index} + 1")
  set(tree ${WORK_DIR}/case${index})
  file(REMOVE_RECURSE ${tree})
  foreach(header IN LISTS headers)
    file(WRITE ${tree}/src/${header} "#pragma once\n")
  endforeach()
  file(WRITE ${tree}/tests/dice/DiceTestSupport.h "#pragma once\n")
  file(WRITE ${tree}/src/${file} "// a file of the case\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${check}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    set(outcome pass)
  else()
    set(outcome fail)
  endif()
  if(NOT outcome STREQUAL expected)
    string(APPEND failures "\n  src/${file} with '${line}': expected ${expected}, got ${outcome}\n${out}")
  elseif(outcome STREQUAL "fail" AND NOT out MATCHES "${named}")
    string(APPEND failures "\n  src/${file} with '${line}': the message does not say \"${named}\"\n${out}")
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()

if(failures)
  message(FATAL_ERROR "The layering check judged wrongly:${failures}")
endif()
