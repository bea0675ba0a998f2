/*
 * Moves the settings to the console and reads them back. Sending is a chain driven by echoes:
 * FirstLine starts it, and AfterEcho chooses the next line from the name of the echoed one, so the
 * order exists only in its branches, some of which depend on the firmware. In the other direction
 * Apply takes one console line, cuts its columns and stores the converted values in TSettings.
 * Neither direction keeps state between calls. Factors and offsets must match on both sides, or a
 * setting would change by being sent and read back.
 */
#include "timing/SettingsChain.h"

#include "foundations/Constants.h"
#include "settings/Settings.h"
#include "settings/SettingsTable.h"
#include "timing/ConsoleCommands.h"
#include "timing/ConsoleHandshake.h"

namespace SettingsChain {
namespace {

// Times are kept in 1/10000 s; the console takes delays and signal lengths in
// 1/100 s and block and display times in whole seconds.
constexpr int kHundredths = 100;
// The divisions below cut the remainder: 25000 is sent as 2 seconds.
constexpr int kSeconds = 10000;

} // namespace

QByteArray FirstLine(const TSettings& settings)
{
    return ConsoleCommands::Delay('M', settings.DelayTimeTouchpads / kHundredths);
}

// A step removed or renamed here breaks the chain, because the next line goes out only when the
// echo of the one before it is recognised.
NextLines AfterEcho(const QByteArray& echo, const TSettings& s, const QByteArray& consoleVersion)
{
    using namespace ConsoleCommands;
    const bool old = ConsoleHandshake::IsOldFirmware(consoleVersion);
    const int major = ConsoleHandshake::MajorVersion(consoleVersion);
    const QByteArray name = echo.left(3);
    NextLines next;
    // Appends to what next already holds and returns a copy, so a branch can put another line in
    // front.
    auto send = [&next](const QByteArray& line) {
        next.lines << line;
        return next;
    };

    if (echo.startsWith("ZRIS"))
        return send(BlockTime('S', s.BlockTimeForStart / kSeconds));
    // Old firmware gets no inverse delays: its chain runs DTM, DTH, DTS, DT0, while newer firmware
    // takes DTM, DTN, DTH, DTI, DTS, DTR, DT0.
    if (name == "DTM")
        return send(old ? Delay('H', s.DelayTimeManualButtons / kHundredths)
                        : Delay('N', s.DelayTimeTouchpadsInvers / kHundredths));
    if (name == "DTN")
        return send(Delay('H', s.DelayTimeManualButtons / kHundredths));
    if (name == "DTH")
        return send(old ? Delay('S', s.DelayTimeStartBlocks / kHundredths)
                        : Delay('I', s.DelayTimeManualButtonsInvers / kHundredths));
    if (name == "DTI")
        return send(Delay('S', s.DelayTimeStartBlocks / kHundredths));
    if (name == "DTS")
        return send(old ? Delay('0', s.DelayTimeC0 / kHundredths)
                        : Delay('R', s.DelayTimeStartBlocksInvers / kHundredths));
    if (name == "DTR")
        return send(Delay('0', s.DelayTimeC0 / kHundredths));
    if (name == "DT0")
        return send(TriggerDirection('M', s.TriggerDirectionTouchpads));
    if (name == "TRM")
        return send(TriggerDirection('H', s.TriggerDirectionManualButtons));
    if (name == "TRH")
        return send(TriggerDirection('S', s.TriggerDirectionStartBlocks));
    // The echo of this line starts with ZRIS, which the first test above picks up to go on with
    // the block times.
    if (name == "TRS")
        return send(BusConfigurationFor(s.CountLanesFrom != 0, s.FinishBusOnFirstLane, s.TurnBusOnFirstLane));
    if (name == "BMS")
        return send(BlockTime('A', s.BlockTimeForFinish / kSeconds));
    if (name == "BMA")
        return send(IntermissionBusMode(false));
    if (name == "SBM")
        return send(ChannelErrorTime(s.ChannelErrorTime / kSeconds));
    if (name == "TDA")
        return send(StartSoundLength(s.StartSoundLength / kHundredths));
    if (name == "TLS")
        return send(HeadsetSignalLength(s.StartsignalHeadset / kHundredths));
    // Up to major version 4 the signal frequency is left out and the chain jumps to the
    // precisions, which newer firmware reaches through the FLS echo.
    if (name == "TKH")
        return send(major > 4 ? StartSignalFrequency(s.FrequencyOfStartSignal)
                              : Precision('M', s.PrecisionTouchpads - 1));
    // Precisions are one lower on the wire: 3 is sent as 2, and Apply adds the 1 again.
    if (name == "FLS")
        return send(Precision('M', s.PrecisionTouchpads - 1));
    if (name == "SPM")
        return send(Precision('H', s.PrecisionManualButtons - 1));
    if (name == "SPH")
        return send(Precision('S', s.PrecisionStartblock - 1));
    if (name == "SPS")
        return send(BoardDisplayTime(s.TimingWindowStartBlocks / kSeconds));
    if (name == "WTS")
        return send(BoardSettings(s.DisplayBaudrate, s.DisplayMode, s.DisplayTime / kSeconds, s.DisplayDigits,
                                  s.DisplayReactionTime));
    if (name == "SGM")
        return send(BoardBrightness(s.DisplayBrightness));
    if (name == "DTG")
        return send(VideoSettings(s.VideoBaudrate, s.VideoMode, s.VideoDisplayTime / kSeconds));
    if (name == "SVM") {
        // Above major version 13 two lines go out in one step, the beeper first; the printer
        // line's SDM echo then ends the chain.
        if (major > 13)
            next.lines << BeeperMode(s.BeepControl);
        return send(PrinterSettings(s.PrinterBaudrate, s.PrinterHandshake, s.PrinterRacetime));
    }
    if (name == "SDM")
        next.chainDone = true;
    // An echo that matches no branch gives no lines and leaves chainDone false, so it neither
    // advances nor ends the chain.
    return next;
}

} // namespace SettingsChain

namespace SettingsReadBack {
namespace {

// A setting read from the columns first..last (1-based; last 0: to the
// character before the CR), as wire value x factor + offset.
struct Field {
    // A reference, so the name must outlive the Field; the uses below last for one call.
    const QString& name;
    int first;
    int last;
    int factor;
    int offset = 0;
};

// Stores one field if it differs from the current value. The result is only added to, so several
// calls for one line collect their changes and log entries.
void apply(const QByteArray& line, const Field& field, TSettings& settings, Result& result)
{
    const settings::SettingDefinition* row = settings::findSetting(field.name);
    if (!row)
        return;
    // "DTM30" and CR with first 4 and last 0 gives "30", which factor 100 turns into 3000. A
    // column range past the end of the line gives an empty text.
    QByteArray text = field.last > 0 ? line.mid(field.first - 1, field.last - field.first + 1) : line.mid(field.first - 1);
    if (text.endsWith('\r'))
        text.chop(1);
    // Stricter than toInt, which would take a sign: an empty text or any character but a digit
    // counts as not a number.
    bool ok = !text.isEmpty();
    for (const char c : text)
        ok = ok && c >= '0' && c <= '9';
    const int current = settings::fieldValue(*row, settings).toInt();
    int value = current;
    // With factor 100 a current 1234 becomes 1200, and this counts as a change.
    if (!ok) {
        // Not a number: the setting stays, cut to what the console can hold.
        value = current / field.factor * field.factor;
    } else {
        value = text.toInt() * field.factor + field.offset;
        // Out of range leaves the setting exactly as it was, without the cut, and does not set
        // changed.
        if (row->hasRange && (value < row->minimum || value > row->maximum)) {
            result.log << QStringLiteral("Console setting out of range ignored: %1 = %2 (%3)")
                              .arg(field.name)
                              .arg(value)
                              .arg(ConsoleCommands::LogText(line));
            return;
        }
    }
    if (value == current)
        return;
    settings::setFieldValue(*row, settings, value);
    result.changed = true;
}

void applyBusConfiguration(const QByteArray& line, TSettings& settings, Result& result)
{
    // Column 5 describes the finish bus and column 7 the turn bus; a missing column becomes 0,
    // which matches no digit.
    const char a = line.size() > 4 ? line[4] : 0;
    const char b = line.size() > 6 ? line[6] : 0;
    // Each digit holds two facts: 0 and 1 count lanes from one, 2 and 3 from zero, and the even
    // ones put the bus on the first lane. '2' and '3' mean lanes from zero, finish bus on the
    // first lane, turn bus not.
    const bool aFromOne = a == '0' || a == '1';
    const bool aFromZero = a == '2' || a == '3';
    const bool bFromOne = b == '0' || b == '1';
    const bool bFromZero = b == '2' || b == '3';
    // The two digits must agree on where lanes start; a contradiction rejects the line before any
    // setting is touched.
    if ((aFromOne && bFromZero) || (aFromZero && bFromOne)) {
        result.log << QStringLiteral("Wrong ZRIS Command: ") + ConsoleCommands::LogText(line);
        return;
    }
    // Kept for comparison, so a line that repeats the present values is not reported as a change.
    const TSettings before = settings;
    if (aFromOne || aFromZero) {
        settings.CountLanesFrom = aFromOne ? 1 : 0;
        settings.FinishBusOnFirstLane = a == '0' || a == '2';
    } else {
        result.log << QStringLiteral("Wrong ZRISx Command: ") + ConsoleCommands::LogText(line);
    }
    // An unknown digit leaves its own bus setting alone while the other digit still takes effect.
    if (bFromOne || bFromZero)
        settings.TurnBusOnFirstLane = b == '0' || b == '2';
    else
        result.log << QStringLiteral("Wrong ZRIS__x Command: ") + ConsoleCommands::LogText(line);
    result.changed = result.changed || !(before == settings);
}

// The same scales as in the sending chain: 3000 goes out as 30 and comes back as 3000.
constexpr int kHundredths = 100;
constexpr int kSeconds = 10000;

} // namespace

Result Apply(const QByteArray& line, TSettings& settings)
{
    Result result;
    const QByteArray name = line.left(3);
    // Reads a line that carries a single value, from column 4 to the CR.
    auto one = [&](const QString& setting, int factor, int offset = 0) {
        apply(line, Field{setting, 4, 0, factor, offset}, settings, result);
    };
    // For delays and block times a bare name changes nothing; without this test apply would see an
    // empty value and cut the setting.
    const bool longEnough = line.size() > 3;

    if (line.startsWith("ZRIS")) {
        // Column 7 is the last one needed, so a shorter line is ignored without a log entry.
        if (line.size() > 6)
            applyBusConfiguration(line, settings, result);
    } else if (name == "DTM" && longEnough) {
        one(kDelayTimeTouchpads, kHundredths);
    } else if (name == "DTH" && longEnough) {
        one(kDelayTimeManualButtons, kHundredths);
    } else if (name == "DTS" && longEnough) {
        one(kDelayTimeStartBlocks, kHundredths);
    } else if (name == "DT0" && longEnough) {
        one(kDelayTimeForC0, kHundredths);
    } else if (name == "BMS" && longEnough) {
        one(kBlockTimeForStart, kSeconds);
    } else if (name == "BMA" && longEnough) {
        one(kBlockTimeForFinish, kSeconds);
    } else if (name == "TDA") {
        one(kChannelErrorTime, kSeconds);
    } else if (name == "TLS") {
        one(kStartSoundLength, kHundredths);
    } else if (name == "TKH") {
        one(kStartsignalHeadset, kHundredths);
    } else if (name == "TRM") {
        one(kTriggerDirectionTouchpads, 1);
    } else if (name == "TRH") {
        one(kTriggerDirectionManualButtons, 1);
    } else if (name == "TRS") {
        one(kTriggerDirectionStartBlocks, 1);
    } else if (name == "WTS") {
        one(kTimingWindowStartBlocks, kSeconds);
    } else if (name == "SPM" || name == "SPH" || name == "SPS") {
        const QString& setting = name == "SPM" ? kPrecisionTouchpads
                                 : name == "SPH" ? kPrecisionManualButtons
                                                 : kPrecisionStartblock;
        one(setting, 1, 1);
        // result is new in this call, so changed can only come from the precision just read.
        result.precisionsChanged = result.changed;
    } else if (name == "SGM") {
        // "SGM096001052" gives baud rate 9600, mode 1, display time 5 x 10000 = 50000 and 2
        // digits. Fields are applied one by one, so a bad one does not hold back the others.
        apply(line, Field{kDisplayBaudrate, 4, 8, 1}, settings, result);
        apply(line, Field{kDisplayMode, 9, 9, 1}, settings, result);
        apply(line, Field{kDisplayTime, 10, 11, kSeconds}, settings, result);
        apply(line, Field{kDisplayDigits, 12, 12, 1}, settings, result);
    } else if (name == "SVM") {
        apply(line, Field{kVideoBaudrate, 4, 8, 1}, settings, result);
        apply(line, Field{kVideoMode, 9, 9, 1}, settings, result);
        // The last field here runs to the CR, so its time may have any number of digits, unlike
        // the two columns of SGM.
        apply(line, Field{kVideoDisplayTime, 10, 0, kSeconds}, settings, result);
    } else if (name == "SDM") {
        apply(line, Field{kPrinterBaudrate, 4, 8, 1}, settings, result);
        apply(line, Field{kPrinterHandshake, 9, 9, 1}, settings, result);
        apply(line, Field{kPrinterRacetime, 10, 10, 1}, settings, result);
    }
    // Names without a branch, such as the inverse delays DTN, DTI and DTR, come back with an empty
    // result and the settings untouched.
    return result;
}

} // namespace SettingsReadBack
