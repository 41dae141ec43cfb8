# AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first
# report. Applied to every target of the project, JUCE's modules included,
# so that the sanitizer runtime sees all the code it runs. The fuzzers'
# project sets HARMOSET_SANITIZE before it includes this file.
option (HARMOSET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set (HARMOSET_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)

if (HARMOSET_SANITIZE)
    add_compile_options (${HARMOSET_SANITIZER_FLAGS} -fno-omit-frame-pointer)
    add_link_options (${HARMOSET_SANITIZER_FLAGS})
endif()
