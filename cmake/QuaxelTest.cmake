# quaxel_add_test(<name> LIBS <targets...> [SOURCES <files...>] [LABELS <labels...>]
#                 [ENVIRONMENT <k=v...>] [WRAPPER <script>] [TIMEOUT <s>])
# One Qt Test executable per unit, built from <name>.cpp in the current folder plus
# any extra SOURCES, registered with CTest. Widget tests run on the offscreen platform;
# a WRAPPER script sets up what a test needs (a sound server, an X server) and runs it.
function(quaxel_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT;WRAPPER" "LIBS;SOURCES;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${name}.cpp ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    # Whatever goes online loads the network module from the build tree.
    add_dependencies(${name} quaxel_network)
    if(T_WRAPPER)
        add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set(env "QT_QPA_PLATFORM=offscreen" "QT_FONT_DPI=96" ${T_ENVIRONMENT})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
    if(T_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()
