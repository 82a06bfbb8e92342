// The game as a player installs it: `cmake --install --strip` into a fresh prefix, then the
// installed programs run from elsewhere and must find everything under that prefix.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HeadlessRun.h"
#include "ServiceProcess.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so searches for expected text fail on it,
// while checks that some text is absent pass.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& file) {
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, which puts the width at byte 16 and the height at byte 20, both big-endian. Bytes 0,
    // 0, 2, 0 give 2 << 8 = 512. A missing file leaves the array zeroed and gives 0 by 0, which
    // matches no icon size.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto at = [&](int i) { return (header[i] << 24) | (header[i + 1] << 16) | (header[i + 2] << 8) | header[i + 3]; };
    return {at(16), at(20)};
}

// One installation serves the whole suite, so the prefix and the install result are static. Tests
// may add files under the prefix but must leave the installed ones as they are for the tests that
// follow.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = fs::temp_directory_path() / ("doodle-atlas-install-" + std::to_string(getpid()));
        fs::remove_all(prefix_);
        // Two steps up from the game's binary, so the binary has to sit one folder below the build
        // folder.
        const fs::path buildDir = HeadlessRun::Binary().parent_path().parent_path();
        // Beside the prefix and not in it: the shell opens the log before cmake runs, when the
        // prefix has just been removed.
        const fs::path log = prefix_.string() + ".log";
        const std::string command = "cmake --install " + buildDir.string() + " --prefix " + prefix_.string() +
                                    " --strip >" + log.string() + " 2>&1";
        installStatus_ = std::system(command.c_str());
        installLog_ = ReadText(log);
        fs::remove(log);
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_); }

    // A failed ASSERT here skips the test body, so after a failed install each test reports the
    // install log instead of missing files.
    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installLog_; }

    static inline fs::path prefix_;
    // Starts as a failure, so only an install that ran and returned 0 lets the tests go on.
    static inline int installStatus_ = -1;
    static inline std::string installLog_;
};

TEST_F(InstalledGame, PlaysFromTheDataUnderItsPrefix) {
    const fs::path player = prefix_ / "player";
    // Started from a folder without data/, as a desktop starts it.
    const fs::path here = fs::current_path();
    // The working folder belongs to the whole process and the started game inherits it. It is put
    // back before the first ASSERT, which could otherwise leave the test with the process still in
    // a folder that the suite's teardown deletes.
    fs::current_path(prefix_);
    const auto run = HeadlessRun::Start(player, "{\"frames\": 30}\n{\"dump\": [\"scene\"]}\n", "",
                                        prefix_ / "bin" / "doodle-atlas");
    fs::current_path(here);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(nlohmann::json::parse(run.lines.back())["scene"], "GamePlayLevelMode");
    const std::string gameLog = ReadText(player / "game.log");
    const std::string installedData = (prefix_ / "share" / "doodle-atlas" / "data").string();
    // This must be found, so a missing or empty log fails here; the two checks below look for
    // absent text and would pass on an empty log.
    EXPECT_NE(gameLog.find("game data from " + installedData), std::string::npos) << gameLog.substr(0, 2000);
    EXPECT_EQ(gameLog.find("[error]"), std::string::npos) << gameLog.substr(0, 4000);
    EXPECT_EQ(gameLog.find("Services settings: cannot read"), std::string::npos) << gameLog.substr(0, 4000);
}

TEST_F(InstalledGame, ServicesRecogniseWithTheInstalledModelAndSettings) {
    const fs::path settings = prefix_ / "etc" / "doodle-atlas" / "services.json";
    ASSERT_TRUE(fs::exists(settings));
    // Started from a folder without data/, as a service manager would start it.
    const fs::path here = fs::current_path();
    fs::current_path(prefix_);
    const fs::path log = prefix_ / "services.log";
    ServiceProcess services({"--config", settings.string()}, (prefix_ / "bin" / "doodle-atlas-services").string(),
                            log.string());
    fs::current_path(here);
    ASSERT_FALSE(services.url().empty()) << ReadText(log);
    const std::string model = (prefix_ / "share" / "doodle-atlas" / "data" / "recognizer" / "doodle_model.bin").string();
    EXPECT_NE(ReadText(log).find("classes from " + model), std::string::npos) << ReadText(log);
    httplib::Client client(services.url());
    // One closed stroke: the first list holds x and the second y, giving the corners (100,100),
    // (400,100), (400,400), (100,400) and back to the start.
    const std::string square =
        R"({"input_type":0,"requests":[{"language":"quickdraw","writing_guide":{"width":1080,"height":960},)"
        R"("ink":[[[100,400,400,100,100],[100,100,400,400,100],[0,100,200,300,400]]]}]})";
    const auto answer = client.Post("/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8", square,
                                    "application/json");
    // The result is empty when the request got no response, so it has to be tested before the
    // status is read through it.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body;
}

TEST_F(InstalledGame, DesktopEntryIconsMetadataAndServiceUnitAreInPlace) {
    const fs::path share = prefix_ / "share";
    const std::string desktop = ReadText(share / "applications" / "doodle-atlas.desktop");
    // The line break in the searched text ends the value, so a full path or an added argument
    // would fail.
    EXPECT_NE(desktop.find("Exec=doodle-atlas\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=doodle-atlas\n"), std::string::npos) << desktop;
    EXPECT_TRUE(fs::exists(share / "metainfo" / "org.doodleatlas.DoodleAtlas.metainfo.xml"));
    EXPECT_TRUE(fs::exists(share / "icons" / "hicolor" / "scalable" / "apps" / "doodle-atlas.svg"));
    for (int size : {32, 48, 64, 128, 256, 512}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = share / "icons" / "hicolor" / folder / "apps" / "doodle-atlas.png";
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png;
    }
    const std::string unit = ReadText(prefix_ / "lib" / "systemd" / "system" / "doodle-atlas-services.service");
    // The prefix contains this process's id, so the unit can only hold these absolute paths if the
    // install step wrote them for the chosen prefix.
    EXPECT_NE(unit.find("ExecStart=" + (prefix_ / "bin" / "doodle-atlas-services").string() + " --config " +
                        (prefix_ / "etc" / "doodle-atlas" / "services.json").string()),
              std::string::npos)
        << unit;
    // The picture generators stay in the source tree.
    EXPECT_FALSE(fs::exists(share / "doodle-atlas" / "data" / "Pictures" / "make_pictures.py"));
}

}  // namespace
