/*
 * Tests the video decoder alone on real and damaged clips, then the video player that shows
 * decoded pictures in a render texture. Damaged inputs are temporary files that BrokenFile writes
 * and removes. Player tests advance the world by ticks, so the number of pictures shown follows
 * from simulated time and not from the machine's speed. Player, tests and raw image meet only
 * through the texture name `VideoPlayerTest`.
 */
#include <fstream>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

std::filesystem::path Clip(int id) { return Resources::DataRoot() / "Promotions" / (std::to_string(id) + ".mp4"); }

// A file that holds the first `bytes` of a real clip, or text that is no video at all.
class BrokenFile {
public:
    // The name depends on the process alone, so a process can hold just one BrokenFile at a time:
    // a second would overwrite the first one's file. The stream is a temporary that closes at the
    // end of its statement, so the bytes are written out before a decoder opens the path.
    explicit BrokenFile(const std::string& bytes) {
        path_ = std::filesystem::temp_directory_path() / ("doodle-broken-" + std::to_string(::getpid()) + ".mp4");
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~BrokenFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Trims the buffer to what was really read: asking for more than the file holds gives the whole
// file, and a file that does not open gives an empty string.
std::string Head(const std::filesystem::path& file, size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string text(bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(bytes));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

TEST(VideoDecoder, APromotionClipGivesItsPicturesInOrderOfTime) {
    VideoDecoder decoder;
    ASSERT_EQ(decoder.Open(Clip(3)), "");
    EXPECT_EQ(decoder.width(), 320);
    EXPECT_EQ(decoder.height(), 400);
    PixelImage picture;
    // `previous` starts below zero so that a first picture at time 0 passes the strictly greater
    // check.
    double seconds = 0, previous = -1;
    std::set<uint32_t> middlePixels;
    int pictures = 0;
    while (decoder.Next(picture, seconds)) {
        ++pictures;
        EXPECT_GT(seconds, previous);
        previous = seconds;
        ASSERT_EQ(picture.width, 320);
        EXPECT_EQ(picture.at(160, 200) >> 24, 0xFFu);
        // Two sample points are merged into one value per picture; the set then counts how many
        // different values occur over the clip.
        middlePixels.insert(picture.at(160, 120) | picture.at(40, 300));
    }
    // The loop also ends when decoding fails, so the empty error text is what tells a finished
    // clip from a broken one.
    EXPECT_EQ(decoder.error(), "");
    EXPECT_EQ(pictures, 60);  // 4 s at 15 pictures a second
    EXPECT_GT(middlePixels.size(), 3u) << "the pictures move";
    // The decoder has run to its end here, so this also shows that a finished clip can start
    // again.
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.Next(picture, seconds));
    EXPECT_NEAR(seconds, 0, 1e-6);
}

struct BrokenCase {
    const char* what;
    std::string bytes;
};

class VideoDecoderBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(VideoDecoderBroken, AFileThatIsNoVideoIsRefusedWithAReason) {
    BrokenFile file(GetParam().bytes);
    VideoDecoder decoder;
    PixelImage picture;
    double seconds = 0;
    const std::string opened = decoder.Open(file.path());
    // Damage may show at either stage: Open gives a reason, or it succeeds and the first Next
    // gives no picture. Next runs only if Open returned an empty text.
    EXPECT_TRUE(!opened.empty() || !decoder.Next(picture, seconds)) << GetParam().what;
}

// These values are built when the tests are registered, before any fixture or test body runs, so
// Clip(3) has to be readable by then.
INSTANTIATE_TEST_SUITE_P(Video, VideoDecoderBroken,
                         ::testing::Values(BrokenCase{"empty", ""}, BrokenCase{"text", "<html>not found</html>"},
                                           BrokenCase{"header only", Head(Clip(3), 64)},
                                           BrokenCase{"zeros", std::string(4096, '\0')}));

TEST(VideoDecoder, AClipCutShortGivesAtMostItsFirstPicturesAndNoCrash) {
    const auto whole = std::filesystem::file_size(Clip(5));
    for (size_t cut : {whole / 4, whole / 2, whole - 100}) {
        BrokenFile file(Head(Clip(5), cut));
        VideoDecoder decoder;
        // Refusing a cut clip is a valid result too, for instance when the container keeps its
        // index at the end of the file.
        if (!decoder.Open(file.path()).empty()) continue;
        PixelImage picture;
        double seconds = 0;
        int pictures = 0;
        while (decoder.Next(picture, seconds) && pictures < 1000) ++pictures;
        // The limit of 1000 in the loop ends the test even if the decoder never stops giving
        // pictures; any count above 60 then fails here.
        EXPECT_LE(pictures, 60) << cut;
    }
}

class VideoPlayerTest : public RenderFixture {
protected:
    // Only sets the player up; each test calls Play itself. The texture name must match the one
    // that Picture looks up.
    VideoPlayer* Player(const std::filesystem::path& file) {
        auto* player = GameObject::Create("Player")->AddComponent<VideoPlayer>();
        player->url = file;
        player->targetTexture = "VideoPlayerTest";
        return player;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_->Tick(1.0 / 60);
    }
    static const RenderTexture& Picture() { return *RenderTexture::Named("VideoPlayerTest"); }
};

TEST_F(VideoPlayerTest, PlaysOnTheGameClockAndLoops) {
    VideoPlayer* player = Player(Clip(3));
    player->Play();
    Frames(1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->failed());
    EXPECT_EQ(Picture().image().width, 320);
    const uint64_t first = Picture().version();
    Frames(60);  // one second: 15 pictures
    // 15 pictures for the second plus the one from the first frame make 16, with one to spare for
    // a picture due right at the boundary.
    EXPECT_NEAR(double(player->framesShown()), 16, 1);
    EXPECT_GT(Picture().version(), first);
    Frames(60 * 4);  // past the clip's end: it starts over
    EXPECT_TRUE(player->isPlaying());
    // 301 frames are about five seconds of a four second clip. The count runs on across the
    // restart: 5 * 15 + 1 = 76.
    EXPECT_NEAR(double(player->framesShown()), 5 * 15 + 1, 2);
    player->Stop();
    EXPECT_TRUE(Picture().empty());
}

TEST_F(VideoPlayerTest, AFrameDecodesAtMostTwoPicturesEvenFarBehind) {
    VideoPlayer* player = Player(Clip(5));
    player->Play();
    world_->Tick(3.0);  // one long frame
    // At 15 pictures a second, three seconds would make 45 pictures due. The budget per frame
    // holds the count down, so a long frame is not made longer by catching up.
    EXPECT_LE(player->framesShown(), 1u + VideoPlayer::kDecodesPerFrame);
}

TEST_F(VideoPlayerTest, ABrokenFileFailsAndShowsNothing) {
    BrokenFile file("not a video");
    VideoPlayer* player = Player(file.path());
    EXPECT_FALSE(player->Prepare());
    // Playing after a failed Prepare must leave the player failed and stopped, even over several
    // frames.
    player->Play();
    Frames(5);
    EXPECT_TRUE(player->failed());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(Picture().empty());
}

TEST_F(VideoPlayerTest, ARawImageShowsThePlayingPicture) {
    auto* screen = UiObject("Screen", 20, 20, 160, 200)->AddComponent<RawImage>();
    screen->texture = "VideoPlayerTest";
    // The image names a texture before any player exists; drawing must then light no pixel.
    Draw();
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
    VideoPlayer* player = Player(Clip(3));
    player->Play();
    Frames(30);
    Draw();
    // The image covers 160 * 200 = 32000 pixels, and more than half of them must be lit.
    EXPECT_GT(LitPixels(20, 20, 180, 220), 160 * 200 / 2);
    EXPECT_EQ(LitPixels(0, 0, 20, kHeight), 0);
    const engine::PixelImage before = renderer_->ReadPixels();
    // Half a second is about seven pictures later, so the picture has surely moved on from
    // `before`.
    Frames(30);
    EXPECT_TRUE(renderer_->RenderFrame(*world_)) << "a new picture changes the frame";
    EXPECT_NE(renderer_->ReadPixels().argb, before.argb);
}

}  // namespace
