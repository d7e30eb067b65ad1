# A release build optimised with a profile of training battles, and with link-time optimisation.
#
# With THORNVALE_PROFILE_GUIDED on, the build first builds an instrumented simulator in a folder of its
# own (<build>/profile-training, configured with THORNVALE_PROFILE_STAGE=generate), runs the training
# battles of cmake/ProfileTraining.cmake with it, and only then compiles the project's own targets, with
# the counts it wrote (<build>/profile). Code the training never runs (the window, the menus, the
# services) is optimised as without a profile (-fprofile-partial-training), so only the battle's paths
# change. Neither form changes a battle: no option here lets the compiler reorder float operations, the
# instruction sets the project compiles for have no fused multiply-add, and the optimised simulator is
# checked against the pinned battle hashes once it is linked (apps/CMakeLists.txt).
#
# Link-time optimisation goes with the profile only: without one, its inlining made the simulator slower.
#
# After a source change the training build and the training run again (the object files that did not
# change keep the code of the earlier profile, which is only ever a matter of speed). GCC only.

set(THORNVALE_PROFILE_STAGE "" CACHE STRING "Internal: \"generate\" in the instrumented training build")
set(THORNVALE_PROFILE_DIR "" CACHE PATH "Internal: where the training build writes its counts")
mark_as_advanced(THORNVALE_PROFILE_STAGE THORNVALE_PROFILE_DIR)

if(THORNVALE_PROFILE_STAGE STREQUAL "generate")
    # The counts are named after each object's path below the build folder, which both builds share.
    add_compile_options(-fprofile-generate=${THORNVALE_PROFILE_DIR} -fprofile-prefix-path=${CMAKE_BINARY_DIR})
    add_compile_definitions(THORNVALE_PROFILE_GENERATE=1)
    add_link_options(-fprofile-generate=${THORNVALE_PROFILE_DIR})
    return()
endif()

if(NOT THORNVALE_PROFILE_GUIDED)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR THORNVALE_SANITIZE)
    message(WARNING "THORNVALE_PROFILE_GUIDED needs GCC and no sanitizers: building without a profile")
    return()
endif()

include(CheckIPOSupported)
check_ipo_supported(RESULT _ipo_supported OUTPUT _ipo_output LANGUAGES CXX)
if(NOT _ipo_supported)
    message(WARNING "THORNVALE_PROFILE_GUIDED: no link-time optimisation here (${_ipo_output}): building without a profile")
    return()
endif()

include(ExternalProject)
set(_training_dir "${CMAKE_BINARY_DIR}/profile-training")
set(_profile_dir "${CMAKE_BINARY_DIR}/profile")
set(_training_sim "${_training_dir}/apps/thornvale-sim")
set(_training_args
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DTHORNVALE_PROFILE_STAGE=generate
    -DTHORNVALE_PROFILE_DIR=${_profile_dir}
    -DTHORNVALE_BUILD_TESTS=OFF
    -DTHORNVALE_BUILD_BENCH=OFF
    -DTHORNVALE_BUILD_SDL=OFF)
if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND _training_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
# Built every time the project is: its own build tells what changed.
ExternalProject_Add(thornvale_profile_training_build
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${_training_dir}"
    CMAKE_ARGS ${_training_args}
    BUILD_COMMAND ${CMAKE_COMMAND} --build "${_training_dir}" --target thornvale-sim
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS "${_training_sim}")

# The training battles, run again whenever the instrumented simulator or the content changed.
file(GLOB_RECURSE _training_content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/*")
set(_trained "${_profile_dir}/trained")
add_custom_command(OUTPUT "${_trained}"
    COMMAND ${CMAKE_COMMAND} -DSIMULATOR=${_training_sim} -DCONTENT=${PROJECT_SOURCE_DIR}/data
        -DSCENARIOS=${PROJECT_SOURCE_DIR}/bench/scenarios -DPROFILE_DIR=${_profile_dir}
        -P "${PROJECT_SOURCE_DIR}/cmake/ProfileTraining.cmake"
    DEPENDS "${_training_sim}" thornvale_profile_training_build "${PROJECT_SOURCE_DIR}/cmake/ProfileTraining.cmake"
        ${_training_content}
    COMMENT "Running the training battles for the release build's profile"
    VERBATIM)
add_custom_target(thornvale_profile DEPENDS "${_trained}")

# No counts for a file the simulator does not build, and the simulator's ending differs in the training
# build (it writes the counts): neither is worth a warning.
add_compile_options(-fprofile-use=${_profile_dir} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
    -fprofile-partial-training -Wno-missing-profile -Wno-coverage-mismatch)
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
# GCC 12 inlining std::string's append at link time reports copies of impossible sizes (as with
# -Wrestrict, GCC bug 105329).
add_link_options(-Wno-stringop-overflow)
set(THORNVALE_PROFILE_TARGET thornvale_profile)
