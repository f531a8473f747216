include(CMakeFindDependencyMacro)
find_dependency(Qt5 5.15 COMPONENTS Widgets PrintSupport Sql)
include(${CMAKE_CURRENT_LIST_DIR}/TavlonTargets.cmake)
