// Every line from the timing console enters here.

#include "shell/Unit1.h"

#include "timing/ConsoleCommands.h"
#include "timing/ConsoleNotices.h"

// A life tick takes its own path and is logged only on request. Every other
// line is logged with "<", passes the connection step of the handshake and is
// then handled as the notice it is, in every state. While a question of the
// handshake is open the step waits; notices and settings echoes still apply.
void TForm1::ComOXELStringReceived(QObject* Sender, const QByteArray& line)
{
    Q_UNUSED(Sender);
    if (ConsoleNotices::Classify(line).kind == ConsoleNotices::Kind::LifeTick) {
        ConsoleLifeTick(line);
        return;
    }
    DebugLog(QStringLiteral("<") + ConsoleCommands::LogText(line));
    if (!HandshakeQuestionOpen)
        HandshakeStep(line);
    HandleConsoleNotice(line);
}
