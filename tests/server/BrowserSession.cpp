/*
 * Starts ChromeDriver as a child process, asks it over loopback HTTP for a headless Chromium
 * session, and turns each browser action into one WebDriver request. The constructor picks a port,
 * forks the driver, polls it until it answers and then opens the session, whose id goes into the
 * path of the later requests. Requests pass through Call, and ErrorOf tells a failed answer from a
 * good one. A failed start is kept in problem_ rather than thrown, so callers check Problem()
 * before using the session.
 */
#include "BrowserSession.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace server::testing {
namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kDriver = "/usr/bin/chromedriver";

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning so that the driver can bind the same port. Returns -1 when
// either call fails.
int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// An empty result means no error was found. WebDriver reports failures as an object under "value"
// with an "error" code; the longer "message" is preferred and the code stands in when there is
// none. Null is what Call gives when no reply came.
std::string ErrorOf(const nlohmann::json& answer) {
    if (answer.is_object() && answer.contains("value") && answer["value"].is_object() &&
        answer["value"].contains("error"))
        return answer["value"].value("message", answer["value"]["error"].get<std::string>());
    return answer.is_null() ? "no answer from the driver" : "";
}

// Each character adds six bits, and a byte is written as soon as eight are held. For "TQ==", T is
// 19 and Q is 16, giving 1232 in 12 bits; 1232 >> 4 is 77, the letter M, and the four bits left
// over are dropped. Characters outside the alphabet, such as the padding, are skipped. Old high
// bits may fall off the buffer, since no more than 12 low ones are still needed.
std::string Base64Decode(const std::string& text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
        if (value < 0) continue;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace

bool BrowserSession::BrowserInstalled() { return access(kChromium, X_OK) == 0 && access(kDriver, X_OK) == 0; }

BrowserSession::BrowserSession() {
    if (!BrowserInstalled()) {
        problem_ = "Chromium and ChromeDriver are not installed (Debian's chromium and chromium-driver)";
        return;
    }
    port_ = FreeLoopbackPort();
    const std::string portArg = "--port=" + std::to_string(port_);
    driver_ = fork();
    if (driver_ == 0) {
        execl(kDriver, kDriver, portArg.c_str(), "--allowed-ips=127.0.0.1", "--silent", static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit ends the child without running the exit handlers it
        // inherited from the test process.
        _exit(127);
    }
    // The driver listens a moment after it starts.
    for (int attempt = 0; attempt < 100 && Call("GET", "/status").is_null(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    nlohmann::json args = {"--headless",     "--disable-gpu",   "--disable-quic",
                           "--no-first-run", "--disable-sync",  "--disable-background-networking",
                           "--disable-component-update", "--window-size=1280,1000",
                           "--user-data-dir=" + profile_.File("profile")};
    // Chromium refuses to start as root with its sandbox on; only then is it turned off.
    if (geteuid() == 0) args.push_back("--no-sandbox");
    const nlohmann::json capabilities = {
        {"capabilities",
         {{"alwaysMatch", {{"browserName", "chrome"}, {"goog:chromeOptions", {{"binary", kChromium}, {"args", args}}}}}}}};
    const nlohmann::json answer = Call("POST", "/session", capabilities);
    if (answer.contains("value") && answer["value"].contains("sessionId"))
        session_ = answer["value"]["sessionId"].get<std::string>();
    else
        problem_ = "no browser session: " + ErrorOf(answer);
}

BrowserSession::~BrowserSession() {
    // The session is closed first, while the driver can still answer, and waitpid then reaps the
    // driver so that no zombie stays. profile_ is a member, so it is destroyed only after this
    // body has finished.
    if (!session_.empty()) Call("DELETE", "/session/" + session_);
    // The check also keeps -1 away from kill, where it would signal every process the user may
    // signal.
    if (driver_ > 0) {
        kill(driver_, SIGTERM);
        waitpid(driver_, nullptr, 0);
    }
}

// Returns null when no reply came. A reply that is not JSON gives a discarded value instead of an
// exception. Methods other than GET and DELETE are sent as POST with the body.
nlohmann::json BrowserSession::Call(const std::string& method, const std::string& path, const nlohmann::json& body) {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    httplib::Result answer = method == "GET"      ? client.Get(path)
                             : method == "DELETE" ? client.Delete(path)
                                                  : client.Post(path, body.dump(), "application/json");
    if (!answer) return nullptr;
    return nlohmann::json::parse(answer->body, nullptr, false);
}

bool BrowserSession::Open(const std::string& url) {
    return ErrorOf(Call("POST", "/session/" + session_ + "/url", {{"url", url}})).empty();
}

std::optional<nlohmann::json> BrowserSession::Find(const std::string& selector) {
    const nlohmann::json answer =
        Call("POST", "/session/" + session_ + "/element", {{"using", "css selector"}, {"value", selector}});
    // The driver reports "no such element" as an error, so a missing element and a failed request
    // both end as nullopt.
    if (!ErrorOf(answer).empty()) return std::nullopt;
    return answer["value"];
}

// The steps go out as one input source. The driver keeps state by source id, so with the same id
// the mouse's position and pressed buttons carry over to the next call.
bool BrowserSession::Pointer(const nlohmann::json& actions) {
    const nlohmann::json mouse = {
        {"type", "pointer"}, {"id", "mouse"}, {"parameters", {{"pointerType", "mouse"}}}, {"actions", actions}};
    return ErrorOf(Call("POST", "/session/" + session_ + "/actions", {{"actions", {mouse}}})).empty();
}

// The driver runs the script as a function body, so it needs a return statement to give a value. A
// script that throws yields the driver's error object, not null.
nlohmann::json BrowserSession::Run(const std::string& script) {
    const nlohmann::json answer =
        Call("POST", "/session/" + session_ + "/execute/sync", {{"script", script}, {"args", nlohmann::json::array()}});
    return answer.is_object() ? answer.value("value", nlohmann::json()) : nlohmann::json();
}

std::string BrowserSession::Screenshot() {
    const nlohmann::json answer = Call("GET", "/session/" + session_ + "/screenshot");
    // On failure "value" holds an error object instead of the Base64 text, and the result is
    // empty.
    if (!answer.is_object() || !answer["value"].is_string()) return "";
    return Base64Decode(answer["value"].get<std::string>());
}

}  // namespace server::testing
