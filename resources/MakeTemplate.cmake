# Builds the template competition database from the schema and the three code
# lists. Run as: cmake -DSQLITE3=<sqlite3> -DSOURCE_DIR=<resources> -DOUTPUT=<Empty.tdb> -P MakeTemplate.cmake
#
# The database is made under a temporary name and renamed when complete, so an
# interrupted build never leaves a half-filled template behind.

foreach(var SQLITE3 SOURCE_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeTemplate.cmake: ${var} is not set")
  endif()
endforeach()

set(script "${OUTPUT}.sql")
set(partial "${OUTPUT}.partial")
file(READ "${SOURCE_DIR}/schema.sql" schema)
file(WRITE "${script}" "${schema}\nBEGIN;\n")

# Appends one INSERT per "CODE=Name" line of a list.
function(append_list list_file table code_column name_column)
  file(STRINGS "${SOURCE_DIR}/${list_file}" lines ENCODING UTF-8)
  set(sql "")
  foreach(line IN LISTS lines)
    string(FIND "${line}" "=" at)
    if(at LESS 1)
      continue()
    endif()
    string(SUBSTRING "${line}" 0 ${at} code)
    math(EXPR rest "${at} + 1")
    string(SUBSTRING "${line}" ${rest} -1 name)
    string(STRIP "${code}" code)
    string(STRIP "${name}" name)
    string(REPLACE "'" "''" code "${code}")
    string(REPLACE "'" "''" name "${name}")
    string(APPEND sql "INSERT INTO ${table} (${code_column}, ${name_column}) VALUES ('${code}', '${name}');\n")
  endforeach()
  file(APPEND "${script}" "${sql}")
endfunction()

append_list(lenex-nations.txt Nation Nation FullName)
append_list(iso3166-countries.txt Country Abb Name)
append_list(iso4217-currencies.txt CurrencyCodes Abb Name)
file(APPEND "${script}" "COMMIT;\n")

file(REMOVE "${partial}")
execute_process(
  COMMAND "${SQLITE3}" -bail "${partial}"
  INPUT_FILE "${script}"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "Building the template database failed: ${errors}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
file(REMOVE "${script}")
