#pragma once
// A private virtual X server for the window tests of one process: started on
// first use with a display number of its own (-displayfd), stopped at exit.
// Where none can start (Xvfb missing, or it fails), Ensure() says why and the
// tests skip with that message.
#include <string>

namespace vellmark::testing {

class XvfbDisplay {
public:
    // True when DISPLAY names a running server; else `why` says what failed.
    static bool Ensure(std::string& why);
};

}  // namespace vellmark::testing
