# Warnings (as errors), sanitizers and the profile-guided build's order for the project's own targets.
function(thornvale_project_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wformat=2 -Werror)
    # GCC 12 at -O3 reports overlaps in inlined std::string copies that cannot happen (GCC bug 105329).
    target_compile_options(${target} PRIVATE $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict>)
    if(THORNVALE_SANITIZE)
        target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
    # A profile-guided build compiles nothing of its own before the training battles have run.
    if(THORNVALE_PROFILE_TARGET)
        add_dependencies(${target} ${THORNVALE_PROFILE_TARGET})
    endif()
endfunction()
