# cmake -DPROGRAM=<benchmark program> -DFILTER=<benchmarks to run> -P check_json_output.cmake
# Runs the benchmarks once, briefly, with JSON output and fails unless
# standard output is one JSON report with at least one benchmark in it:
# nothing a benchmark's set-up prints (a game folder it writes, for example)
# may reach standard output.
cmake_minimum_required(VERSION 3.19)
execute_process(COMMAND "${PROGRAM}" "--benchmark_filter=${FILTER}" --benchmark_min_time=0.001
                        --benchmark_format=json
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}:\n${err}")
endif()
string(JSON count ERROR_VARIABLE jsonError LENGTH "${out}" benchmarks)
if(jsonError)
  string(SUBSTRING "${out}" 0 2000 start)
  message(FATAL_ERROR "standard output is not one JSON report (${jsonError}); it begins:\n${start}")
endif()
if(count LESS 1)
  message(FATAL_ERROR "the report holds no benchmark:\n${out}")
endif()
message(STATUS "${count} benchmark(s) reported in JSON")
