/*
 * Restores the sign-in state at start-up: the saved day count, the days since the last sign-in and
 * a copy of the rows in RefSign::cacheMap, which must be filled first. Dates become serial day
 * numbers, so the gap between two is a subtraction.
 */
#include "framework/SignMgr.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "framework/LocalSave.h"
#include "framework/SavedInt.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: January 1970 belongs to year
    // 1969.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant makes 1970-01-01 day 0: era 4 gives 584388, doe is 135080, and their sum is
    // 719468.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

}  // namespace

int SignMgr::DaysSince(const std::string& lastSigned, std::tm today) {
    int month = 0, day = 0, year = 0;
    const long now = DaysFromCivil(today.tm_year + 1900, static_cast<unsigned>(today.tm_mon + 1),
                                   static_cast<unsigned>(today.tm_mday));
    if (std::sscanf(lastSigned.c_str(), "%d/%d/%d", &month, &day, &year) != 3 || month < 1 || month > 12 ||
        day < 1 || day > 31)
        return 1;
    // Years far out would overflow the day arithmetic; no sign-in happened before or after them.
    if (year < 1 || year > 9999) {
        engine::Log::Warningf("SignMgr: saved {} \"{}\" has the year {}; counting it as yesterday",
                              LASTSIGNEDTIME, lastSigned, year);
        return 1;
    }
    // Negative when the saved date lies after today.
    return static_cast<int>(now -
                            DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
}

void SignMgr::Init() {
    SignDay = SavedInt("SignMgr", SIGNINDAY).Range(0, MaxSignDay).Load();
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    // Local time, so a day changes at the player's own midnight.
    localtime_r(&now, &today);
    offsetDays = DaysSince(LocalSave::GetString(LASTSIGNEDTIME, ""), today);
    signs.clear();
    for (const auto& [day, row] : RefSign::cacheMap) signs.push_back({row});
}
