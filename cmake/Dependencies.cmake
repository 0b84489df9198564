# Every third-party package the build uses, found once here. scripts/bootstrap installs them.
# Fonts come from fonts-dejavu-core and are copied into content/fonts (not committed).
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  configure_file(/usr/share/fonts/truetype/dejavu/${font} ${PROJECT_SOURCE_DIR}/content/fonts/${font} COPYONLY)
endforeach()

# The browser build (emcmake) has libraries of its own.
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
find_package(Freetype REQUIRED)
find_package(Protobuf REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 REQUIRED)
# OpenGL 3.3 core through libepoxy; the browser build has WebGL 2 instead.
add_library(venom_gl INTERFACE)
target_link_libraries(venom_gl INTERFACE PkgConfig::EPOXY)
add_library(venom_stb INTERFACE)
target_link_libraries(venom_stb INTERFACE PkgConfig::STB)

# Bullet's CONFIG file is broken on Debian 12: module mode only.
find_package(Bullet REQUIRED MODULE)
add_library(venom_bullet INTERFACE)
target_include_directories(venom_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(venom_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(DETOURCROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
add_library(venom_recast INTERFACE)
target_include_directories(venom_recast SYSTEM INTERFACE ${RECAST_INCLUDE})
target_link_libraries(venom_recast INTERFACE ${DETOURCROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

if(VENOM_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VENOM_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

