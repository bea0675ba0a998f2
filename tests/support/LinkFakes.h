/*
 * Lets the console link run without a window, race control or a device. The view turns calls into
 * state and lists and answers dialogs from values preset by the test. The notice sink records
 * calls and also writes some reports back into the state and run that the link can read from it
 * afterwards. The scripted console hooks the memory link's OnWrite, collects bytes up to a CR and
 * feeds its reply back from inside that same write. Presets and answers therefore have to be in
 * place before the link is driven.
 */
#pragma once

#include "foundations/Runs.h"
#include "timing/TimeRecord.h"
#include "foundations/MainTexts.h"
#include "timing/ConsoleNoticeSink.h"
#include "timing/LinkView.h"
#include "tests/support/MemoryLink.h"

#include <QMap>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Recording fakes of what the console link talks to: the window and race
// control. Each keeps what it was told; `calls` names every call with its
// arguments ("RaceStateReported 3"), in order.
namespace linkfakes {

class RecordingLinkView final : public TLinkView {
public:
    const TMainTexts& Texts() const override { return texts; }
    void Log(const QString& line) override { log << line; }
    // The prefix keeps both kinds in one list: the text "No answer" is stored as "box: No answer"
    // when a box was asked for, and unchanged otherwise.
    void ReportError(const QString& text, bool showBox) override { errors << (showBox ? "box: " : "") + text; }
    void ShowMessageNB(const QString& text) override { messages << text; }
    bool GermanPrinterText() const override { return germanPrinter; }

    void ShowCommWindow() override { commVisible = true; }
    void HideCommWindow() override { commVisible = false; }
    bool CommWindowVisible() const override { return commVisible; }
    void RaiseCommWindow() override {}
    void LowerCommWindow() override {}
    void SetCommStateText(const QString& text) override { commState = text; }
    void SetCTS(bool) override {}

    void ShowRaceState(const QString& text) override { raceState = text; }
    void ShowTimingStatus(const QString& text) override { timingStatus = text; }
    QString TimingStatus() const override { return timingStatus; }
    void ShowClock(const QString& text) override { clock = text; }

    void EnableFlashUpdate(bool enabled) override { flashUpdate = enabled; }
    bool PaperChangeChecked() const override { return paperChange; }
    void CheckPaperChange(bool checked) override { paperChange = checked; }
    bool DisplayBoardOffChecked() const override { return displayBoardOff; }
    void EnableDisplayBoardOff(bool) override {}
    void CheckDisplayBoardOff(bool checked) override { displayBoardOff = checked; }
    void EnableIntermission(bool enabled) override { intermission = enabled; }

    bool AskSyncTime(TTimeValue& time) override
    {
        // Without an answer the caller's time stays untouched, as after Cancel.
        if (!syncAnswer)
            return false;
        time = *syncAnswer;
        return true;
    }
    void RepaintLanes() override {}
    QString ChooseFirmwareFile(const QString& filter) override
    {
        // Noted even when the choice is empty, so a test can tell a cancelled dialog from one that
        // was never opened.
        firmwareFilters << filter;
        return firmwareChoice;
    }
    void ShowFirmwareProgress(bool visible, int percent) override
    {
        progressVisible = visible;
        // The percentage that comes with hiding is not kept: calls with (true, 10), (true, 60) and
        // (false, 0) leave 10 and 60 in the list.
        if (visible)
            progress << percent;
    }

    // Matches a whole line exactly; a part of a logged line is not found.
    bool logged(const QString& line) const { return log.contains(line); }

    TMainTexts texts;
    QStringList log;
    QStringList errors;
    QStringList messages;
    bool germanPrinter = false;
    bool commVisible = false;
    QString commState;
    QString raceState;
    QString timingStatus;
    QString clock;
    bool flashUpdate = false;
    bool paperChange = false;
    bool displayBoardOff = false;
    bool intermission = false;
    // The time the operator types into the sync dialog; none: Cancel.
    std::optional<TTimeValue> syncAnswer;
    // The firmware file the operator picks (empty: Cancel), the filters offered,
    // and the progress bar's positions while it is shown.
    QString firmwareChoice;
    QStringList firmwareFilters;
    bool progressVisible = false;
    QList<int> progress;
};

class RecordingNoticeSink final : public TConsoleNoticeSink {
public:
    TControllerState RaceState() const override { return state; }
    // Hands out the live run, so a reference taken earlier shows touches and heat numbers reported
    // later.
    const TRuns& CurrentRun() const override { return run; }
    bool CompetitionOpen() const override { return competitionOpen; }

    bool TimeReported(const TTimeRecord& r) override
    {
        // The source is written as a character, not as its number. The call is recorded the same
        // way whether or not timeAccepted lets it through.
        record(QStringLiteral("TimeReported %1 %2 %3 %4 %5 %6")
                   .arg(r.Lane)
                   .arg(r.Channel)
                   .arg(QLatin1Char(r.Source))
                   .arg(r.Touchnumber)
                   .arg(r.Valid)
                   .arg(r.Time));
        return timeAccepted;
    }
    void StartConfirmed() override { record(QStringLiteral("StartConfirmed")); }
    void RaceStateReported(TControllerState reported) override
    {
        record(QStringLiteral("RaceStateReported %1").arg(static_cast<int>(reported)));
        // From here on RaceState answers the reported state, so a test that needs another one must
        // set it after the report.
        state = reported;
    }
    void TouchesReported(int touches) override
    {
        record(QStringLiteral("TouchesReported %1").arg(touches));
        run.Touches = touches;
    }
    void HeatNumberReported(int heatNumber) override
    {
        record(QStringLiteral("HeatNumberReported %1").arg(heatNumber));
        run.HeatNr = heatNumber;
    }
    bool LaneTouchesReported(int lane, int touches) override
    {
        record(QStringLiteral("LaneTouchesReported %1 %2").arg(lane).arg(touches));
        // Every lane count is accepted, and the run's own Touches stays as it was.
        return true;
    }
    void ConsoleResetToFirstHeat(const Question& ask) override
    {
        record(QStringLiteral("ConsoleResetToFirstHeat"));
        // The question is put only while the heat has valid times; otherwise answers stays empty.
        // The reply is just noted: heatValidTimes remains set until HeatTimesDeleted is called.
        if (heatValidTimes)
            answers << ask(QStringLiteral("Delete all times?"), QStringLiteral("Delete"));
    }
    void PrecisionsReported(int touchpads, int manualButtons, int startBlock) override
    {
        record(QStringLiteral("PrecisionsReported %1 %2 %3").arg(touchpads).arg(manualButtons).arg(startBlock));
    }
    void BusesReported(bool startBus, bool turnBus, int lanes) override
    {
        record(QStringLiteral("BusesReported %1 %2 %3").arg(startBus).arg(turnBus).arg(lanes));
    }
    void BusesUnknown() override { record(QStringLiteral("BusesUnknown")); }
    void StoredTimesRecalled() override { record(QStringLiteral("StoredTimesRecalled")); }
    void StoredTimesRefused() override { record(QStringLiteral("StoredTimesRefused")); }
    bool HeatHasValidTimes() const override { return heatValidTimes; }
    void HeatTimesDeleted() override
    {
        record(QStringLiteral("HeatTimesDeleted"));
        heatValidTimes = false;
    }
    // The call is listed before the callback runs, so whatever the callback triggers appears after
    // it in calls.
    void RaceInformationDue() override { record(QStringLiteral("RaceInformationDue"), onRaceInformationDue); }

    QStringList calls;
    TControllerState state = TControllerState::RaceStopped;
    TRuns run;
    bool competitionOpen = true;
    bool timeAccepted = true;
    bool heatValidTimes = false;
    QList<bool> answers;
    // What race control does when the race information is due (it sends the
    // console's part through the link).
    std::function<void()> onRaceInformationDue;

private:
    void record(const QString& call, const std::function<void()>& then = {})
    {
        calls << call;
        if (then)
            then();
    }
};

// A console on the far side of the memory link: scripted answers to whole
// lines, and the echo of every other line, as the console echoes its
// settings and race commands.
class ScriptedConsole {
public:
    // Takes over the link's OnWrite with a hook that holds this object's address: the console must
    // live as long as anything is written to the link, and a test must not set OnWrite itself
    // afterwards.
    explicit ScriptedConsole(testsupport::MemoryLink& link)
        : link_(link)
    {
        link_.OnWrite = [this](const QByteArray& bytes) {
            // Writes need not match lines: "NSF?\rSS" answers NSF? and keeps "SS", and a following
            // "T?\r" completes SST?.
            pending_ += bytes;
            for (qsizetype end = pending_.indexOf('\r'); end >= 0; end = pending_.indexOf('\r')) {
                const QByteArray line = pending_.left(end);
                // Removed before the reply, because the reply can make the program write again and
                // enter this hook anew; the line would otherwise be answered twice. The loop
                // searches afresh after each reply for the same reason.
                pending_.remove(0, end + 1);
                reply(line);
            }
        };
    }

    // The line is matched whole and without its CR; a second answer for the same line replaces the
    // first.
    void answer(const QByteArray& line, const QByteArray& reply) { answers_[line] = reply; }
    // Takes the line without a word.
    void ignore(const QByteArray& line) { ignored_ << line; }
    // A ZRC console with firmware 08A1, its race stopped, ten lanes on both buses.
    void actAsZrcConsole()
    {
        // These are ordinary answers, so a test can override one by calling answer for that line
        // afterwards.
        answer("NSF?", "NSFF 08A1");
        answer("SST?", "SSTS");
        answer("ZRCINIT", "ZRCINIT 101 101");
    }

private:
    void reply(const QByteArray& line)
    {
        // Checked first, so an ignored line stays silent even if it also has an answer.
        if (ignored_.contains(line))
            return;
        // The line is its own default: SST? may be scripted to give SSTS, while a line without an
        // entry comes back unchanged.
        const QByteArray answer = answers_.value(line, line);
        link_.Feed(answer + '\r');
    }

    testsupport::MemoryLink& link_;
    QMap<QByteArray, QByteArray> answers_;
    QList<QByteArray> ignored_;
    QByteArray pending_;
};

} // namespace linkfakes
