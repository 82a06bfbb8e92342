// doodle-atlas-services: the recognition web service, the country lookup and the game's
// backend (configuration, sign-in, leaderboard, analytics, messages).
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "recognizer/DoodleClassifier.h"
#include "server/ServiceConfig.h"
#include "server/ServiceHost.h"

namespace {

// Termination signals are taken by sigwait on the main thread, so they are
// blocked before any worker thread exists (threads inherit the mask).
sigset_t BlockTerminationSignals() {
    // The same set is handed back so that main waits for exactly the signals blocked here.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Doodle Atlas services: recognition, country lookup and the game's backend"};
    std::string configPath;
    std::string host;
    // -1 stands for "not given", since 0 is a valid request for a free port.
    int port = -1;
    bool verbose = false;
    app.add_option("--config", configPath, "JSON settings file")->check(CLI::ExistingFile);
    app.add_option("--host", host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", port, "port to listen on; 0 picks a free one (default 8080)")->check(CLI::Range(0, 65535));
    std::string storage;
    app.add_option("--storage", storage,
                   "where the backend keeps its data: sqlite:FILE (FILE from the working directory) or a "
                   "postgresql:// address (one with a password belongs in the settings file, not here)");
    app.add_flag("--verbose", verbose, "log every request");
    CLI11_PARSE(app, argc, argv);

    const auto log = server::ServiceHost::Log();
    log->set_level(verbose ? spdlog::level::debug : spdlog::level::info);

    server::ServiceConfig config;
    // Without a settings file the store is a file in the working directory.
    config.storage = std::string("sqlite:") + server::ServiceConfig::kStorageFileName;
    // Settings are layered: the defaults come first, then the file, then the command line, so an
    // option given by hand wins over the file. A fault in the file or in --storage ends the
    // program with status 2 before anything listens.
    if (!configPath.empty()) {
        if (std::string error = server::ServiceConfig::LoadFile(configPath, config); !error.empty()) {
            log->error("{}", error);
            return 2;
        }
    }
    if (!host.empty()) config.host = host;
    if (port >= 0) config.port = port;
    if (!storage.empty()) {
        if (std::string error = server::ServiceConfig::SetStorage(storage, config); !error.empty()) {
            log->error("--storage: {}", error);
            return 2;
        }
    }

    const std::string modelPath = server::ServiceConfig::ResolveDataPath(config.modelPath);
    const std::string classesPath = server::ServiceConfig::ResolveDataPath(config.classesPath);
    recognizer::ClassifierLoad classifier = recognizer::DoodleClassifier::Load(modelPath, classesPath);
    // A failed load does not stop the program: the result is handed to the host either way, and
    // only the log line depends on it.
    if (classifier) log->info("recognizer: {} classes from {}", classifier.classifier->Classes().size(), modelPath);

    // This has to stay ahead of the host's construction and Start, or threads begun there would
    // not inherit the mask.
    const sigset_t signals = BlockTerminationSignals();
    server::ServiceHost services(config, std::move(classifier));
    // With port 0 the real port is known only from this result, which is why it, not config.port,
    // is printed below. A negative result ends the program with status 1.
    const int boundPort = services.Start();
    if (boundPort < 0) return 1;
    std::cout << "listening on http://" << config.host << ":" << boundPort << std::endl;

    int received = 0;
    // The main thread sleeps here until SIGINT or SIGTERM. One that arrived since the blocking
    // above is still pending and is taken at once, so an early request to stop is not lost and
    // still leads to Stop().
    sigwait(&signals, &received);
    log->info("stopping on signal {}", received);
    services.Stop();
    return 0;
}
