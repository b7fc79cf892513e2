# Adds the benchmark's tools to the whole program's build without touching its lists: pass it
# as -DCMAKE_PROJECT_Trovala_INCLUDE=<this file>. It runs right after project(Trovala), before
# trovala_core exists, so bench/CMakeLists.txt is read once the top-level list has been (a
# deferred call may not add a subdirectory, hence include).
function(trovala_bench_join)
    if(NOT TARGET trovala_bench_engine)
        include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CMakeLists.txt)
    endif()
endfunction()
cmake_language(DEFER CALL trovala_bench_join)
