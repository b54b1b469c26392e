# The game as a page: doors52.html with its script, module and packed assets and font.
set(web "${PROJECT_SOURCE_DIR}/scripts/web")
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set_target_properties(doors52 PROPERTIES SUFFIX ".html")
target_link_options(doors52 PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall -sEXPORTED_FUNCTIONS=_main,_doors52_query
  -lidbfs.js --shell-file "${web}/shell.html" --pre-js "${web}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font}@${font}")
set_property(TARGET doors52 APPEND PROPERTY LINK_DEPENDS "${web}/shell.html" "${web}/pre.js")
