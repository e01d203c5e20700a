# The libraries of the web build under the names the desktop build finds them by, so the rest
# of the project links the same targets on both. Compiled libraries come from
# scripts/build-web-libs (COCOA_WEB_LIBS is its install folder); header-only ones are Debian's
# own headers, reached through a folder of links so that em++ never sees the desktop's
# /usr/include (its C library headers would clash with emscripten's).
if(NOT COCOA_WEB_LIBS OR NOT EXISTS ${COCOA_WEB_LIBS}/lib/libbox2d.a)
  message(FATAL_ERROR "COCOA_WEB_LIBS must name the folder scripts/build-web-libs printed")
endif()

set(WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(dir glm nlohmann spdlog fmt CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

function(cocoa_web_headers name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WEB_HEADERS})
  if(ARGN)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
  endif()
endfunction()
cocoa_web_headers(glm::glm)
cocoa_web_headers(nlohmann_json::nlohmann_json)
cocoa_web_headers(CLI11::CLI11)
# Debian builds spdlog against the external fmt; both are used header-only here.
cocoa_web_headers(fmt::fmt FMT_HEADER_ONLY)
cocoa_web_headers(spdlog::spdlog SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)

function(cocoa_web_library name file)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${COCOA_WEB_LIBS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${COCOA_WEB_LIBS}/include;${ARGN}")
endfunction()
cocoa_web_library(box2d::box2d libbox2d.a)
cocoa_web_library(SQLite::SQLite3 libsqlite3.a)
foreach(lib Recast Detour DetourCrowd)
  cocoa_web_library(RecastNavigation::${lib} lib${lib}.a ${COCOA_WEB_LIBS}/include/recastnavigation)
endforeach()
set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
cocoa_web_library(meshoptimizer::meshoptimizer libmeshoptimizer.a)

# tinygltf: Debian's header, compiled here once with its implementation (the desktop links
# Debian's built library). Models carry their own buffers and no pictures, so neither the
# file system nor the picture decoders are compiled in.
if(NOT EXISTS /usr/include/tiny_gltf.h)
  message(FATAL_ERROR "/usr/include/tiny_gltf.h is missing: run scripts/install-deps")
endif()
file(CREATE_LINK /usr/include/tiny_gltf.h ${WEB_HEADERS}/tiny_gltf.h SYMBOLIC)
# Its writer uses std::ofstream whether or not the file system is compiled in.
file(WRITE ${CMAKE_BINARY_DIR}/tiny_gltf_implementation.cpp
  "#include <fstream>\n#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n")
add_library(tinygltf_web STATIC ${CMAKE_BINARY_DIR}/tiny_gltf_implementation.cpp)
target_compile_definitions(tinygltf_web PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE
  TINYGLTF_NO_EXTERNAL_IMAGE TINYGLTF_NO_FS)
target_include_directories(tinygltf_web SYSTEM PUBLIC ${WEB_HEADERS})
target_link_libraries(tinygltf_web PUBLIC nlohmann_json::nlohmann_json)
add_library(TinyGLTF::TinyGLTF ALIAS tinygltf_web)

if(EXISTS ${COCOA_WEB_LIBS}/lib/libbenchmark.a)
  cocoa_web_library(benchmark::benchmark libbenchmark.a)
endif()
