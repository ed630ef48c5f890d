# Runs kestro-cli under --max-memory on evaluations and outputs whose lists are large
# and fails when the process's peak resident memory goes well past the limit: every
# large list an evaluation or an output builds must count against the budget, not only
# what the dictionary keeps.
#   cmake -DCLI=<kestro-cli> -DTIME=/usr/bin/time -P tests/memory/PeakUnderTheLimit.cmake
if(NOT EXISTS "${TIME}")
  message("SKIP: no ${TIME} to measure the peak")
  return()
endif()

set(limit_mb 64)
# The program itself, its output and the allocator's slack, beyond the budget.
set(slack_mb 32)

# A chain of hard definitions, each the double of the one before, the last used twice:
# every definition mixes the rest over its value, and each text it builds is kept.
set(chain "a0~1d2;")
foreach(i RANGE 1 29)
  math(EXPR previous "${i} - 1")
  string(APPEND chain "a${i}~2*a${previous};")
endforeach()
string(APPEND chain "a29+a29\n")
set(chainFile "${CMAKE_CURRENT_BINARY_DIR}/PeakUnderTheLimit-chain.txt")
file(WRITE "${chainFile}" "${chain}")

# A batch of distinct lines, many times what the limit keeps: the dictionary must let
# the least recently used go.
set(batch "${CMAKE_CURRENT_BINARY_DIR}/PeakUnderTheLimit-batch.txt")
set(lines "")
foreach(i RANGE 1 60000)
  string(APPEND lines "1d6+${i}\n")
endforeach()
file(WRITE "${batch}" "${lines}")

# Each case is the arguments after --max-memory, separated by "|"; "<" before a file
# name reads standard input from it; a case that starts with "!" must also finish (exit
# status 0) rather than be refused.
set(cases
  "--profile|(1d300)*(1d300)*(1d30)"
  "--profile|(1d100000)*(1d30)"
  "--profile|(1d300000)*2"
  "--profile|1d300/1d300*1d10"
  "--profile|(1d100)d(1d100)"
  "--profile|(1d256)d(1d256)"
  "--profile|(1d1000)*(1d1000)"
  "--profile|largestset(pool(2000d6))"
  "--profile|highest(pool(500d6,500d8),400)"
  "--profile|pairwins(pool(300d6),pool(300d8))"
  "--profile|10000d6"
  "--profile|100d6!"
  "--profile|successes(1d10,10000,8,10)"
  "--profile|-|<${chainFile}"
  "--profile|1d20000000"
  "--svg|1d200000"
  "--svg|1d20000000"
  "--report|1d400000"
  "--csv|1d200000"
  "--roll|5000000|3d6"
  "--profile|explode(1d6,30000)"
  "--csv|explode(1d6,30000)"
  "!--profile|-|<${batch}")

set(failures "")
foreach(case ${cases})
  set(mustFinish OFF)
  if(case MATCHES "^!(.*)")
    set(mustFinish ON)
    set(case "${CMAKE_MATCH_1}")
  endif()
  string(REPLACE "|" ";" arguments "${case}")
  set(input "")
  list(GET arguments -1 last)
  if(last MATCHES "^<(.*)")
    set(input INPUT_FILE "${CMAKE_MATCH_1}")
    list(REMOVE_AT arguments -1)
  endif()
  string(SUBSTRING "${case}" 0 60 shown)
  execute_process(
    COMMAND "${TIME}" -f "%M" "${CLI}" --max-memory ${limit_mb}M ${arguments}
    ${input}
    OUTPUT_QUIET
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
  # Exit status 3 is a refusal by the budget, which is a fine answer here.
  string(REGEX MATCH "([0-9]+)[ \t\r\n]*$" peak "${err}")
  set(peak_kb "${CMAKE_MATCH_1}")
  if(peak_kb STREQUAL "")
    string(APPEND failures "\n  ${shown}: no peak measured (${err})")
    continue()
  endif()
  math(EXPR peak_mb "${peak_kb} / 1024")
  message("${shown}: peak ${peak_mb} MB, exit status ${status}")
  math(EXPR allowed "${limit_mb} + ${slack_mb}")
  if(peak_mb GREATER allowed)
    string(APPEND failures "\n  ${shown}: peak ${peak_mb} MB under --max-memory ${limit_mb}M")
  endif()
  if(mustFinish AND NOT status EQUAL 0)
    string(APPEND failures "\n  ${shown}: refused (exit status ${status}) where it must finish")
  elseif(NOT (status EQUAL 0 OR status EQUAL 3))
    string(APPEND failures "\n  ${shown}: exit status ${status}")
  endif()
endforeach()
file(REMOVE "${batch}" "${chainFile}")

if(failures)
  message(FATAL_ERROR "Evaluations past their memory budget:${failures}")
endif()
