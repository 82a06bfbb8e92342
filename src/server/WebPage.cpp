/*
 * Answers requests for the web page, its assets and the country flags. The constructor loads the
 * page and assets into files_, and the handlers set up by Route serve them from there, so a change
 * on disk shows only after a restart. Flags are read from disk on each request.
 */
#include "server/WebPage.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "server/ServiceConfig.h"

namespace server {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kCss = "text/css; charset=utf-8";
constexpr const char* kScript = "text/javascript; charset=utf-8";
constexpr const char* kSvg = "image/svg+xml";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened gives the same empty string as an empty one; callers treat both
    // as missing.
    return in ? text.str() : std::string();
}

void Send(httplib::Response& response, const std::string& body, const std::string& type) {
    // A browser may store the answer but must ask again before using it, so a restarted server's
    // new files are seen at once.
    response.set_header("Cache-Control", "no-cache");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(body, type);
}

}  // namespace

WebPage::WebPage() {
    const std::filesystem::path web = ServiceConfig::ResolveDataPath("data/Web");
    Load("index.html", web / "index.html", kHtml);
    Load("site.css", web / "site.css", kCss);
    Load("board.js", web / "board.js", kScript);
    Load("leaderboard.js", web / "leaderboard.js", kScript);
    Load("logo.svg", ServiceConfig::ResolveDataPath("data/UI/Menu/logo.svg"), kSvg);
    flags_ = ServiceConfig::ResolveDataPath("data/Flags");
}

void WebPage::Load(const std::string& name, const std::filesystem::path& file, const std::string& type) {
    std::string body = ReadFile(file);
    // A missing file is left out without an error, and its address then answers 404.
    if (!body.empty()) files_[name] = {type, std::move(body)};
}

void WebPage::Route(httplib::Server& http) const {
    // The handlers keep a pointer to this object, so it must outlive the server's use of them.
    http.Get("/", [this](const httplib::Request&, httplib::Response& response) {
        const auto page = files_.find("index.html");
        if (page == files_.end()) {
            response.status = 404;
            return;
        }
        // The page may load only from its own origin. Inline scripts and styles are blocked too,
        // so they must live in files of their own.
        response.set_header("Content-Security-Policy",
                            "default-src 'self'; img-src 'self'; style-src 'self'; script-src 'self'");
        Send(response, page->second.body, page->second.type);
    });
    // The captured name is only a key into files_, never a path. The pattern leaves out html, so
    // index.html is served at "/" alone.
    http.Get(R"(/web/([a-z]+\.(?:css|js|svg)))", [this](const httplib::Request& request, httplib::Response& response) {
        const auto file = files_.find(request.matches[1].str());
        if (file == files_.end()) {
            response.status = 404;
            return;
        }
        Send(response, file->second.body, file->second.type);
    });
    http.Get(R"(/web/flags/([A-Z]{2})\.svg)", [this](const httplib::Request& request, httplib::Response& response) {
        AnswerFlag(request.matches[1].str(), response);
    });
}

// A flag by its country code; the neutral flag for a code the flag set does not have.
void WebPage::AnswerFlag(const std::string& code, httplib::Response& response) const {
    std::string lower = code;
    // The address has capitals and the files small letters: "DE" reads iso/de.svg. The inner cast
    // matters because tolower is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string body = ReadFile(flags_ / "iso" / (lower + ".svg"));
    if (body.empty()) body = ReadFile(flags_ / "default.svg");
    if (body.empty()) {
        response.status = 404;
        return;
    }
    // Flags may be reused for a day (86400 seconds) without asking again, which is why Send with
    // its no-cache is not used here.
    response.set_header("Cache-Control", "max-age=86400");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(body, kSvg);
}

}  // namespace server
