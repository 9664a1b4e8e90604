# The browser build (emcmake cmake ...): the core and the process set-up with its script
# interpreter (src/app/), the web front-end, and the whole deployable site in ${CMAKE_BINARY_DIR}/site.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/frontends/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
find_program(VADEREZ_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VADEREZ_PYTHON)
  find_program(VADEREZ_PYTHON python3 REQUIRED)
endif()

add_compile_options(-fexceptions)
# The link's optimisation (binaryen): -Oz unless a measurement asks otherwise (docs/web.md).
set(VADEREZ_WEB_OPT -Oz CACHE STRING "optimisation flag of the web build's link step")

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
# With the desktop's pointer rules, frame step and sound synthesis (src/frontends/shared/).
add_executable(vaderez_web ${WEB_SOURCES} $<TARGET_OBJECTS:vaderez_frontend_shared>)
vaderez_layer(vaderez_web frontends/web)
target_link_libraries(vaderez_web PRIVATE vaderez_app)
set_target_properties(vaderez_web PROPERTIES OUTPUT_NAME vaderez SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})
set(WEB_EXPORTS "_main,_malloc,_free,_vz_resize,_vz_redraw,_vz_frame,_vz_pointer,_vz_wheel,_vz_key,_vz_focus,_vz_focus_text,_vz_focus_hint,_vz_set_text,_vz_text_done,_vz_run,_vz_where,_vz_hit,_vz_check_save,_vz_commit,_vz_export_save,_vz_export_history,_vz_session_recording,_vz_import,_vz_a11y,_vz_log_since,_vz_vitals,_vz_tap,_vz_focus_target,_vz_reduce_motion,_vz_ranking_board,_vz_ranking_sent")
target_link_options(vaderez_web PRIVATE
  -fexceptions
  ${VADEREZ_WEB_OPT}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=16777216
  -sEXIT_RUNTIME=0
  -sFILESYSTEM=1
  -sEXPORTED_FUNCTIONS=${WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,addRunDependency,removeRunDependency
  --js-library ${WEB_DIR}/library_vaderez.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/sprites@/assets/sprites"
  --use-preload-cache=0)
# Debian's emscripten runs its JavaScript tools under node with Debian's modules (acorn).
set_target_properties(vaderez_web PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set_property(TARGET vaderez_web APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/library_vaderez.js)

# The site's settings: the shared ranking's server (docs/web.md), written now so that a change
# reaches the site (and the service worker's version) at the next build.
set(VADEREZ_RANKING_URL "" CACHE STRING "the shared ranking server of the site, http(s)://host[:port] (empty: this device's board)")
execute_process(COMMAND ${VADEREZ_PYTHON} ${WEB_DIR}/make_site_config.py ${SITE_DIR}/site-config.js "${VADEREZ_RANKING_URL}"
  RESULT_VARIABLE SITE_CONFIG_RESULT)
if(NOT SITE_CONFIG_RESULT EQUAL 0)
  message(FATAL_ERROR "VADEREZ_RANKING_URL is not a server address (see above)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WEB_DIR}/make_site_config.py)

# The page, the font subset, and the service worker that lists them all.
file(GLOB SITE_STATIC CONFIGURE_DEPENDS ${WEB_DIR}/site/*)
list(FILTER SITE_STATIC EXCLUDE REGEX "\\.in$")
file(GLOB_RECURSE FONT_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(FONT_FILE /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
add_custom_command(OUTPUT ${SITE_DIR}/vaderez-jp.woff2
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR}
  COMMAND ${VADEREZ_PYTHON} ${WEB_DIR}/make_font_subset.py ${SITE_DIR}/vaderez-jp.woff2 ${CMAKE_SOURCE_DIR}/src ${FONT_FILE}
  DEPENDS ${WEB_DIR}/make_font_subset.py ${FONT_TEXT_SOURCES}
  COMMENT "Font subset for the texts of the game")
set(SITE_COPIES "")
foreach(f ${SITE_STATIC})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${SITE_DIR}/${n}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${SITE_DIR}/${n}
    DEPENDS ${f})
  list(APPEND SITE_COPIES ${SITE_DIR}/${n})
endforeach()
add_custom_target(vaderez_site ALL
  COMMAND ${VADEREZ_PYTHON} ${WEB_DIR}/make_service_worker.py ${SITE_DIR} ${WEB_DIR}/site/sw.js.in ${SITE_DIR}/sw.js
  DEPENDS ${SITE_COPIES} ${SITE_DIR}/vaderez-jp.woff2 ${SITE_DIR}/site-config.js ${WEB_DIR}/make_service_worker.py ${WEB_DIR}/site/sw.js.in
  COMMENT "Site folder ${SITE_DIR}")
add_dependencies(vaderez_site vaderez_web)
