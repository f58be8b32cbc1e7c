# pallow_artkit: what the asset generators share (suit outlines, bitmap files). Included by
# panelgen.cmake, which exists in every build configuration; no CMakeLists.txt here, so the tools
# folder does not add it a second time, and locgen and pupgen link the same target.
include_guard(GLOBAL)
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_library(pallow_artkit STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BmpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SuitShapes.cpp)
target_include_directories(pallow_artkit PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pallow_artkit PUBLIC Qt6::Gui)
# Linked into build tools that run as build steps: built plainly in every configuration (no
# sanitizer or fuzzer instrumentation), like panelgen itself.
set_target_properties(pallow_artkit PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")
