# tvl_add_qtest(<name> SOURCES <files...> [LIBS <targets...>] [X11])
# One QtTest executable registered with CTest. Tests marked X11 need a real X
# server (scripts/test runs CTest under xvfb-run); the others run offscreen.
function(tvl_add_qtest name)
    cmake_parse_arguments(T "X11" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE tvltestsupport ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
            "QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu")
    if(T_X11)
        # One X server serves them all: two at once would take each other's window activation.
        set_tests_properties(${name} PROPERTIES LABELS "x11" RESOURCE_LOCK x11display)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# tvl_add_test_folder([LIBS <targets...>])
# Every tst_*.cpp of the calling folder is one test; a name ending in _x11
# marks a test that needs a real X server. Sub-folders with a CMakeLists.txt
# are added too.
function(tvl_add_test_folder)
    cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(src ${tests})
        get_filename_component(name ${src} NAME_WE)
        if(name MATCHES "_x11$")
            tvl_add_qtest(${name} SOURCES ${src} LIBS ${F_LIBS} X11)
        else()
            tvl_add_qtest(${name} SOURCES ${src} LIBS ${F_LIBS})
        endif()
    endforeach()
    file(GLOB subs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(sub ${subs})
        if(IS_DIRECTORY ${sub} AND EXISTS ${sub}/CMakeLists.txt)
            add_subdirectory(${sub})
        endif()
    endforeach()
endfunction()
