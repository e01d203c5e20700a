/*
 * Converts between ad modes and their lower-case words. Parsing compares against AdModeName, so
 * the spellings exist in one place.
 */
#include "sdkbundle/AdMode.h"

#include <algorithm>
#include <cctype>

std::optional<AdMode> ParseAdMode(const std::string& text) {
    std::string word = text;
    // Taken as unsigned char because tolower is undefined for negative char values.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (AdMode mode : {AdMode::Ready, AdMode::Never, AdMode::Instant})
        if (word == AdModeName(mode)) return mode;
    return std::nullopt;
}

const char* AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::Ready:
            return "ready";
        case AdMode::Never:
            return "never";
        case AdMode::Instant:
            return "instant";
    }
    // Reached only by a value outside the enumerators.
    return "ready";
}
