# Writes a page of ours into a C++ source: the template, with a bundled
# script in place of @SCRIPT@ where one is given, cut where the data goes
# (@DATA@), as the strings NAMEHead and NAMETail of namespace
# varnoke::detail.
#   cmake -DTEMPLATE=<page.html> [-DSCRIPT=<bundle.js>] -DNAME=<name> -DOUTPUT=<file.cpp>
#         -P embed_page.cmake

cmake_minimum_required(VERSION 3.20)

file(READ ${TEMPLATE} page)
if(SCRIPT)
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
endif()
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

file(WRITE ${OUTPUT} "// Written by embed_page.cmake from ${TEMPLATE} ${SCRIPT}.
namespace varnoke::detail {
extern const char ${NAME}Head[];
extern const char ${NAME}Tail[];
const char ${NAME}Head[] = R\"page(${head})page\";
const char ${NAME}Tail[] = R\"page(${tail})page\";
}  // namespace varnoke::detail
")
