// doodle-atlas-recognize: classifies drawings given as JSON lines on stdin,
// exactly as the game's board would, and prints {"guesses": [...]} per line.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "DrawingLine.h"
#include "recognizer/DoodleClassifier.h"

// Loads the model once, then answers line by line until standard input ends. A model that cannot
// be loaded ends the program with status 1 before any input is read.
int main(int argc, char** argv) {
    CLI::App app{"Doodle Atlas recognizer: one {\"drawing\": ...} JSON line in, one {\"guesses\": [...]} line out"};
    int top = 10;
    std::string modelPath = "data/recognizer/doodle_model.bin";
    std::string classesPath = "data/recognizer/classes.txt";
    app.add_option("--top", top, "number of guesses per drawing")->check(CLI::PositiveNumber);
    app.add_option("--model", modelPath, "model file");
    app.add_option("--classes", classesPath, "class list");
    CLI11_PARSE(app, argc, argv);

    const recognizer::ClassifierLoad load = recognizer::DoodleClassifier::Load(modelPath, classesPath);
    if (!load) {
        std::cerr << "doodle-atlas-recognize: " << load.error << '\n';
        return 1;
    }
    std::string line;
    // Blank lines are skipped but still counted, so the number in an error message matches the
    // input.
    for (long number = 1; std::getline(std::cin, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        recognizer::InkStrokes strokes;
        if (const std::string error = DrawingLine::Parse(line, strokes); !error.empty()) {
            std::cerr << "line " << number << ": " << error << '\n';
            // A faulty line gets a message on standard error and no answer line, so answers can be
            // fewer than inputs.
            continue;
        }
        const nlohmann::json answer = {{"guesses", load.classifier->ClassifyStrokes(strokes, top)}};
        // Flushing each answer lets a program on the other end of a pipe wait for it before
        // sending the next drawing.
        std::cout << answer.dump() << '\n' << std::flush;
    }
    return 0;
}
