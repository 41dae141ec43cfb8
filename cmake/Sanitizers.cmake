# Applied to every target of the project, JUCE's modules included, so that
# the sanitizer runtime sees all the code it runs.
if (HARMOSET_SANITIZE)
    add_compile_options (-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options (-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
