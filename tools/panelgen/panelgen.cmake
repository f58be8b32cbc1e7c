# panelgen: draws the program's overlay panels (bid panel, trump chooser, contract and score
# panels, suit icons), sized by the program's own layout rectangles, and its hidden picture as
# bitmaps at build time.
# Included by resources/, which compiles the bitmaps into the program; no CMakeLists.txt here, so
# the tools folder does not add it a second time, and it exists in every build configuration.
find_package(Qt6 REQUIRED COMPONENTS Gui)
# The generators' shared art kit is defined here first, so it too exists in every configuration.
include(${PROJECT_SOURCE_DIR}/tools/artkit/artkit.cmake)
# The hidden picture's art is shared with the opening movie's generator.
add_library(pallow_hidden_picture_art STATIC ${CMAKE_CURRENT_LIST_DIR}/HiddenPictureArt.cpp)
target_include_directories(pallow_hidden_picture_art PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pallow_hidden_picture_art PUBLIC pallow_artkit)
set_target_properties(pallow_hidden_picture_art PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")
add_executable(panelgen
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BannerArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatButtonArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelLayout.cpp)
target_include_directories(panelgen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(panelgen PRIVATE pallow_hidden_picture_art pallow_artkit)
# A build step runs it: built plainly in every configuration (no sanitizer or fuzzer
# instrumentation), and kept out of the program folder.
set_target_properties(panelgen PROPERTIES
  COMPILE_OPTIONS "-Wall;-Wextra"
  LINK_OPTIONS ""
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/panelgen)
