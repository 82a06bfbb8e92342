#pragma once

#include <cstdint>
#include <string>

#include "DoodleDataset.h"
#include "recognizer/ModelFile.h"

namespace trainer {

struct TrainingOptions {
    std::string layout = "c32,p,c64,p,c128,c128,p,f512";
    int epochs = 20;
    int batch = 256;
    double learningRate = 0.1;
    double weightDecay = 5e-4;
    double dropout = 0.3;
    double labelSmoothing = 0.1;
    double plainShare = 0.2;     // share of training samples not replayed as a pointer
    double prefixChance = 0.2;   // share of replayed samples cut to their first strokes
    int networks = 1;
    bool mirrorPass = true;
    int threads = 8;
    uint64_t seed = 1;
    recognizer::RasterStyle raster;
    std::string checkpointPath;  // written at every progress report
};

// Trains the networks of one model file and reports progress on stdout.
class Trainer {
public:
    Trainer(const DoodleDataset& data, TrainingOptions options);
    recognizer::ModelFile Train();

private:
    recognizer::NetworkWeights TrainNetwork(int network);
    void SaveCheckpoint(recognizer::NetworkWeights latest) const;

    const DoodleDataset& data_;
    TrainingOptions options_;
    std::vector<recognizer::NetworkWeights> finished_;
};

}  // namespace trainer
