#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace recognizer {

// The buffers one pass of a network works in: the layer output being read and the one being
// written, the features of every image of the pass for the dense layers, a convolution's
// columns and zero-framed plane, and the matrix product's packed columns and widened weights. Lent from a pool
// that all networks share and kept for the next pass, so that classifying allocates nothing
// and clears nothing it then overwrites, while the memory held stays that of the most passes
// ever run at once (not of every thread that ever classified: the services run a thread per
// connection).
struct NetworkWorkspace {
    std::vector<float> reading, writing, features;
    std::vector<float> columns, framed, panels;

    // Room for `count` floats in `buffer`: grown when short, never cleared.
    static float* Room(std::vector<float>& buffer, size_t count);

    struct GiveBack {
        void operator()(NetworkWorkspace* workspace) const;
    };
    using Lease = std::unique_ptr<NetworkWorkspace, GiveBack>;
    // A spare workspace, or a new one; it goes back to the pool when the lease ends.
    static Lease Borrow();
};

}  // namespace recognizer
