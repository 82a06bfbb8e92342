#include "engine/platform/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr const char* kUserAgent = "DoodleAtlas";
constexpr const char* kWebProtocols = "http,https";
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

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* received) {
  static_cast<std::string*>(received)->append(data, size * count);
  return size * count;
}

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
  std::string startFailure;  // set when the request never started
};

}  // namespace

struct WebClient::Transfers {
  CURLM* multi = nullptr;
  WebRequestId nextId = 1;
  std::unordered_map<WebRequestId, std::unique_ptr<Transfer>> pending;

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
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (longer == nullptr) break;
    list = longer;
  }
  // No "Expect: 100-continue" round trip before large bodies: the stand-ins never need it.
  if (!hasExpect) list = curl_slist_append(list, "Expect:");
  transfer.headers.reset(list);
  return curl_easy_setopt(transfer.easy.get(), CURLOPT_HTTPHEADER, list) == CURLE_OK;
}

std::string Configure(Transfer& transfer) {
  CURL* easy = transfer.easy.get();
  const WebRequest& request = transfer.request;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.received);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kRedirectLimit);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols) != CURLE_OK ||
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) != CURLE_OK) {
    return "cannot limit the request to http and https";
  }
  if (curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) != CURLE_OK) return "malformed address";
  if (request.timeout.count() > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  }
  if (request.method == WebMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  if (!AddHeaders(transfer)) return "cannot set the request headers";
  return {};
}

WebResponse ResponseOf(Transfer& transfer, CURLcode result) {
  WebResponse response;
  if (!transfer.startFailure.empty()) {
    response.error = transfer.startFailure;
    return response;
  }
  if (result != CURLE_OK) {
    response.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    return response;
  }
  curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &response.statusCode);
  response.body = std::move(transfer.received);
  return response;
}

}  // namespace

WebClient::WebClient() : transfers_(std::make_unique<Transfers>()) {
  InitialiseCurlOnce();
  transfers_->multi = curl_multi_init();
}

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
    take(transfer->id, message->data.result);
  }
  std::vector<WebRequestId> neverStarted;
  for (const auto& [id, transfer] : transfers_->pending) {
    if (!transfer->startFailure.empty()) neverStarted.push_back(id);
  }
  for (WebRequestId id : neverStarted) take(id, CURLE_OK);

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

std::size_t WebClient::PendingCount() const { return transfers_->pending.size(); }

}  // namespace engine
