# The site's last step (cmake -DSITE=... -DPAGE=... -P web/finish_site.cmake), run
# after the game is linked and the page copied:
#  - the game's files and the page's script and style get names with their content's
#    hash (colourflight.1a2b3c4d5e.wasm), which the server may let browsers keep for a
#    year; index.html, the worker, the manifest and the icons keep their names;
#  - cf_page.js learns those names and the files' sizes (for the loading bar);
#  - sw.js learns the build's fingerprint and the files to keep offline;
#  - every file but the icons gets a brotli (.br) and a gzip (.gz) copy beside it,
#    which the server sends to browsers that take them.
cmake_minimum_required(VERSION 3.20)
foreach(var SITE PAGE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "finish_site: -D${var}= is missing")
  endif()
endforeach()
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)

# Files of an earlier build.
file(GLOB stale ${SITE}/*.br ${SITE}/*.gz ${SITE}/colourflight.*.* ${SITE}/cf_page.*.*)
list(FILTER stale EXCLUDE REGEX "/colourflight\\.(js|wasm|data)$")
if(stale)
  file(REMOVE ${stale})
endif()

function(hashed_copy source out_name)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 10 hash)
  get_filename_component(stem ${source} NAME_WLE)
  get_filename_component(ext ${source} LAST_EXT)
  set(name "${stem}.${hash}${ext}")
  file(COPY_FILE ${source} ${SITE}/${name})
  set(${out_name} ${name} PARENT_SCOPE)
endfunction()

hashed_copy(${SITE}/colourflight.js game_js)
hashed_copy(${SITE}/colourflight.wasm game_wasm)
hashed_copy(${SITE}/colourflight.data game_data)
file(SIZE ${SITE}/colourflight.js size_js)
file(SIZE ${SITE}/colourflight.wasm size_wasm)
file(SIZE ${SITE}/colourflight.data size_data)

file(READ ${PAGE}/cf_page.js page_js)
string(REPLACE "@CF_GAME_JS@" "${game_js}" page_js "${page_js}")
string(REPLACE "@CF_GAME_WASM@" "${game_wasm}" page_js "${page_js}")
string(REPLACE "@CF_GAME_DATA@" "${game_data}" page_js "${page_js}")
string(REPLACE "@CF_SIZE_JS@" "${size_js}" page_js "${page_js}")
string(REPLACE "@CF_SIZE_WASM@" "${size_wasm}" page_js "${page_js}")
string(REPLACE "@CF_SIZE_DATA@" "${size_data}" page_js "${page_js}")
file(WRITE ${SITE}/cf_page.js "${page_js}")
hashed_copy(${SITE}/cf_page.js page_script)
file(COPY_FILE ${PAGE}/cf_page.css ${SITE}/cf_page.css)
hashed_copy(${SITE}/cf_page.css page_style)

file(READ ${PAGE}/index.html index)
string(REPLACE "cf_page.js" "${page_script}" index "${index}")
string(REPLACE "cf_page.css" "${page_style}" index "${index}")
string(REPLACE "@CF_GAME_JS@" "${game_js}" index "${index}")
string(REPLACE "@CF_GAME_WASM@" "${game_wasm}" index "${index}")
string(REPLACE "@CF_GAME_DATA@" "${game_data}" index "${index}")
file(WRITE ${SITE}/index.html "${index}")

set(kept ./ index.html ${page_script} ${page_style} manifest.webmanifest icon-192.png icon-512.png
    ${game_js} ${game_wasm} ${game_data})
set(files "")
foreach(name ${kept})
  string(APPEND files "'${name}', ")
endforeach()
string(REGEX REPLACE ", $" "" files "${files}")
string(SHA256 build "${game_js}${game_wasm}${game_data}${page_script}${page_style}${index}")
string(SUBSTRING ${build} 0 12 build)
file(READ ${PAGE}/sw.js worker)
string(REPLACE "@CF_BUILD@" "${build}" worker "${worker}")
string(REPLACE "@CF_FILES@" "${files}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")

foreach(name index.html sw.js manifest.webmanifest ${page_script} ${page_style} ${game_js} ${game_wasm} ${game_data})
  execute_process(COMMAND ${BROTLI} -f -q 11 -o ${SITE}/${name}.br ${SITE}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "finish_site: brotli failed on ${name}")
  endif()
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "finish_site: gzip failed on ${name}")
  endif()
endforeach()
file(WRITE ${SITE}/build.txt "${build}\n")
