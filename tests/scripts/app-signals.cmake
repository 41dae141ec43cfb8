add_test (NAME scripts.app_signals
          COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/app-signals.sh $<TARGET_FILE:Harmoset>)
set_tests_properties (scripts.app_signals PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 60)
