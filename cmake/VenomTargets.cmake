# Compile settings shared by every target of our own code.
add_library(venom_warnings INTERFACE)
target_compile_options(venom_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict> -Wno-missing-field-initializers)
target_compile_definitions(venom_warnings INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
if(EMSCRIPTEN)
  # The desktop compiler's warnings are the gate; emcc's clang shows its own without failing.
  target_compile_options(venom_warnings INTERFACE -Wno-error)
endif()
if(VENOM_SANITIZE)
  target_compile_options(venom_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(venom_warnings INTERFACE -fsanitize=address,undefined)
endif()
if(VENOM_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets link the fuzzer's main.
  # Another compiler's warnings are not this build's concern.
  # -O1 with line tables: readable reports, and a build a few times quicker than -O2 -g.
  # clang 14 cannot emit its indirect-call check (-fsanitize=function) in coroutines
  # together with the fuzzer's coverage ("cannot represent a difference across sections").
  target_compile_options(venom_warnings INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-omit-frame-pointer -O1 -gline-tables-only -Wno-error)
  target_link_options(venom_warnings INTERFACE -fsanitize=address,undefined)
endif()

# Every library of our own code and the folders its sources live in, for the layering check
# (cmake/LayerCheck.cmake): a file may include only its own library's headers and those of
# the libraries it links, directly or through them.
function(venom_layer name)
  foreach(folder ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${folder})
    set_property(GLOBAL APPEND PROPERTY VENOM_LAYER_FOLDERS "${name}=${rel}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VENOM_LAYERS ${name})
endfunction()

# venom_module(NAME DEPS ... [FLAT]): a static library from every .cpp in the current folder
# and below (FLAT: in the folder only).
function(venom_module name)
  cmake_parse_arguments(ARG "FLAT" "" "DEPS" ${ARGN})
  if(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC venom_warnings ${ARG_DEPS})
  venom_layer(${name} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Adds every subfolder that has a CMakeLists.txt, so modules can land independently.
macro(venom_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endmacro()

# venom_engine_module(NAME DEPS ...): an engine module, also linked into venom_engine.
function(venom_engine_module name)
  venom_module(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VENOM_ENGINE_MODULES ${name})
endfunction()
