// doodle-atlas-bot-drawings: writes the bots' stored drawings of every word of the Online
// level list (30 a word, varied from the base doodles as different people would draw them)
// and the demonstration drawings (one clean drawing a word).
#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "BaseDoodleBook.h"
#include "BotDrawingSet.h"
#include "DoodleVariator.h"

namespace fs = std::filesystem;

namespace {

// Makes the missing folders first, since opening a stream doesn't create them. Binary mode writes
// line ends unchanged on every platform. A failed open also leaves the stream in a failed state,
// so the one check after writing covers it too.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ResourcesRecord(const std::vector<std::string>& levelWords, const std::string& demoPath) {
    nlohmann::ordered_json record;
    record["listDataAutoDraw"] = nlohmann::ordered_json::array();
    // The paths start at the data folder and carry no ".json", while main writes the files with
    // that ending. Both sides use FileStem, so a change to the naming has to stay shared.
    for (const std::string& word : levelWords) record["listDataAutoDraw"].push_back("BotDrawings/Words/" + BotDrawingSet::FileStem(word));
    record["listDataAutoDrawUnlockPen"] = {demoPath};
    return record.dump(1) + "\n";
}

// Keeps repeats, unlike OnlineWords, so the resource record gets one path per level in level
// order. A word used by two levels has one file and two paths.
std::vector<std::string> LevelWords(const std::string& levelListPath) {
    std::ifstream in(levelListPath);
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<std::string> words;
    for (const nlohmann::json& level : list.at("listLevel")) words.push_back(level.at("keyword").get<std::string>());
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Doodle Atlas bot drawings: stored drawings for every Online word, made from the base doodles"};
    std::string doodlesPath = "tools/bot-drawings/base_doodles.txt";
    std::string levelsPath = "data/LevelResources/LevelResources.json";
    std::string dataDir = "data";
    std::string recognizerLines;
    std::uint64_t seed = 2026;
    int count = 30;
    app.add_option("--doodles", doodlesPath, "the base doodles");
    app.add_option("--levels", levelsPath, "the Online level list whose words get drawings");
    app.add_option("--data", dataDir, "data folder to write BotDrawings/ into");
    app.add_option("--seed", seed, "seed of the variations");
    // Zero and negative counts are refused while the options are parsed.
    app.add_option("--count", count, "drawings per word")->check(CLI::PositiveNumber);
    app.add_option("--recognizer-lines", recognizerLines, "also write every drawing as a recognizer input line here");
    // The macro returns from main on a bad option or a help request, before any file is touched.
    CLI11_PARSE(app, argc, argv);

    try {
        // Both inputs are read before the old drawings are deleted, so a fault in either one
        // leaves the earlier output in place.
        const BaseDoodleBook book = BaseDoodleBook::Load(doodlesPath);
        const std::vector<std::string> words = BotDrawingSet::OnlineWords(levelsPath);
        const fs::path out = fs::path(dataDir) / "BotDrawings";
        // Words that left the Online list leave their drawings behind otherwise.
        fs::remove_all(out / "Words");
        std::vector<StoredDrawing> demos;
        std::ofstream lines;
        if (!recognizerLines.empty()) lines.open(recognizerLines);
        for (const std::string& word : words) {
            const auto drawings = BotDrawingSet::MakeWordDrawings(book, word, seed, count);
            WriteText(out / "Words" / (BotDrawingSet::FileStem(word) + ".json"), BotDrawingSet::RecordText(drawings));
            for (const StoredDrawing& drawing : drawings) {
                // The stream is opened only when the option names a file; otherwise this is
                // skipped for every drawing.
                if (lines.is_open()) lines << drawing.ToRecognizerLine().dump() << '\n';
            }
            // Demonstration drawings are gathered in word order and written together after the
            // loop, while each word's bot drawings get a file of their own.
            demos.push_back(DoodleVariator::Clean(book.Ways(word)));
        }
        WriteText(out / "Demo.json", BotDrawingSet::RecordText(demos));
        WriteText(out / "DataAutodrawResources.json", ResourcesRecord(LevelWords(levelsPath), "BotDrawings/Demo"));
        std::cout << words.size() << " words, " << words.size() * std::size_t(count) << " bot drawings, " << demos.size()
                  << " demonstration drawings in " << out.string() << '\n';
    } catch (const std::exception& fault) {
        // Reading, drawing and writing report faults as exceptions, which end here as one message
        // and exit code 1. Files already written stay, so a failed run can leave a partial set.
        std::cerr << "doodle-atlas-bot-drawings: " << fault.what() << '\n';
        return 1;
    }
    return 0;
}
