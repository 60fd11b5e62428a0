# Run after a test program is linked: writes the names of its test suites and the number of
# cases of each to SUITES_FILE, as `set(suites ...)` and `set(suite_cases ...)`, for the program's
# entries in ctest (one entry a suite and a server mode).
#   cmake -DTEST_EXECUTABLE=<program> -DSUITES_FILE=<file> -P ListTestSuites.cmake
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} did not list its tests (${result}):\n${errors}")
endif()
set(suites "")
set(suite_cases "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin and ends with a dot (and maybe "  # TypeParam = ...").
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
    list(APPEND suite_cases 0)
  elseif(line MATCHES "^  [^ ]" AND suites)
    list(POP_BACK suite_cases cases)
    math(EXPR cases "${cases} + 1")
    list(APPEND suite_cases ${cases})
  endif()
endforeach()
file(WRITE "${SUITES_FILE}.new" "set(suites [==[${suites}]==])\nset(suite_cases ${suite_cases})\n")
file(COPY_FILE "${SUITES_FILE}.new" "${SUITES_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${SUITES_FILE}.new")
