/*
 * Loads translation records into a table of terms and answers lookups in the current language.
 * Most calls go through Loaded, which reads the records on first use; Load rebuilds the whole
 * state and picks the language again. A language's position in kLanguages is its index everywhere:
 * in a term's texts, in the present bits and in current. The change counter is kept apart from
 * that state, so a reload raises it instead of resetting it.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

// The order matters: kEnglish must stay the index of "English", and the array's size sets the
// width of Texts and present.
constexpr std::array<std::string_view, 7> kLanguages = {"English", "Vietnamese", "Portuguese", "Russian",
                                                        "Spanish", "Thai",       "Japanese"};
constexpr std::size_t kEnglish = 0;
constexpr const char* kFolder = "Localization";

struct LocaleLanguage {
  std::string_view code;
  std::string_view language;
};
// English needs no entry, since it is the result for codes not found here.
constexpr std::array<LocaleLanguage, 6> kLocaleLanguages = {{{"vi", "Vietnamese"},
                                                             {"pt", "Portuguese"},
                                                             {"ru", "Russian"},
                                                             {"es", "Spanish"},
                                                             {"th", "Thai"},
                                                             {"ja", "Japanese"}}};

using Texts = std::array<std::optional<std::string>, kLanguages.size()>;

struct LocalizationState {
  bool loaded = false;
  std::vector<std::string> termOrder;
  std::unordered_map<std::string, Texts> terms;
  // One bit per language, set once any term has a text in it; a language without its bit cannot be
  // selected.
  std::bitset<kLanguages.size()> present;
  std::size_t current = kEnglish;
  std::set<std::string> reported;  // missing terms and texts already logged
};

LocalizationState& State() {
  static LocalizationState state;
  return state;
}

// Outlives reloads, so that a text shown before a reload is translated again after it.
std::uint64_t& Changes() {
  static std::uint64_t changes = 0;
  return changes;
}

std::optional<std::size_t> IndexOf(std::string_view language) {
  const auto found = std::find(kLanguages.begin(), kLanguages.end(), language);
  if (found == kLanguages.end()) return std::nullopt;
  return static_cast<std::size_t>(found - kLanguages.begin());
}

void ReadTerm(LocalizationState& state, std::string_view record, const std::string& term,
              const nlohmann::ordered_json& texts) {
  if (!texts.is_object()) {
    Log::Warning("localisation: term {} in {} is not an object of texts; skipped", term, record);
    return;
  }
  // A repeated term keeps its place in termOrder, and its texts merge: if the first record gives
  // English and Thai and a later one only Thai, the English text stays and the Thai one is
  // replaced.
  auto [entry, added] = state.terms.try_emplace(term);
  if (added) {
    state.termOrder.push_back(term);
  } else {
    Log::Warning("localisation: term {} appears again in {}; the later texts win", term, record);
  }
  for (const auto& [language, text] : texts.items()) {
    // An unknown language or a text that isn't a string costs only that text; the term's others
    // are still read.
    const auto index = IndexOf(language);
    if (!index || !text.is_string()) {
      Log::Warning("localisation: term {} in {} has an unusable text for \"{}\"; skipped", term, record, language);
      continue;
    }
    entry->second[*index] = text.get<std::string>();
    state.present.set(*index);
  }
}

void ReadRecord(LocalizationState& state, const std::string& record) {
  const auto& json = Resources::LoadJson(record);
  if (json.is_null()) return;
  const auto terms = json.find("terms");
  if (terms == json.end() || !terms->is_object()) {
    Log::Warning("localisation: {} has no \"terms\" object; skipped", record);
    return;
  }
  for (const auto& [term, texts] : terms->items()) ReadTerm(state, record, term, texts);
}

void Load(LocalizationState& state) {
  // Starting afresh also clears the reported set, so a text still missing after a reload is logged
  // again.
  state = LocalizationState{};
  // Set even if no record turns up, so an empty folder is not searched again on each lookup.
  state.loaded = true;
  for (const auto& record : Resources::ListJson(kFolder)) ReadRecord(state, record);
  const auto device = IndexOf(Localization::DeviceLanguage());
  // English is the fallback even when the records have no English text.
  state.current = device && state.present.test(*device) ? *device : kEnglish;
  ++Changes();
}

LocalizationState& Loaded() {
  auto& state = State();
  if (!state.loaded) Load(state);
  return state;
}

void ReportOnce(LocalizationState& state, const std::string& what) {
  // insert tells whether the message is new, so a text looked up every frame logs one warning.
  if (state.reported.insert(what).second) Log::Warning("localisation: {}", what);
}

}  // namespace

std::span<const std::string_view> Localization::InterfaceLanguages() { return kLanguages; }

std::string Localization::LanguageForLocale(std::string_view locale) {
  // Cuts at the first separator: "pt_BR.UTF-8" gives "pt", and the list "vi:en" gives its first
  // entry, "vi". With no separator, min turns npos into the full length.
  const std::size_t end = std::min(locale.find_first_of("_.@-:"), locale.size());
  std::string code(locale.substr(0, end));
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& [localeCode, language] : kLocaleLanguages) {
    if (code == localeCode) return std::string(language);
  }
  return std::string(kLanguages[kEnglish]);
}

std::string Localization::DeviceLanguage() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that isn't empty decides, even if its locale is unknown: LANGUAGE=fr with
    // LANG=ja_JP gives English, not Japanese.
    if (value != nullptr && *value != '\0') return LanguageForLocale(value);
  }
  return std::string(kLanguages[kEnglish]);
}

void Localization::Reload() { Load(State()); }

std::string Localization::CurrentLanguage() { return std::string(kLanguages[Loaded().current]); }

bool Localization::SetCurrentLanguage(std::string_view name) {
  auto& state = Loaded();
  const auto index = IndexOf(name);
  if (!index || !state.present.test(*index)) return false;
  // Selecting the current language again succeeds without raising the counter, so shown texts have
  // no reason to refresh.
  if (state.current != *index) ++Changes();
  state.current = *index;
  return true;
}

// Does not trigger loading, so it is 0 until something else reads the records.
std::uint64_t Localization::ChangeCount() { return Changes(); }

bool Localization::HasLanguage(std::string_view name) {
  const auto index = IndexOf(name);
  return index && Loaded().present.test(*index);
}

std::string Localization::GetTranslation(std::string_view term) {
  auto& state = Loaded();
  const std::string key(term);
  const auto found = state.terms.find(key);
  if (found == state.terms.end()) {
    ReportOnce(state, "missing term " + key);
    return {};
  }
  // There is no fallback to English: a term lacking a text in the current language gives an empty
  // string.
  const auto& text = found->second[state.current];
  if (!text) {
    ReportOnce(state, "term " + key + " has no " + std::string(kLanguages[state.current]) + " text");
    return {};
  }
  return *text;
}

std::vector<std::string> Localization::GetTermsList() { return Loaded().termOrder; }

}  // namespace engine
