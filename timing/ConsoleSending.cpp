// Every line to the timing console, and the small controls that send one.

#include "shell/Unit1.h"

#include "foundations/KeTools.h"
#include "platform/AppException.h"
#include "platform/CodePages.h"
#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "platform/PumpingWait.h"
#include "platform/StatusBar.h"
#include "shell/StatusPanels.h"
#include "timing/ConsoleCommands.h"
#include "timing/KeCom.h"

#include <QAction>
#include <QElapsedTimer>

namespace {

constexpr char kEscape = 27;
// The wait for a printer line's echo, and the pause that always follows it.
constexpr int kPrinterEchoWaitMs = 100;
constexpr int kPrinterPauseMs = 50;

} // namespace

// A printer line under a German language file goes out in the console
// printer's code page; a line that starts a printer escape sequence does not.
QByteArray TForm1::ConsoleLineOnTheWire(const QByteArray& line) const
{
    if (ConsoleCommands::IsPrinterLine(line) && GermanPrinterText && (line.size() < 4 || line[3] != kEscape))
        return platform::windows1252ToCp850(line);
    return line;
}

// The one way a line reaches the console. Sends only while the port is open;
// a printer line then waits for its echo.
void TForm1::SendConsoleCommand(const QByteArray& line)
{
    if (!ConsolePortOpen()) {
        if (!HandTimerRunsProgram())
            StatusBar1->setPanelText(TimingStatusPanel, Messages[4]);
        DebugLog(QStringLiteral("> Could not write data on serial port"));
        return;
    }
    try {
        COMOxel->WriteString(ConsoleLineOnTheWire(line));
        LastConsoleCommand = line;
        DebugLog(QStringLiteral(">") + ConsoleCommands::LogText(line));
        if (ConsoleCommands::IsPrinterLine(line))
            WaitForDTPAnswer();
    } catch (const std::exception& error) {
        ErrorText = standardErrorText(error, Messages[102]);
        DebugLog(ErrorText);
        platform::messageBoxService().show(ErrorText, windowTitle(), platform::MB_OK);
        if (!ErrorText.toUpper().contains(QStringLiteral("TIMEOUT")) || !COMOxel)
            return;
        // A stuck port: open it again and repeat the line once.
        try {
            COMOxel->Close();
            COMOxel->Open();
        } catch (const std::exception&) {
        }
        if (COMOxel->ok()) {
            COMOxel->SetDTR(true);
            try {
                COMOxel->WriteString(ConsoleLineOnTheWire(line));
            } catch (const std::exception&) {
            }
        }
    }
}

// Waits up to 100 ms for a printer line's echo and always 50 ms more, with
// the message loop running, so the console's printer keeps up.
void TForm1::WaitForDTPAnswer()
{
    ++PendingDTPAnswers;
    platform::waitPumping(kPrinterEchoWaitMs, [this] { return PendingDTPAnswers <= 0; });
    platform::waitPumping(kPrinterPauseMs);
    if (PendingDTPAnswers > 0) {
        DebugLog(QStringLiteral("Timeout: Did not receive DTP Answer"));
        PendingDTPAnswers = 0;
    }
}

// A printer line's echo arrived.
void TForm1::PrinterEchoReceived()
{
    // An echo after its wait gave up would otherwise shorten the next wait.
    PendingDTPAnswers = std::max(0, PendingDTPAnswers - 1);
}

void TForm1::SendConsoleText(QObject* Sender, const QByteArray& text)
{
    Q_UNUSED(Sender);
    SendConsoleCommand(ConsoleCommands::FreeText(text));
}

void TForm1::SendBusConfiguration()
{
    SendConsoleCommand(ConsoleCommands::BusConfigurationFor(Settings.CountLanesFrom != 0,
                                                            Settings.FinishBusOnFirstLane,
                                                            Settings.TurnBusOnFirstLane));
}

// The status bar's clock: the PC's time, or while the console link is
// operational the console's time ("Auto: " when it follows the PC, "Ext: "
// when it runs on its own clock).
void TForm1::TimeTimerTimer()
{
    const platform::LocaleSeparators separators = platform::localeSeparators();
    const char time = separators.timeSeparator.toLatin1();
    const char decimal = separators.decimalSeparator.toLatin1();
    const TTimeValue now = KeTools::GetDayTime();
    QString text;
    if (!ConsolePortOpen() || ComState != TComState::Operational) {
        text = QStringLiteral("PC: ") + QString::fromLatin1(KeTools::FormatTime(now, 0, 8, time, decimal, true));
    } else {
        const qint64 console = ((static_cast<qint64>(now) + ConsoleTimeOffset) % kTimeDay + kTimeDay) % kTimeDay;
        text = (Settings.SyncTimingWithPC ? QStringLiteral("Auto: ") : QStringLiteral("Ext: "))
            + QString::fromLatin1(KeTools::FormatTime(static_cast<TTimeValue>(console), 0, 8, time, decimal, true));
    }
    StatusBar1->setPanelText(ClockPanel, text);
}

// Asks the console for the opposite of the printer state it reported last;
// its answer sets the check mark.
void TForm1::ChangePaper1Click(QObject* Sender)
{
    Q_UNUSED(Sender);
    SendConsoleCommand(ConsoleCommands::PrinterPower(ChangePaper1->isChecked()));
}
