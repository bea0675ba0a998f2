# Checks two rules of the source tree's structure (run by CTest as "structure"):
#
#  1. Only shell/ and tests/ include shell/Unit1.h: the main window is the top of
#     the program, and nothing below it may reach for it. No subsystem folder
#     includes any header of shell/ either. Every form of include counts:
#     "shell/Unit1.h", <shell/Unit1.h> and relative paths such as "../shell/Unit1.h".
#  2. The folders of the whole tree include each other without a cycle. Every
#     source and header outside tests/ counts, the program's windows as much
#     as its core; a folder is the directory a file lives in, so database/ui
#     is a floor of its own above database. An include of a header in another
#     folder is an edge from the including file's folder to the header's.
#
#   cmake -DSOURCE_DIR=<tree> [-DALLOW_LIST=<file>] -P CheckStructure.cmake
#
# ALLOW_LIST names a CMake file that may set two lists for what is known and
# about to go: STRUCTURE_UNIT1_INCLUDERS (files, relative to the tree, that may
# still include shell/Unit1.h) and STRUCTURE_PENDING_HEADERS (headers whose
# includes do not count as edges until they move to a lower folder). An entry
# that is no longer needed is an error too, so the list only ever shrinks.

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckStructure: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(STRUCTURE_UNIT1_INCLUDERS "")
set(STRUCTURE_PENDING_HEADERS "")
if(ALLOW_LIST)
  include("${ALLOW_LIST}")
endif()

set(problems "")

# The folder of a file: its directory ("." at the top of the tree).
function(folder_of path out)
  get_filename_component(folder "${path}" DIRECTORY)
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# --- rule 1: shell/ is the top of the program ---------------------------------------------
# The files an include of `file` reaches in the tree, in `out` (relative to the tree): each
# "x" or <x> resolved against the including file's folder and then against the tree, as
# the compiler finds it with the tree on the include path, `..` collapsed.
function(reached_includes file out)
  set(result "")
  cmake_path(GET file PARENT_PATH folder)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" included "${line}")
    foreach(base IN ITEMS "${SOURCE_DIR}/${folder}" "${SOURCE_DIR}")
      cmake_path(ABSOLUTE_PATH included BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE path)
      if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE reached)
        if(NOT reached MATCHES "^\\.\\./")
          list(APPEND result "${reached}")
        endif()
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Every source and header outside tests/ (a build folder inside the tree is no source).
# Those outside shell/ are checked for includes of the main window; the subsystem folders
# among them are below shell/ (the entry point and the benchmarks at the top are not).
file(GLOB top_entries RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(tree_files "")
set(scanned_files "")
set(below_shell_files "")
foreach(entry IN LISTS top_entries)
  if(entry MATCHES "^\\." OR entry STREQUAL "tests")
    continue()
  endif()
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}")
    if(EXISTS "${SOURCE_DIR}/${entry}/CMakeCache.txt")
      continue()
    endif()
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${entry}/*.h" "${SOURCE_DIR}/${entry}/*.cpp")
    list(APPEND tree_files ${found})
    if(NOT entry STREQUAL "shell")
      list(APPEND scanned_files ${found})
      if(NOT entry STREQUAL "bench")
        list(APPEND below_shell_files ${found})
      endif()
    endif()
  elseif(entry MATCHES "\\.(h|cpp)$")
    list(APPEND tree_files "${entry}")
    list(APPEND scanned_files "${entry}")
  endif()
endforeach()
list(SORT tree_files)
list(SORT scanned_files)

set(unit1_includers "")
set(shell_includes "")
foreach(file IN LISTS scanned_files)
  reached_includes("${file}" includes)
  if("shell/Unit1.h" IN_LIST includes)
    list(APPEND unit1_includers "${file}")
  endif()
  if(file IN_LIST below_shell_files)
    foreach(included IN LISTS includes)
      if(included MATCHES "^shell/" AND NOT included STREQUAL "shell/Unit1.h")
        list(APPEND shell_includes "${file} includes ${included} (nothing below shell/ may include its headers)")
      endif()
    endforeach()
  endif()
endforeach()

foreach(file IN LISTS unit1_includers)
  if(NOT file IN_LIST STRUCTURE_UNIT1_INCLUDERS)
    list(APPEND problems "${file} includes shell/Unit1.h (only shell/ and tests/ may)")
  endif()
endforeach()
foreach(file IN LISTS STRUCTURE_UNIT1_INCLUDERS)
  if(NOT file IN_LIST unit1_includers)
    list(APPEND problems "${file} no longer includes shell/Unit1.h: take it off STRUCTURE_UNIT1_INCLUDERS")
  endif()
endforeach()
list(APPEND problems ${shell_includes})

# --- rule 2: no cycle among the tree's folders ------------------------------------------
set(used_pending "")
set(folders "")
foreach(file IN LISTS tree_files)
  folder_of("${file}" from)
  list(APPEND folders "${from}")
  reached_includes("${file}" includes)
  foreach(included IN LISTS includes)
    folder_of("${included}" to)
    if(to STREQUAL from)
      continue()
    endif()
    if(included IN_LIST STRUCTURE_PENDING_HEADERS)
      list(APPEND used_pending "${included}")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${from}" from_id)
    string(MAKE_C_IDENTIFIER "${to}" to_id)
    list(APPEND edges_${from_id} "${to}")
    list(APPEND why_${from_id}_${to_id} "${file} -> ${included}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)

foreach(header IN LISTS STRUCTURE_PENDING_HEADERS)
  if(NOT header IN_LIST used_pending)
    list(APPEND problems "no file in another folder includes ${header}: take it off STRUCTURE_PENDING_HEADERS")
  endif()
endforeach()

# Depth-first search; a folder met again while it is on the path closes a cycle.
set(done "")
set(cycle "")
function(visit folder path)
  if(cycle OR folder IN_LIST done)
    return()
  endif()
  if(folder IN_LIST path)
    list(FIND path "${folder}" start)
    list(SUBLIST path ${start} -1 loop)
    list(APPEND loop "${folder}")
    set(cycle "${loop}" PARENT_SCOPE)
    return()
  endif()
  list(APPEND path "${folder}")
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(targets ${edges_${id}})
  list(REMOVE_DUPLICATES targets)
  list(SORT targets)
  foreach(target IN LISTS targets)
    visit("${target}" "${path}")
    if(cycle)
      set(cycle "${cycle}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(APPEND done "${folder}")
  set(done "${done}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS folders)
  visit("${folder}" "")
  if(cycle)
    break()
  endif()
endforeach()

if(cycle)
  list(JOIN cycle " -> " shown)
  set(text "the folders include each other in a cycle: ${shown}")
  list(LENGTH cycle length)
  math(EXPR last "${length} - 2")
  foreach(i RANGE 0 ${last})
    math(EXPR next "${i} + 1")
    list(GET cycle ${i} from)
    list(GET cycle ${next} to)
    string(MAKE_C_IDENTIFIER "${from}" from_id)
    string(MAKE_C_IDENTIFIER "${to}" to_id)
    list(GET why_${from_id}_${to_id} 0 example)
    string(APPEND text "\n    ${example}")
  endforeach()
  list(APPEND problems "${text}")
endif()

if(problems)
  list(JOIN problems "\n  " shown)
  message(FATAL_ERROR "Structure check failed:\n  ${shown}")
endif()
list(LENGTH tree_files file_count)
list(JOIN folders ", " folder_names)
message(STATUS "Structure check passed: ${file_count} files, no cycle among ${folder_names}")
