#pragma once

#include "platform/LogSink.h"

#include <QString>

#include <functional>

// Publishing the exchange folder for a Splash on another computer as a Samba
// user share ("net usershare"), with full access for the user who runs the
// program.
struct SplashShareTexts {
    QString remark;   // the share's comment
    QString failure;  // the box's text when no share came of it
    QString caption;  // the box's caption
};

enum class SplashShareOutcome { AlreadyShared, Created, Failed };

// How long each "net" command may take; the message loop runs meanwhile.
inline constexpr int SplashShareCommandLimitMs = 5000;

// A share of that name that exists already is left as it is: nothing is run,
// stored, logged or shown. Otherwise "net usershare add" shares the folder
// (started without a shell, each value one argument); once "net usershare
// info" lists the share, its name goes to storeName. When it does not, the box
// says so with the reason "net" gave (not installed, user shares not enabled,
// no rights) and nothing is stored.
SplashShareOutcome ShareExchangeFolder(const QString& shareName, const QString& folder, const SplashShareTexts& texts,
                                       const std::function<void(const QString& shareName)>& storeName,
                                       const LogSink& log);
