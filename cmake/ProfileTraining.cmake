# The training battles of the profile-guided release build (see ProfileGuided.cmake), run with the
# instrumented simulator: cmake -DSIMULATOR=... -DCONTENT=... -DSCENARIOS=... -DPROFILE_DIR=... -P this file.
# Their seeds are none of those the speed figures, the benches and the pinned hashes use (1 to 11), and
# they cover every size the figures name and both ways the simulator runs: one battle, and a series.
foreach(_name SIMULATOR CONTENT SCENARIOS PROFILE_DIR)
    if(NOT DEFINED ${_name})
        message(FATAL_ERROR "ProfileTraining.cmake: ${_name} is not given")
    endif()
endforeach()

# Counts merge into the files already there: an earlier run's would mix with this one's.
file(REMOVE_RECURSE "${PROFILE_DIR}")
file(MAKE_DIRECTORY "${PROFILE_DIR}")

set(_battles
    "--units 25 --seeds 21..24"
    "--units 50 --seed 25"
    "--units 100 --seed 26"
    "--units 100 --seed 27"
    "--units 200 --seed 28"
    "--units 400 --seed 29"
    "--scenario ${SCENARIOS}/skirmish.json --seeds 30..32")
foreach(_battle IN LISTS _battles)
    separate_arguments(_arguments UNIX_COMMAND "${_battle}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env THORNVALE_CONTENT_DIR=${CONTENT} ${SIMULATOR} ${_arguments}
        RESULT_VARIABLE _status OUTPUT_QUIET ERROR_VARIABLE _errors)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "training battle `${_battle}` failed (${_status}): ${_errors}")
    endif()
endforeach()
file(TOUCH "${PROFILE_DIR}/trained")
