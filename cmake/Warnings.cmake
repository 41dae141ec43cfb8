# Warnings as errors in the project's own code, on request (the test script
# asks for it, so that a warning fails every build, not only the one that
# compiled the unit): every target of ours that compiles sources, from the
# libraries to the tests, tools and benchmarks, whichever folder adds it.
# JUCE's module units and the assets its tool generates keep their warnings:
# they are the framework's.
option (HARMOSET_WARNINGS_AS_ERRORS "Treat warnings in the project's own code as errors" OFF)

set (HARMOSET_FRAMEWORK_TARGETS HarmosetJuce HarmosetJuceGui HarmosetAssets)

# Every target made in `dir` and the folders below it.
function (harmoset_targets_below dir out)
    get_property (targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property (subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)

    foreach (subdirectory ${subdirectories})
        harmoset_targets_below (${subdirectory} below)
        list (APPEND targets ${below})
    endforeach()

    set (${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once, after every folder has added its targets.
function (harmoset_apply_warnings_as_errors)
    if (NOT HARMOSET_WARNINGS_AS_ERRORS)
        return()
    endif()

    harmoset_targets_below (${CMAKE_SOURCE_DIR} targets)

    foreach (target ${targets})
        get_target_property (type ${target} TYPE)

        if (type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
            AND NOT target IN_LIST HARMOSET_FRAMEWORK_TARGETS)
            target_compile_options (${target} PRIVATE -Werror)
        endif()
    endforeach()
endfunction()
