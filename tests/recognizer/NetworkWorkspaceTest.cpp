#include <gtest/gtest.h>

#include "recognizer/NetworkWorkspace.h"

namespace recognizer {
namespace {

// What the pool holds is what the most passes at once needed: a workspace given back is lent
// again with its buffers, and passes running together never share one.
TEST(NetworkWorkspace, GivenBackIsLentAgainWithItsBuffersAndNeverTwiceAtOnce) {
    NetworkWorkspace* first = nullptr;
    {
        NetworkWorkspace::Lease lease = NetworkWorkspace::Borrow();
        NetworkWorkspace::Room(lease->columns, 1000)[999] = 7.0f;
        first = lease.get();
    }
    NetworkWorkspace::Lease again = NetworkWorkspace::Borrow();
    NetworkWorkspace::Lease meanwhile = NetworkWorkspace::Borrow();
    EXPECT_EQ(again.get(), first);
    EXPECT_NE(meanwhile.get(), again.get());
    ASSERT_GE(again->columns.size(), 1000u);
    EXPECT_EQ(again->columns[999], 7.0f);
}

TEST(NetworkWorkspace, RoomGrowsWhenShortAndKeepsWhatItHolds) {
    std::vector<float> buffer{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(NetworkWorkspace::Room(buffer, 2), buffer.data());
    EXPECT_EQ(buffer.size(), 3u);
    NetworkWorkspace::Room(buffer, 10);
    EXPECT_EQ(buffer.size(), 10u);
    EXPECT_EQ(buffer[2], 3.0f);
}

}  // namespace
}  // namespace recognizer
