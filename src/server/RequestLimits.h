#pragma once

#include <cstddef>

namespace server {

// Bounds on one recognition request, far above any real drawing, so that a
// hostile or broken client cannot make the service allocate or work without end.
struct RequestLimits {
    size_t maxBodyBytes = 1024 * 1024;
    size_t maxStrokes = 1000;
    size_t maxPoints = 100000;
    int maxDepth = 16;  // a real request nests six levels deep
};

}  // namespace server
