# Every Qt module shares one include root, so a library linking only Qt Core could still
# include <QtWidgets/QWidget> and fail only at the link, if at all. Each module's root
# is replaced here by a folder that holds only that module's folder: a library sees the
# modules it links (and the ones they bring along), nothing else.
get_target_property(quaxel_qt_core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
list(FILTER quaxel_qt_core_dirs INCLUDE REGEX "/QtCore$")
get_filename_component(quaxel_qt_root "${quaxel_qt_core_dirs}" DIRECTORY)
if(NOT IS_DIRECTORY "${quaxel_qt_root}/QtCore")
    message(FATAL_ERROR "Qt's include folder not found (Qt6::Core gives ${quaxel_qt_core_dirs})")
endif()

function(quaxel_qt_view target module)
    if(NOT TARGET ${target})
        return()
    endif()
    set(view ${CMAKE_BINARY_DIR}/qt-include/${module})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${quaxel_qt_root}/Qt${module} ${view}/Qt${module} SYMBOLIC)
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    list(TRANSFORM dirs REPLACE "^${quaxel_qt_root}$" "${view}")
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
endfunction()

# Qt's platform and configuration targets, which every module brings, hand out the root too.
quaxel_qt_view(Qt6::Platform Core)
quaxel_qt_view(Qt6::GlobalConfig Core)
foreach(module Core Gui Widgets Network Test DBus)
    quaxel_qt_view(Qt6::${module} ${module})
endforeach()
