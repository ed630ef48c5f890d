# Runs kestro-cli under --max-memory on evaluations whose working lists are large and
# fails when the process's peak resident memory goes well past the limit: every large
# list an evaluation builds must count against the budget, not only what it keeps.
#   cmake -DCLI=<kestro-cli> -DTIME=/usr/bin/time -P tests/memory/PeakUnderTheLimit.cmake
if(NOT EXISTS "${TIME}")
  message("SKIP: no ${TIME} to measure the peak")
  return()
endif()

set(limit_mb 64)
# The program itself, its output and the allocator's slack, beyond the budget.
set(slack_mb 32)
set(texts
  "(1d300)*(1d300)*(1d30)"
  "(1d100000)*(1d30)"
  "(1d300000)*2"
  "1d300/1d300*1d10"
  "(1d100)d(1d100)"
  "(1d256)d(1d256)"
  "(1d1000)*(1d1000)"
  "largestset(pool(2000d6))"
  "highest(pool(500d6,500d8),400)"
  "pairwins(pool(300d6),pool(300d8))")

set(failures "")
foreach(text ${texts})
  execute_process(
    COMMAND "${TIME}" -f "%M" "${CLI}" --max-memory ${limit_mb}M --profile "${text}"
    OUTPUT_QUIET
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
  # Exit status 3 is a refusal by the budget, which is a fine answer here.
  string(REGEX MATCH "([0-9]+)[ \t\r\n]*$" peak "${err}")
  set(peak_kb "${CMAKE_MATCH_1}")
  if(peak_kb STREQUAL "")
    string(APPEND failures "\n  ${text}: no peak measured (${err})")
    continue()
  endif()
  math(EXPR peak_mb "${peak_kb} / 1024")
  message("${text}: peak ${peak_mb} MB, exit status ${status}")
  math(EXPR allowed "${limit_mb} + ${slack_mb}")
  if(peak_mb GREATER allowed)
    string(APPEND failures "\n  ${text}: peak ${peak_mb} MB under --max-memory ${limit_mb}M")
  endif()
  if(NOT (status EQUAL 0 OR status EQUAL 3))
    string(APPEND failures "\n  ${text}: exit status ${status}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "Evaluations past their memory budget:${failures}")
endif()
