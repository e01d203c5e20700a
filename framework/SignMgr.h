#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "framework/RefSign.h"
#include "framework/Singleton.h"

/// One sign-in day.
struct SignInfo {
    RefSign ref;
};

/// Template daily sign-in; reads its keys at start-up, nothing drives it further.
class SignMgr : public Singleton<SignMgr> {
public:
    static constexpr const char* SIGNINDAY = "SignInDay";
    static constexpr const char* LASTSIGNEDTIME = "LastSignedTime";

    /// Highest sign-in day count read from a save (about 270 years of daily sign-ins).
    static constexpr int MaxSignDay = 100000;

    int SignDay = 0;
    /// Whole days from the last sign-in to today (1 when never signed in).
    int offsetDays = 1;
    std::vector<SignInfo> signs;

    void Init();
    /// Whole calendar days from the date in `lastSigned` ("M/d/yyyy h:mm:ss AM") to `today`;
    /// an unreadable text, or a year outside 1..9999, counts as yesterday.
    static int DaysSince(const std::string& lastSigned, std::tm today);
};
