# One manual page from a help text: help2man runs `varnoke [COMMAND] --help`
# and `varnoke --version`; a command's page is named varnoke-COMMAND. The
# help's "usage:" lines, which help2man leaves in the description, become
# the SYNOPSIS, and SEE ALSO names the other pages and the installed docs.
#   cmake -DHELP2MAN=<help2man> -DVARNOKE=<program> [-DCOMMAND=<command>]
#         -DCOMMANDS=<command;...> -DDOCS=<folder> -DEXAMPLES=<folder>
#         -DSUMMARY=<one line>
#         -DOUTPUT=<file.1> -P man_page.cmake

cmake_minimum_required(VERSION 3.20)
set(helpOption --help)
set(name varnoke)
if(COMMAND)
  set(helpOption "${COMMAND} --help")
  set(name varnoke-${COMMAND})
endif()
execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
    --name=${SUMMARY} --help-option=${helpOption} --version-option=--version
    --output=${OUTPUT} ${VARNOKE}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${name}: ${errors}")
endif()
file(READ ${OUTPUT} page)

if(COMMAND)
  string(TOUPPER ${name} title)
  string(REPLACE ".TH VARNOKE " ".TH ${title} " page "${page}")
  string(REPLACE "\nvarnoke \\- " "\n${name} \\- " page "${page}")
  # The usage line and its continuations (help2man makes them paragraphs
  # of their own), up to the first paragraph of the description.
  set(head "\n.SH DESCRIPTION\nusage: varnoke ${COMMAND} ")
  string(FIND "${page}" "${head}" from)
  if(from EQUAL -1)
    message(FATAL_ERROR "no usage line at the head of varnoke ${COMMAND} --help")
  endif()
  string(LENGTH "${head}" headLength)
  math(EXPR usageStart "${from} + ${headLength}")
  string(SUBSTRING "${page}" ${usageStart} -1 rest)
  string(FIND "${rest}" "\n.PP\n" usageLength)
  string(SUBSTRING "${rest}" 0 ${usageLength} usage)
  string(REGEX REPLACE "\n\\.[A-Z]+" "" usage "${usage}")
  string(REPLACE "\n" " " synopsis "${usage}")
  math(EXPR usageEnd "${usageStart} + ${usageLength} + 5")
  string(SUBSTRING "${page}" 0 ${from} before)
  string(SUBSTRING "${page}" ${usageEnd} -1 after)
  set(page "${before}\n.SH SYNOPSIS\n.B varnoke ${COMMAND}\n${synopsis}\n.SH DESCRIPTION\n${after}")
endif()

set(others varnoke)
foreach(other IN LISTS COMMANDS)
  list(APPEND others varnoke-${other})
endforeach()
list(REMOVE_ITEM others ${name})
list(TRANSFORM others APPEND " (1)")
list(JOIN others ",\n.BR " seeAlso)
string(APPEND page ".SH \"SEE ALSO\"\n.BR ${seeAlso}\n.PP\n"
  "The problem files, the report's fields and the optimiser are described in\n"
  ".I ${DOCS}\nof the installation (problems.md, report.md, optimizer.md and the others);\n"
  "example problem files are in\n.IR ${EXAMPLES} .\n")
file(WRITE ${OUTPUT} "${page}")
