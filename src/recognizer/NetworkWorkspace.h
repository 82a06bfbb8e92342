#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace recognizer {

// The buffers one pass of a network works in: for each image, the layer output being read and
// the one being written, and a convolution's columns and zero-framed plane. Lent from a pool
// that all networks share and kept for the next pass, so that classifying allocates nothing
// and clears nothing it then overwrites, while the memory held stays that of the most passes
// ever run at once (not of every thread that ever classified: the services run a thread per
// connection).
struct NetworkWorkspace {
    std::vector<std::vector<float>> reading, writing;
    std::vector<float> columns, framed;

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
