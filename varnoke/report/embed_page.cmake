# Writes the 3-D view's page into a C++ source: the template with the
# bundled script in place, cut where the trajectory's data goes.
#   cmake -DTEMPLATE=<page.html> -DSCRIPT=<bundle.js> -DOUTPUT=<file.cpp> -P embed_page.cmake

cmake_minimum_required(VERSION 3.20)

file(READ ${TEMPLATE} page)
file(READ ${SCRIPT} script)
string(STRIP "${script}" script)
# In a script element only "</script" ends the script; the bundler writes
# it as "<\/script" inside strings, and nothing else may hold it.
string(TOLOWER "${script}" lower)
if(lower MATCHES "</script")
  message(FATAL_ERROR "${SCRIPT} holds \"</script\": it cannot be put into the page")
endif()
string(FIND "${page}" "@SCRIPT@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE}: no @SCRIPT@")
endif()
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
string(FIND "${page}" "@DATA@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE}: no @DATA@")
endif()
string(SUBSTRING "${page}" 0 ${at} head)
math(EXPR after "${at} + 6")
string(SUBSTRING "${page}" ${after} -1 tail)
foreach(part head tail)
  string(FIND "${${part}}" ")page\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "the page holds the literal's delimiter )page\"")
  endif()
endforeach()

file(WRITE ${OUTPUT} "// Written by embed_page.cmake from ${TEMPLATE} and ${SCRIPT}.
namespace varnoke::detail {
extern const char trajectoryPageHead[];
extern const char trajectoryPageTail[];
const char trajectoryPageHead[] = R\"page(${head})page\";
const char trajectoryPageTail[] = R\"page(${tail})page\";
}  // namespace varnoke::detail
")
