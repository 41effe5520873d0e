# Writes the 3-D pages of the sample vector and of the time-to-distance
# example with varnoke plot and checks them in headless Chromium
# (browser_check.py), the sample's also in a small window and without
# WebGL; then shows that the check
# catches a console error and a request beyond the page, in a copy of the
# page made to have both.
#   cmake -DVARNOKE=<program> -DWORK_DIR=<folder> -DSAMPLE=<vector file>
#         -DPYTHON=<python3> -DCHECK=<browser_check.py> -DCHROMIUM=<program or empty>
#         -DPROBLEMS_DIR=<the example problems' folder>
#         -P page_in_browser_test.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT CHROMIUM)
  message("browser_check: no Chromium found (install the Debian package chromium, or set the "
    "CMake cache variable VARNOKE_CHROMIUM): skipped")
  return()
endif()

set(dir ${WORK_DIR}/page_test)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})

execute_process(COMMAND ${VARNOKE} plot -o ${dir}/view.html ${SAMPLE}
  ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "varnoke plot -o view.html: exit status ${status}\n${err}")
endif()
file(SIZE ${dir}/view.html size)
message("view.html: ${size} bytes")

function(check page)
  execute_process(COMMAND ${PYTHON} ${CHECK} ${page} --chromium ${CHROMIUM} ${ARGN}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "browser_check ${page} ${ARGN}: exit status ${status}")
  endif()
endfunction()

check(${dir}/view.html)
# A small window: the legend folds away from the inner solar system and
# every control stays in sight.
check(${dir}/view.html --size 700x500)
# No WebGL: the page says so, in words.
check(${dir}/view.html --browser-flag=--disable-3d-apis --expect "page says: This view could not be shown: WebGL unavailable")

# Time to a distance: the flight goes on after the final flyby up to the
# distance (the example's best vector, docs/problems.md).
file(WRITE ${dir}/to_25_au.txt "12745.707010939908 5.677667346078538 0.4091690262398269 \
0.3808344570558778 146.06765959421062 533.7829411462906 443.9343088813642 0.01 \
0.24789848956265226 0.010000000052988128 1.0735663509166928 1.0500000000000314 \
-1.2049213622300239 -1.7436970442483932 3.60726808831783 -1.5663921393867608\n")
execute_process(COMMAND ${VARNOKE} plot --problem ${PROBLEMS_DIR}/time_to_25_au.toml
  -o ${dir}/to_25_au.html ${dir}/to_25_au.txt ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "varnoke plot --problem time_to_25_au.toml: exit status ${status}\n${err}")
endif()
check(${dir}/to_25_au.html)

file(READ ${dir}/view.html page)
# Port 9 (discard) of this machine: refused at once, but asked for.
string(REPLACE "</body>" "<script>console.error('a deliberate error')</script>
<img alt='' src='http://127.0.0.1:9/picture.png'></body>" broken "${page}")
file(WRITE ${dir}/broken.html "${broken}")
check(${dir}/broken.html --expect "console error: a deliberate error"
  --expect "request beyond the page: http://127.0.0.1:9/picture.png")
