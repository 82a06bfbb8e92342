#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's translations: terms with a text in each interface language, read from
// every Localization/*.json record of the data root on first use. A term or text
// that is missing translates to empty text and is logged once. Main thread only.
class Localization {
 public:
  // "English", "Vietnamese", "Portuguese", "Russian", "Spanish", "Thai", "Japanese".
  static std::span<const std::string_view> InterfaceLanguages();

  // The language the device asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order).
  static std::string DeviceLanguage();
  // "vi_VN.UTF-8" -> "Vietnamese"; unknown or empty locales -> "English".
  static std::string LanguageForLocale(std::string_view locale);

  // Reads the records again and chooses the device language (English when the
  // records lack it), as at the start of the game.
  static void Reload();

  static std::string CurrentLanguage();
  // Only a language the records have; false leaves the current one.
  static bool SetCurrentLanguage(std::string_view name);
  // Grows whenever the current language changes (or the records are read again), so that
  // shown texts know when to translate themselves anew.
  static std::uint64_t ChangeCount();
  // Whether at least one term has a text in that language.
  static bool HasLanguage(std::string_view name);

  static std::string GetTranslation(std::string_view term);
  // Every term, in the order of the files (sorted by name) and of the terms in them.
  static std::vector<std::string> GetTermsList();
};

}  // namespace engine
