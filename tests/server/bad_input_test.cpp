/*
 * Sends malformed and oversized recognition requests to running services and checks the status and
 * the JSON error of each answer. The helpers build request bodies as plain text, since many of
 * them must be wrong in ways a JSON library would not write. After each refusal a good request
 * must still succeed, which shows that the bad one did no lasting harm. Other tests cover the
 * largest sizes accepted and unknown paths.
 */
#include <gtest/gtest.h>

#include "server_test_support.h"

namespace server::testing {
namespace {

struct BadRequest {
    const char* name;
    std::string body;
    int status;
};

std::string Repeated(const std::string& piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// The ink is pasted in unescaped, so it must be JSON text already; a string needs its own quotes,
// as in "circle" with them.
std::string WithInk(const std::string& ink) {
    return R"({"input_type":0,"requests":[{"language":"quickdraw","writing_guide":{"width":1080,"height":960},"ink":)" +
           ink + "}]}";
}

// Each stroke is three lists of one value. pop_back removes the comma after the last stroke, so
// count must be at least 1.
std::string OnePointStrokes(size_t count) {
    std::string strokes = Repeated("[[1],[2],[0]],", count);
    strokes.pop_back();
    return "[" + strokes + "]";
}

// One stroke whose three lists share the same values. Here too count must be at least 1, for
// pop_back.
std::string StrokeOfPoints(size_t count) {
    std::string values = Repeated("1,", count);
    values.pop_back();
    return "[[[" + values + "],[" + values + "],[" + values + "]]]";
}

// 400 marks a body of the wrong form, 413 one that is well formed but too large. 4294967296 is
// 2^32, one more than 32 bits can hold. The 100,000 open brackets would exhaust the stack of a
// parser that recursed without a limit. The 1,001 strokes take about 14 KB and the 100,001 points
// about 600 KB, both under 1 MiB, so it is their count that is refused and not the body's size.
std::vector<BadRequest> BadRequests() {
    return {
        {"not JSON", R"({"input_type":0,"requests":[)", 400},
        {"empty body", "", 400},
        {"root is a list", "[1,2,3]", 400},
        {"no requests", R"({"input_type":0})", 400},
        {"requests not a list", R"({"requests":{"ink":[]}})", 400},
        {"requests empty", R"({"requests":[]})", 400},
        {"request not an object", R"({"requests":[7]})", 400},
        {"input type a string", R"({"input_type":"0","requests":[{"ink":[]}]})", 400},
        {"no ink", R"({"requests":[{"language":"quickdraw"}]})", 400},
        {"ink not a list", WithInk(R"("circle")"), 400},
        {"stroke of two lists", WithInk("[[[1,2],[3,4]]]"), 400},
        {"stroke lists differ in length", WithInk("[[[1,2,3],[4,5],[0,16,32]]]"), 400},
        {"coordinate a string", WithInk(R"([[["1"],[2],[0]]])"), 400},
        {"coordinate fractional", WithInk("[[[1.5],[2],[0]]]"), 400},
        {"coordinate past 32 bits", WithInk("[[[4294967296],[2],[0]]]"), 400},
        {"coordinate null", WithInk("[[[null],[2],[0]]]"), 400},
        {"language a number", R"({"requests":[{"language":5,"ink":[]}]})", 400},
        {"writing guide a string", R"({"requests":[{"writing_guide":"1080x960","ink":[]}]})", 400},
        {"writing guide of no height", R"({"requests":[{"writing_guide":{"width":1080,"height":0},"ink":[]}]})", 400},
        {"deep nesting", Repeated("[", 100000), 400},
        {"1,001 strokes", WithInk(OnePointStrokes(1001)), 413},
        {"100,001 points", WithInk(StrokeOfPoints(100001)), 413},
        {"body over 1 MiB", WithInk("[]") + std::string(1024 * 1024, ' '), 413},
    };
}

class BadInput : public ::testing::Test {
protected:
    // Declared before services_, whose initialiser calls model_.Load(); it is also destroyed after
    // the services have stopped.
    FixtureModel model_;
    RunningServices services_{ServiceConfig{}, model_.Load()};
};

TEST_F(BadInput, IsRefusedWithAShortJsonErrorAndTheServiceGoesOn) {
    const std::string good = RequestBody(InkOf(CirclePath()));
    for (const BadRequest& bad : BadRequests()) {
        SCOPED_TRACE(bad.name);
        const httplib::Result answer = services_.Recognize(bad.body);
        // Fails when no reply came at all, as when the server died or dropped the connection, and
        // stops before answer is dereferenced.
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, bad.status);
        const nlohmann::json error = nlohmann::json::parse(answer->body, nullptr, false);
        ASSERT_TRUE(error.is_object()) << answer->body;
        EXPECT_TRUE(error.at("error").is_string());
        // The bound keeps an error from echoing a large request back.
        EXPECT_LT(answer->body.size(), 200u);
        const httplib::Result after = services_.Recognize(good);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->status, 200);
    }
}

TEST_F(BadInput, TheLimitsThemselvesAreAccepted) {
    // One stroke and one point fewer than the refused cases, so the two tests together fix each
    // limit exactly.
    for (const std::string& body : {WithInk(OnePointStrokes(1000)), WithInk(StrokeOfPoints(100000))}) {
        const httplib::Result answer = services_.Recognize(body);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
}

TEST_F(BadInput, UnknownPathsAnswer404WithAJsonError) {
    httplib::Client client = services_.Client();
    // The list has near misses of plausible paths, such as "/request/more", besides names that are
    // simply absent.
    for (const char* path : {"/index.html", "/web/missing.js", "/web/flags/de.svg", "/json", "/request/more"}) {
        SCOPED_TRACE(path);
        const httplib::Result answer = client.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        EXPECT_EQ(nlohmann::json::parse(answer->body).at("error"), "not found");
    }
    // An unknown path must give 404 for POST as well, here with a trailing slash.
    const httplib::Result post = client.Post("/json/", "{}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
}

}  // namespace
}  // namespace server::testing
