#pragma once

#include "foundations/K7Heat.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TMainTexts;
struct TSettings;

struct TK7Settings {
    int numberOfLanes = 10;
    int precisionTouchpads = 2;
    int precisionManualButtons = 2;
    char timeSeparator = ':';
    char decimalSeparator = '.';
};

// The texts of the printout in the operator's language.
struct TK7Texts {
    QString interim = QStringLiteral("interim for:");
    QString result = QStringLiteral("Result for:");
    QString header = QStringLiteral("Rank|Lane| Time");
    QString disqualified = QStringLiteral("Disqualified:");
    QString didNotFinish = QStringLiteral("Did not finish:");
    QString didNotStart = QStringLiteral("Did not start:");
    QString laneWord = QStringLiteral("Lane:");
    QString backup = QStringLiteral(" B-up: ");
    QString noBackup = QStringLiteral(" no Backup");
};

// The printer lines of the heat's ranking, each a complete console line: the
// title, the places with a backup line per lane, the lists of disqualified,
// not finished and not started lanes, and the paper feed.
QList<QByteArray> K7HeatLines(const TK7Heat& heat, const TK7Settings& settings, const TK7Texts& texts,
                              const TK7TouchpadRows& touchpadRows);

// The lines as race control's printout makes them (TRaceController::PrintHeatOnK7):
// with the settings and the texts of the program and the locale's separators
// as they are when it prints.
TK7Lines K7HeatLinesOf(const TSettings& settings, const TMainTexts& texts);
