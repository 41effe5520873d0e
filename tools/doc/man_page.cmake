# One manual page from a help text: help2man runs `varnoke [COMMAND] --help`
# and `varnoke --version`; a command's page is named varnoke-COMMAND.
#   cmake -DHELP2MAN=<help2man> -DVARNOKE=<program> [-DCOMMAND=<command>]
#         -DSUMMARY=<one line> -DOUTPUT=<file.1> -P man_page.cmake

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
if(COMMAND)
  file(READ ${OUTPUT} page)
  string(TOUPPER ${name} title)
  string(REPLACE ".TH VARNOKE " ".TH ${title} " page "${page}")
  string(REPLACE "\nvarnoke \\- " "\n${name} \\- " page "${page}")
  file(WRITE ${OUTPUT} "${page}")
endif()
