#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/services/LeaderboardAnswer.h"
#include "game/services/ServicesAccount.h"
#include "game/services/ServicesConnection.h"

// Sign-in and the leaderboard at the backend. The first sign-in makes the install's account;
// later ones show the stored account, and one the backend no longer knows is dropped and made
// anew. Scores are sent with the install's token, so a score is always the install's own; a
// call the backend refuses for its token signs the install out until the next sign-in.
class GameServicesClient {
public:
    GameServicesClient(ServicesConnection& connection, std::filesystem::path accountFile);

    bool IsSignedIn() const { return signedIn_; }
    bool IsSigningIn() const { return signingIn_; }
    // The stable id of this install at the backend; empty before the first sign-in.
    const std::string& installId() const;
    // For the other calls to the backend only.
    const std::string& token() const;

    // Answers true once signed in; a second call while one is running waits for the same answer.
    void SignIn(std::function<void(bool)> done);
    // Ends the session; the stored account stays, so the install keeps its id.
    void SignOut() { signedIn_ = false; }

    void SubmitScore(const std::string& board, std::int64_t score, const std::string& name, const std::string& country,
                     std::function<void(std::optional<LeaderboardAnswer::Submitted>)> done);
    void LoadTop(const std::string& board, int count, std::function<void(std::optional<LeaderboardAnswer::Top>)> done);
    void LoadMine(const std::string& board, std::function<void(std::optional<LeaderboardAnswer::Rank>)> done);

private:
    void SendSignIn(const nlohmann::json& body, bool withStoredAccount);
    void OnSignedIn(const engine::WebResponse& response, bool withStoredAccount);
    void FinishSignIn(bool ok);
    static std::string BoardPath(const std::string& board);

    ServicesConnection& connection_;
    std::filesystem::path accountFile_;
    std::optional<ServicesAccount> account_;
    bool signedIn_ = false, signingIn_ = false;
    std::vector<std::function<void(bool)>> waiting_;
};
