#pragma once

// The seven interface languages, in the order of the settings panel's language bar.
enum class Language { English = 0, Vietnamese = 1, Portuguese = 2, Russian = 3, Spanish = 4, Thai = 5, Japanese = 6 };
