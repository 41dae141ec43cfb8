add_test (NAME scripts.app_leftovers
          COMMAND ${harmoset_own_display} ${CMAKE_CURRENT_SOURCE_DIR}/app-leftovers.sh $<TARGET_FILE:Harmoset>)
set_tests_properties (scripts.app_leftovers PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 60)
