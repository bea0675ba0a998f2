/*
 * Turns the lines of a start-list report into a meet with its events, heats and lanes. Read takes
 * the head and calls ReadEvent for each event, which calls ReadHeat for each heat. The line list
 * is the only reading position they share: a step drops what it has used, and the next one starts
 * at the new first line. Runs of 6 and 8 blanks tell event and heat lines apart. Blocks beyond the
 * model's limits are still read, into a spare object, so that the list moves past them and the log
 * can name them.
 */
#include "exchange/StartListParsers.h"

namespace {

const QString sixBlanks = QStringLiteral("      ");
const QString eightBlanks = QStringLiteral("        ");
const QString nineBlanks = QStringLiteral("         ");

QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString trimmedLeft(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

// Columns from..to, counted from 1.
QString columns(const QString& line, int from, int to)
{
    // Columns 37 to 40 become mid(36, 4). A line that ends earlier gives a shorter or empty field.
    return line.mid(from - 1, to - from + 1);
}

// Reads the report from the front of its lines.
class WinGrodanReader {
public:
    WinGrodanReader(TImportMeet& meet, QStringList& lines, const LogSink& log) : meet_(meet), lines_(lines), log_(log) {}

    void Read();

private:
    bool AtEnd() const { return lines_.isEmpty(); }
    const QString& First() const { return lines_.first(); }
    void Drop() { lines_.removeFirst(); }
    void Say(const QString& line) const
    {
        if (log_)
            log_(line);
    }
    QString HeadValue();
    // Some remaining line holds the text.
    bool AnyLineHolds(const QString& text) const;
    // The next block is a heat: its first run of 6 blanks is the start of
    // its first run of 8 blanks (an event line's 6 blanks come first).
    bool HeatBlockFollows() const;
    void ReadEvent(TImportEvents& event);
    void ReadHeat(TImportHeats& heat);

    TImportMeet& meet_;
    QStringList& lines_;
    const LogSink& log_;
};

void WinGrodanReader::Read()
{
    meet_.Clear();
    meet_.EventCount = 0;
    // The four drops below, one here and one in each HeadValue, need a line each, since
    // removeFirst must not meet an empty list. The meet is already cleared when this throws.
    if (lines_.size() < 4)
        throw EImportFileError(QStringLiteral("The start list is too short: its head needs four lines"));
    Drop();
    meet_.Name = HeadValue();
    meet_.City = HeadValue();
    meet_.Organizer = HeadValue();

    while (!AtEnd() && !First().startsWith(sixBlanks))
        Drop();
    if (AtEnd())
        throw EImportFileError(QStringLiteral("The start list holds no event (a line beginning with 6 blanks)"));

    TImportEvents surplus;
    // Each pass uses up at least one line, so the loop ends even when a block is malformed.
    while (AnyLineHolds(sixBlanks)) {
        if (meet_.EventCount < TImportMeet::MaxEvents) {
            ReadEvent(meet_.Event(meet_.EventCount));
            ++meet_.EventCount;
        } else {
            surplus.Reset();
            ReadEvent(surplus);
            Say(QStringLiteral("WinGrodan import: event %1 skipped, the import holds %2 events")
                    .arg(surplus.NumberText)
                    .arg(TImportMeet::MaxEvents));
        }
    }
}

QString WinGrodanReader::HeadValue()
{
    const QString line = First();
    Drop();
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    // "City: Lund" gives "Lund". Without a colon and blank only the first character is cut off.
    return colon < 0 ? line.mid(1) : line.mid(colon + 2);
}

bool WinGrodanReader::AnyLineHolds(const QString& text) const
{
    for (const QString& line : lines_)
        if (line.contains(text))
            return true;
    return false;
}

bool WinGrodanReader::HeatBlockFollows() const
{
    for (const QString& line : lines_) {
        const qsizetype six = line.indexOf(sixBlanks);
        if (six < 0)
            continue;
        // A line starting with 8 blanks has both runs at 0 and is a heat. In "      3, 100m" the 6
        // blanks are at 0 but no 8 blanks are, so it is an event.
        return line.indexOf(eightBlanks) == six;
    }
    return false;
}

void WinGrodanReader::ReadEvent(TImportEvents& event)
{
    while (!AtEnd() && First().trimmed().isEmpty())
        Drop();
    if (AtEnd())
        return;
    QString line = First();

    const qsizetype comma = line.indexOf(QLatin1Char(','));
    const QString numberText = comma < 0 ? QString() : trimmedLeft(line.mid(6, comma - 6));
    event.SetNumberText(numberText);
    // "3" alone is the number too.
    const int plainNumber = ImportInteger(numberText.trimmed(), -1);
    if (plainNumber >= 0 && !numberText.trimmed().contains(QLatin1Char(' ')))
        event.Number = plainNumber;

    // The event text follows the last "," and its blank, up to a run of 9 blanks.
    const qsizetype lastComma = line.lastIndexOf(QLatin1Char(','));
    if (lastComma >= 0)
        line = line.mid(lastComma + 1);
    // Without a blank indexOf gives -1, and mid(0) keeps the whole text.
    line = line.mid(line.indexOf(QLatin1Char(' ')) + 1);
    const qsizetype run = line.indexOf(nineBlanks);
    QString text = run < 0 ? QString() : trimmedLeft(line.left(run));
    // "Boys 100m Freestyle": a short first word before the distance goes.
    const qsizetype m = text.indexOf(QLatin1Char('m'));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // In "Boys 100m Freestyle" the m is character 9 and the blank character 5, so "100m Freestyle"
    // remains. In "100m Freestyle" the m is character 4 and nothing is cut.
    if (m + 1 > 6 && blank >= 0 && blank + 1 < 6)
        text = text.mid(blank + 1);
    event.SetEventText(text);
    Drop();

    while (!AtEnd() && !First().contains(eightBlanks))
        Drop();

    event.HeatCount = 0;
    TImportHeats surplus;
    while (AnyLineHolds(eightBlanks) && HeatBlockFollows()) {
        // HeatBlockFollows has just shown that the next line with 6 blanks is a heat line, so this
        // drops only lines before it and leaves a first line for ReadHeat.
        while (!AtEnd() && !First().contains(eightBlanks))
            Drop();
        if (event.HeatCount < TImportEvents::MaxHeats) {
            ReadHeat(event.Heat(event.HeatCount));
            ++event.HeatCount;
        } else {
            // A fresh heat each time keeps the lanes of one skipped heat out of the next.
            surplus = TImportHeats();
            ReadHeat(surplus);
            Say(QStringLiteral("WinGrodan import: heat %1 of event %2 skipped, an event holds %3 heats")
                    .arg(surplus.Name, event.NumberText)
                    .arg(TImportEvents::MaxHeats));
        }
    }
}

void WinGrodanReader::ReadHeat(TImportHeats& heat)
{
    const QString headLine = First();
    Drop();
    const qsizetype paren = headLine.indexOf(QLatin1Char('('));
    // With 8 blanks, "Heat 1" and " (", the parenthesis is at 15 and 15 - 1 - 8 = 6 characters are
    // taken. The lower bound of 0 matters because mid takes a length of -1 as the rest of the
    // line.
    heat.Name = paren < 0 ? QString() : headLine.mid(8, std::max<qsizetype>(0, paren - 1 - 8));
    if (AtEnd())
        return;

    const bool idColumn = First().startsWith(QLatin1String("ID"));
    Drop();

    // Looks at the first line without dropping it. With an ID column the id is cut off together
    // with the character after it, 7 in all, so the lane columns below fit both layouts.
    const auto current = [&](int& id) {
        QString line = First();
        id = 0;
        if (idColumn) {
            id = ImportInteger(line.left(6), 0);
            line = line.mid(7);
        }
        return line;
    };
    while (!AtEnd()) {
        int id = 0;
        const QString line = current(id);
        const int lane = ImportInteger(trimmedRight(columns(line, 1, 2)), -1);
        // Lane 0 does not end the heat; it is logged and skipped like a lane above 31.
        if (lane < 0)
            break;
        if (lane >= 1 && lane <= 31) {
            // The place follows from the lane number, not the line order: lane 4 goes to Lanes[3],
            // and a repeated lane overwrites the earlier entry.
            TImportLanes& entry = heat.Lanes[static_cast<std::size_t>(lane - 1)];
            entry.Id = id;
            entry.SetFullName(trimmedRight(columns(line, 6, 35)));
            entry.BirthYear = ImportInteger(trimmedRight(columns(line, 37, 40)), 0);
            entry.License = trimmedRight(columns(line, 44, 53));
            entry.Club = trimmedRight(columns(line, 54, 71));
        } else {
            Say(QStringLiteral("WinGrodan import: lane %1 of %2 skipped: %3").arg(lane).arg(heat.Name, line));
        }
        Drop();
    }
    // The line that ended the lanes is used up too, whatever it holds.
    if (!AtEnd())
        Drop();
}

} // namespace

// The reader keeps references to all three arguments and lives only for this call. The caller's
// list is consumed, and EImportFileError passes through to the caller.
void ImportWinGrodanStartlist(TImportMeet& meet, QStringList& lines, const LogSink& log)
{
    WinGrodanReader(meet, lines, log).Read();
}
