# The page: cocoaloop.js/.wasm/.data plus our own index.html, manifest, icons and service
# worker, all in the build folder, which is what a static server serves.
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${WEB_FONT})
  message(FATAL_ERROR "${WEB_FONT} is missing: run scripts/install-deps (fonts-dejavu-core)")
endif()

set(WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=FS
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/platform/web/WebPage.js")
target_link_options(cocoaloop PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=web
  # The font is found at the same path the desktop build finds it at.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
set_property(TARGET cocoaloop APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/engine/platform/web/WebPage.js)
# The preloaded data is packed at link time: relink when an asset changes.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET cocoaloop APPEND PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES})

# The page's own files, with the build's name in the service worker so a new build replaces
# the cache of the old one.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/sw.js
    ${CMAKE_BINARY_DIR}/manifest.webmanifest ${CMAKE_BINARY_DIR}/icons/icon-512.png
  COMMAND node ${CMAKE_SOURCE_DIR}/web/tools/make-page.js ${CMAKE_SOURCE_DIR}/web/page ${CMAKE_BINARY_DIR}
    $<TARGET_FILE_DIR:cocoaloop>
  DEPENDS cocoaloop ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/tools/make-page.js
    ${CMAKE_SOURCE_DIR}/web/tools/make-icons.js
  COMMENT "Writing the page, its icons and its service worker")
add_custom_target(web-page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)

# The benchmark programs under node, built from the same sources on request (make bench-web),
# with the assets embedded in the program.
if(TARGET benchmark::benchmark)
  add_subdirectory(bench EXCLUDE_FROM_ALL)
  foreach(name engine_bench game_bench)
    if(TARGET ${name})
      target_link_options(${name} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
        "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets@/assets")
    endif()
  endforeach()
endif()
