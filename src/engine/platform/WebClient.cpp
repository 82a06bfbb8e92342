/*
 * Runs HTTP requests side by side on one libcurl multi handle, without a thread of its own. Send
 * configures a transfer and puts it in the pending table; Poll moves the data, takes out the
 * transfers that are finished, failed or out of time, and then runs their completions. A request
 * that could not start takes the same way, so its completion also comes from Poll and not from
 * Send. The waiting methods are loops around Poll. Nothing here locks the table, so one thread at
 * a time must use a client.
 */
#include "engine/platform/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr const char* kUserAgent = "DoodleAtlas";
constexpr const char* kWebProtocols = "http,https";
constexpr const char* kSecureProtocol = "https";
constexpr long kRedirectLimit = 16;

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::chrono::milliseconds SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

bool IsHttps(std::string_view url) { return url.size() >= 8 && SameNameIgnoringCase(url.substr(0, 8), "https://"); }

// One request in flight: the libcurl handle and everything it points into.
struct Transfer {
  WebRequestId id = 0;
  WebRequest request;
  WebClient::Completion done;
  std::unique_ptr<CURL, EasyCleanup> easy;
  std::unique_ptr<curl_slist, HeaderListFree> headers;
  std::string received;
  char errorText[CURL_ERROR_SIZE] = {};
  bool inMulti = false;
  bool waitedFor = false;  // FinishNewRequests has had its turn with it
  bool tooLarge = false;
  std::chrono::milliseconds deadline{0};  // on the client's clock
  std::string startFailure;  // set when the request never started
};

// Bytes beyond the size limit end the transfer: libcurl stops at a short count.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The received bytes never exceed the limit, so the subtraction cannot wrap. With a limit of 10
  // and 8 bytes received, a piece of 3 is more than the 2 left and is refused whole.
  if (bytes > transfer.request.maxResponseBytes - transfer.received.size()) {
    transfer.tooLarge = true;
    return 0;
  }
  transfer.received.append(data, bytes);
  return bytes;
}

// Zero or a negative time means unset. Without the defaults a timeout of 0 would put the deadline
// at the moment of sending, and the first Poll could already end the request.
void ApplyDefaultLimits(WebRequest& request) {
  if (request.timeout.count() <= 0) request.timeout = WebRequest::kDefaultTimeout;
  if (request.connectTimeout.count() <= 0) request.connectTimeout = WebRequest::kDefaultConnectTimeout;
  if (request.maxResponseBytes == 0) request.maxResponseBytes = WebRequest::kDefaultMaxResponseBytes;
}

}  // namespace

struct WebClient::Transfers {
  CURLM* multi = nullptr;
  WebClient::Clock now = SteadyNow;
  WebRequestId nextId = 1;
  // Transfers sit behind pointers because libcurl keeps their addresses, which must stay the same
  // when the table grows or an entry is taken out.
  std::unordered_map<WebRequestId, std::unique_ptr<Transfer>> pending;

  // libcurl wants an easy handle out of the multi handle before it is freed, so this runs before a
  // Transfer is destroyed. A second call, or one for a request never added, does nothing.
  void Detach(Transfer& transfer) {
    if (transfer.inMulti) curl_multi_remove_handle(multi, transfer.easy.get());
    transfer.inMulti = false;
  }
};

namespace {

bool AddHeaders(Transfer& transfer) {
  curl_slist* list = nullptr;
  bool hasExpect = false;
  for (const auto& [name, value] : transfer.request.headers) {
    hasExpect = hasExpect || SameNameIgnoringCase(name, "Expect");
    // To libcurl "Name;" means a header sent with an empty value, while "Name:" would remove the
    // header.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (longer == nullptr) break;
    list = longer;
  }
  // No "Expect: 100-continue" round trip before large bodies: the stand-ins never need it.
  if (!hasExpect) list = curl_slist_append(list, "Expect:");
  // libcurl does not copy the list, so the transfer owns it for as long as the request runs.
  transfer.headers.reset(list);
  return curl_easy_setopt(transfer.easy.get(), CURLOPT_HTTPHEADER, list) == CURLE_OK;
}

// Returns an empty text on success, else the reason, which Send stores as startFailure. The total
// timeout is not given to libcurl: Poll measures it on the client's clock, while the connect
// timeout runs in real time.
std::string Configure(Transfer& transfer) {
  CURL* easy = transfer.easy.get();
  const WebRequest& request = transfer.request;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  // Compressed answers are welcome: the size limit counts the bytes after decompression,
  // which libcurl hands over piece by piece, so a small bomb stops at the limit.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // Refuses an answer whose announced length is too large before its body arrives; AppendBody
  // catches those that announce none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kRedirectLimit);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.trustedAuthorities.empty() &&
      curl_easy_setopt(easy, CURLOPT_CAINFO, request.trustedAuthorities.c_str()) != CURLE_OK) {
    return "cannot set the trusted authorities";
  }
  // A request that began with https may not be redirected to plain http, which would drop the
  // encryption midway.
  const char* redirectProtocols = IsHttps(request.url) ? kSecureProtocol : kWebProtocols;
  if (curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols) != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols) != CURLE_OK) {
    return "cannot limit the request to http and https";
  }
  if (curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) != CURLE_OK) return "malformed address";
  if (request.method == WebMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The size is given explicitly so that the body may contain zero bytes. libcurl reads the body
    // in place, so the request must stay unchanged until the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  if (!AddHeaders(transfer)) return "cannot set the request headers";
  return {};
}

WebResponse ResponseOf(Transfer& transfer, CURLcode result) {
  WebResponse response;
  // Comes first because Poll passes CURLE_OK for a request that never started, which would
  // otherwise look like a success.
  if (!transfer.startFailure.empty()) {
    response.error = transfer.startFailure;
    return response;
  }
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.error = "the answer is larger than " + std::to_string(transfer.request.maxResponseBytes) + " bytes";
    response.tooLarge = true;
    return response;
  }
  // An empty error text points to the deadline that Poll measured itself; libcurl fills the text
  // for its own timeouts, which are handled below.
  if (result == CURLE_OPERATION_TIMEDOUT && transfer.errorText[0] == '\0') {
    response.error = "no complete answer within " + std::to_string(transfer.request.timeout.count()) + " ms";
    response.timedOut = true;
    return response;
  }
  if (result != CURLE_OK) {
    response.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    return response;
  }
  // An HTTP status such as 404 is a complete answer here, not an error, and arrives with its body.
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &response.statusCode);
  response.body = std::move(transfer.received);
  return response;
}

}  // namespace

WebClient::WebClient() : transfers_(std::make_unique<Transfers>()) {
  InitialiseCurlOnce();
  transfers_->multi = curl_multi_init();
}

// Requests still pending are dropped without running their completions; the multi handle goes
// last, after the easy handles have left it.
WebClient::~WebClient() {
  for (auto& [id, transfer] : transfers_->pending) transfers_->Detach(*transfer);
  transfers_->pending.clear();
  curl_multi_cleanup(transfers_->multi);
}

WebClient& WebClient::Shared() {
  static WebClient shared;
  return shared;
}

WebRequestId WebClient::Send(WebRequest request, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = transfers_->nextId++;
  transfer->request = std::move(request);
  ApplyDefaultLimits(transfer->request);
  transfer->deadline = transfers_->now() + transfer->request.timeout;
  transfer->done = std::move(done);
  transfer->easy.reset(curl_easy_init());
  if (!transfer->easy) {
    transfer->startFailure = "cannot create a request";
  } else {
    transfer->startFailure = Configure(*transfer);
  }
  if (transfer->startFailure.empty()) {
    const CURLMcode added = curl_multi_add_handle(transfers_->multi, transfer->easy.get());
    if (added == CURLM_OK) {
      transfer->inMulti = true;
    } else {
      transfer->startFailure = curl_multi_strerror(added);
    }
  }
  const WebRequestId id = transfer->id;
  transfers_->pending.emplace(id, std::move(transfer));
  return id;
}

WebRequestId WebClient::Get(std::string url, WebHeaders headers, Completion done) {
  return Send({WebMethod::Get, std::move(url), std::move(headers), {}, {}}, std::move(done));
}

WebRequestId WebClient::Post(std::string url, std::string body, WebHeaders headers, Completion done) {
  return Send({WebMethod::Post, std::move(url), std::move(headers), std::move(body), {}}, std::move(done));
}

// The completion of a cancelled request never runs. Returns false for a request Poll has already
// taken out, even while its completion is still due.
bool WebClient::Cancel(WebRequestId id) {
  const auto found = transfers_->pending.find(id);
  if (found == transfers_->pending.end()) return false;
  transfers_->Detach(*found->second);
  transfers_->pending.erase(found);
  return true;
}

void WebClient::Poll() {
  if (transfers_->pending.empty()) return;
  int running = 0;
  curl_multi_perform(transfers_->multi, &running);

  // Finished requests leave the table before any callback runs, so that callbacks may
  // send, cancel or poll again.
  std::vector<std::pair<std::unique_ptr<Transfer>, WebResponse>> finished;
  auto take = [&](WebRequestId id, CURLcode result) {
    auto node = transfers_->pending.extract(id);
    transfers_->Detach(*node.mapped());
    WebResponse response = ResponseOf(*node.mapped(), result);
    finished.emplace_back(std::move(node.mapped()), std::move(response));
  };
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(transfers_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The result is passed by value because the message becomes invalid once take removes the
    // handle from the multi handle.
    take(transfer->id, message->data.result);
  }
  // Requests that never started, and those whose time is up (counted on the client's clock,
  // which may be the game's virtual one), end here.
  const std::chrono::milliseconds now = transfers_->now();
  // Collected first, as take removes entries from the table being walked. A request that completed
  // in this same Poll was taken above, so its answer wins over its deadline.
  std::vector<std::pair<WebRequestId, CURLcode>> ended;
  for (const auto& [id, transfer] : transfers_->pending) {
    if (!transfer->startFailure.empty()) {
      ended.emplace_back(id, CURLE_OK);
    } else if (now >= transfer->deadline) {
      ended.emplace_back(id, CURLE_OPERATION_TIMEDOUT);
    }
  }
  for (const auto& [id, result] : ended) take(id, result);

  for (auto& [transfer, response] : finished) {
    if (transfer->done) transfer->done(std::move(response));
  }
}

void WebClient::WaitForActivity(std::chrono::milliseconds atMost) {
  if (transfers_->pending.empty()) return;
  long due = -1;
  curl_multi_timeout(transfers_->multi, &due);
  if (due == 0) return;  // something is due now, e.g. a request sent from a callback
  curl_multi_poll(transfers_->multi, nullptr, 0, static_cast<int>(atMost.count()), nullptr);
}

void WebClient::PollWhile(const std::function<bool()>& waiting, std::chrono::milliseconds atMost) {
  // The limit is real time even under a virtual clock, which might not advance during the wait.
  // With a silent server and a limit of 50 ms, the third slice of 20 ms ends the wait near 60 ms.
  const auto giveUp = std::chrono::steady_clock::now() + atMost;
  while (waiting() && std::chrono::steady_clock::now() < giveUp) {
    WaitForActivity(std::chrono::milliseconds(20));
    Poll();
  }
}

void WebClient::FinishNewRequests(std::chrono::milliseconds atMost) {
  PollWhile(
      [this] {
        return std::any_of(transfers_->pending.begin(), transfers_->pending.end(),
                           [](const auto& entry) { return !entry.second->waitedFor; });
      },
      atMost);
  // Requests left over are marked so that one slow answer holds up only one call. Those sent from
  // completions during the wait are still unmarked and are waited for as well.
  for (auto& [id, transfer] : transfers_->pending) transfer->waitedFor = true;
}

void WebClient::FinishPendingRequests(std::chrono::milliseconds atMost) {
  PollWhile([this] { return !transfers_->pending.empty(); }, atMost);
}

// Set the clock before sending: Send stores deadlines as readings of the current clock, and Poll
// compares them with whichever clock is set then. An empty one brings back the steady clock.
void WebClient::SetClock(Clock now) { transfers_->now = now ? std::move(now) : Clock(SteadyNow); }

std::size_t WebClient::PendingCount() const { return transfers_->pending.size(); }

}  // namespace engine
