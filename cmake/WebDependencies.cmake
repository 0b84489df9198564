# The libraries of the browser build (emcmake), with the target names the desktop build uses.
# The compiled ones come from web/deps, which builds them from Debian's source packages into
# VENOM_WEB_PREFIX; the header-only ones are the system's, linked into that prefix. protoc
# and the content tools (tablec, recordgen) are the desktop build's (VENOM_HOST_BUILD).
if(NOT VENOM_WEB_PREFIX OR NOT EXISTS ${VENOM_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "VENOM_WEB_PREFIX (\"${VENOM_WEB_PREFIX}\") holds no web libraries: run web/deps and pass the folder it prints")
endif()
if(NOT VENOM_HOST_BUILD OR NOT EXISTS ${VENOM_HOST_BUILD}/tools/tablec/tablec)
  message(FATAL_ERROR "VENOM_HOST_BUILD (\"${VENOM_HOST_BUILD}\") has no desktop build of the content tools: run scripts/build first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VENOM_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${VENOM_WEB_PREFIX})
set(web_include ${VENOM_WEB_PREFIX}/include)

# Exceptions are off in emcc unless asked for; the game's readers catch parse errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A routine resumes the next one by a tail call (symmetric transfer), which WebAssembly
# does with its tail-call feature.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# What emscripten's libc++ 14 lacks (web/compat/README.md).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
# clang 14 warns about the experimental coroutine names the compat header maps into std.
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(venom_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  foreach(lib ${ARG_LIBS})
    if(NOT EXISTS ${VENOM_WEB_PREFIX}/lib/lib${lib}.a)
      message(FATAL_ERROR "${VENOM_WEB_PREFIX}/lib/lib${lib}.a is missing: run web/deps again")
    endif()
    target_link_libraries(${name} INTERFACE ${VENOM_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

venom_web_library(glm::glm INCLUDES ${web_include})
venom_web_library(fmt::fmt INCLUDES ${web_include} DEFINES FMT_HEADER_ONLY)
venom_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
venom_web_library(SDL2::SDL2 INCLUDES ${web_include}/SDL2 LIBS SDL2)
venom_web_library(SDL2_mixer::SDL2_mixer INCLUDES ${web_include}/SDL2 LIBS SDL2_mixer)
venom_web_library(Freetype::Freetype INCLUDES ${web_include}/freetype2 LIBS freetype)
venom_web_library(ZLIB::ZLIB INCLUDES ${web_include} LIBS z)
venom_web_library(SQLite::SQLite3 INCLUDES ${web_include} LIBS sqlite3)
venom_web_library(protobuf::libprotobuf INCLUDES ${web_include} LIBS protobuf)
venom_web_library(venom_bullet INCLUDES ${web_include}/bullet LIBS BulletDynamics BulletCollision LinearMath)
venom_web_library(venom_recast INCLUDES ${web_include}/recastnavigation LIBS DetourCrowd Detour Recast)
# WebGL 2 through emscripten's own GLES 3 headers and library: nothing to link here.
add_library(venom_gl INTERFACE)

# stb is header-only; its implementation is compiled once, here.
add_library(venom_stb STATIC ${PROJECT_SOURCE_DIR}/web/StbImplementation.c)
target_include_directories(venom_stb SYSTEM PUBLIC ${web_include}/stb)

add_executable(protobuf::protoc IMPORTED GLOBAL)
set_target_properties(protobuf::protoc PROPERTIES IMPORTED_LOCATION /usr/bin/protoc)
# protobuf_generate from CMake's own module (the targets above are kept).
set(Protobuf_PROTOC_EXECUTABLE /usr/bin/protoc CACHE FILEPATH "the desktop protoc")
find_package(Protobuf MODULE REQUIRED)

foreach(tool tablec recordgen)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${VENOM_HOST_BUILD}/tools/tablec/${tool})
endforeach()
