#pragma once

#include "foundations/TimeValue.h"

class QString;
class TMainTexts;

// What the console link sees of the main window: the communication window,
// the status bar's race and timing panels and its clock, the menu items the
// console's reports set, the sync-time dialog, the lane panels' repaint and
// the window's log.
class TLinkView {
public:
    virtual ~TLinkView() = default;

    virtual const TMainTexts& Texts() const = 0;
    virtual void Log(const QString& line) = 0;
    // A failure the window keeps as its last error text and logs; with showBox
    // the operator sees it too.
    virtual void ReportError(const QString& text, bool showBox) = 0;
    // A line for the current-messages window, which does not wait for the operator.
    virtual void ShowMessageNB(const QString& text) = 0;
    // Printer lines go out in the German printer's code page.
    virtual bool GermanPrinterText() const = 0;

    // --- the communication window ------------------------------------------------
    // Shows it in front; the window tells the link when the operator closes it
    // (TConsoleLinkController::HandshakeCancelledByOperator).
    virtual void ShowCommWindow() = 0;
    virtual void HideCommWindow() = 0;
    virtual bool CommWindowVisible() const = 0;
    virtual void RaiseCommWindow() = 0;
    virtual void LowerCommWindow() = 0;
    virtual void SetCommStateText(const QString& text) = 0;
    // Its lamp of the console's CTS line.
    virtual void SetCTS(bool on) = 0;

    // --- status bar -------------------------------------------------------------
    virtual void ShowRaceState(const QString& text) = 0;
    virtual void ShowTimingStatus(const QString& text) = 0;
    virtual QString TimingStatus() const = 0;
    virtual void ShowClock(const QString& text) = 0;

    // --- menu items ----------------------------------------------------------------
    virtual void EnableFlashUpdate(bool enabled) = 0;
    // "&Change paper": checked while the console's printer is off.
    virtual bool PaperChangeChecked() const = 0;
    virtual void CheckPaperChange(bool checked) = 0;
    // "Deactivate display &board" and "&Intermission control".
    virtual bool DisplayBoardOffChecked() const = 0;
    virtual void EnableDisplayBoardOff(bool enabled) = 0;
    virtual void CheckDisplayBoardOff(bool checked) = 0;
    virtual void EnableIntermission(bool enabled) = 0;

    // --- the rest -------------------------------------------------------------------
    // The modal sync-time dialog on the proposed time: true on OK, with the
    // time typed; false on Cancel or when there is no dialog.
    virtual bool AskSyncTime(TTimeValue& time) = 0;
    virtual void RepaintLanes() = 0;

    // --- the firmware update -----------------------------------------------------------
    // The open dialog for a firmware image under this filter; empty on Cancel.
    virtual QString ChooseFirmwareFile(const QString& filter) = 0;
    // The communication window's progress bar at a position, or hidden.
    virtual void ShowFirmwareProgress(bool visible, int percent) = 0;
};
