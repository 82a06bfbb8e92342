#pragma once
#include <string_view>
#include <vector>

// What the game gives its sound controller: the music of each occasion by clip name (the first
// clip of a list is the one that plays), the loudness of each music, and the chapter sounds.
struct SoundSettings {
    static inline const std::vector<std::string_view> bgMainMenu{"bg_main_menu"};
    static inline const std::vector<std::string_view> bgIngame{"bg_ingame"};
    static inline const std::vector<std::string_view> bgLoadding{"bg_loading"};
    static inline const std::vector<std::string_view> bgAnim{"bg_anim"};
    static inline const std::vector<std::string_view> bgIngameOnline{"bg_online"};

    // Drawing wants the music further back than the menu does.
    static constexpr float volumeBgMain = 0.6f;
    static constexpr float volumeBgIngame = 0.45f;
    static constexpr float volumeBgLoading = 0.6f;
    static constexpr float volumeBgAnim = 0.7f;
    static constexpr float volumeBgOnline = 0.5f;

    // The sounds that accompany chapter animations, as the chapter records name them.
    static inline const std::vector<std::string_view> soundAnim{
        "chapter_paris", "chapter_rome", "chapter_cairo", "chapter_istanbul", "chapter_dubai",
        "chapter_mumbai", "chapter_kathmandu", "chapter_bangkok", "chapter_hanoi", "chapter_beijing",
        "chapter_seoul", "chapter_tokyo", "chapter_sydney", "chapter_auckland", "chapter_honolulu",
        "chapter_san_francisco", "chapter_mexico_city", "chapter_havana", "chapter_lima", "chapter_rio",
        "chapter_buenos_aires", "chapter_new_york", "chapter_reykjavik", "chapter_london", "chapter_amsterdam",
        "chapter_berlin", "chapter_barcelona"};
};
