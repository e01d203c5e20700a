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

    int SignDay = 0;
    /// Whole days from the last sign-in to today (1 when never signed in).
    int offsetDays = 1;
    std::vector<SignInfo> signs;

    void Init();
    /// Whole calendar days from the date in `lastSigned` ("M/d/yyyy h:mm:ss AM") to `today`;
    /// an unreadable text counts as yesterday.
    static int DaysSince(const std::string& lastSigned, std::tm today);
};
