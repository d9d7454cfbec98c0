# The game's libraries are layered, one folder each (app/CMakeLists.txt): an include of ours may only name the
# library's own folder or one below it. Run as `cmake -DROOT=<source folder> -P layers.cmake`; fails listing
# each include that runs back up, and each engine file that reaches for the running engine (Engine::get() or
# Engine::exists(), which are for the program at the top: the engine hands itself on, engine/engine.h).
#
#   engine, ads  <  common  <  levels  <  screens  <  play  <  app  <  platform (the entry points)

cmake_minimum_required(VERSION 3.25)

# What each folder may include, by the first folder of the include.
set(allowed_engine engine)
set(allowed_ads ads engine)
set(allowed_common engine common)
set(allowed_levels engine common levels)
set(allowed_screens engine ads common levels screens)
set(allowed_play engine ads common levels screens play)
set(allowed_app engine ads common levels screens play app)
set(allowed_platform engine ads common levels screens play app platform)

set(faults "")
foreach(folder engine ads common levels screens play app platform)
  file(GLOB files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"[a-z_]+/[a-z_]+\\.h\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" layer "${line}")
      if(NOT layer IN_LIST allowed_${folder})
        file(RELATIVE_PATH name ${ROOT} ${file})
        list(APPEND faults "${name} (${folder}) includes ${line} (${layer})")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB engine_files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
foreach(file ${engine_files})
  get_filename_component(base ${file} NAME_WE)
  if(base STREQUAL "engine")
    continue()
  endif()
  file(STRINGS ${file} calls REGEX "Engine::(get|exists)\\(\\)")
  if(calls)
    file(RELATIVE_PATH name ${ROOT} ${file})
    list(APPEND faults "${name} reaches for the running engine instead of being handed it")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run back up the layers, or engine files that reach up for their engine:\n  ${text}")
endif()
message(STATUS "The layers hold: no include runs back up, and the engine is handed its context")
