// The temporaries in which OutputFile writes a file before renaming it into
// place: created so that nothing already there is opened, removed on the
// signals that end the process, and removed when a later write of the same
// file finds them left by a process that is gone.
#pragma once

#include <string>

namespace varnoke::cli {

// Creates a new, empty temporary beside target, "TARGET.tmp-HOST-PID-XXXXXX"
// (HOST and PID this process's, XXXXXX random), with O_EXCL and O_NOFOLLOW:
// whatever is already under that name, a planted symbolic link included, is
// never opened. The mode is 0666 less the umask, as for any new file. First
// removes the temporaries of target that processes of this host left and
// that are gone (removeStaleTemporaries). Until forgetTemporary, the
// temporary is removed when SIGINT, SIGTERM, SIGHUP or SIGPIPE ends the
// process (for each signal whose action is the default one).
//
// Given:
//   target   the file that the temporary is to replace
// Returned (arguments):
//   path     the temporary's name
// Returned (function value):
//   its descriptor, open for writing; -1 with errno set when it cannot be
//   created
int createTemporary(const std::string& target, std::string& path);

// Forgets a temporary of createTemporary once it has been renamed or
// removed.
void forgetTemporary(const std::string& path);

// Removes the temporaries of target, by the naming of createTemporary,
// whose process ran on this host and is gone (a kill -9, a power cut).
// Anything else beside target, also of a process still running, stays.
void removeStaleTemporaries(const std::string& target);

}  // namespace varnoke::cli
