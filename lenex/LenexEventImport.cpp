/*
 * Stores the events of one session with their age groups and heats. For an event ImportEvents
 * calls ImportEvent, then ImportAgeGroups, then ImportHeats. The levels are linked by the tables'
 * current rows: an event takes its session's ID from SessionADOTable, age groups and heats take
 * their event's ID from EventADOTable, so the parent row must be current before its children are
 * handled. Rows are found by key or added, then edited, filled and posted. A skipped event or heat
 * does not stop the next one, but a heat that cannot be posted ends the stage.
 */
#include "lenex/LenexImport.h"
#include "lenex/LenexElements.h"
#include "lenex/LenexValues.h"

using lenex::has;
using lenex::text;
using lenex::idOf;

namespace {
const QStringList& roundCodes()
{
    static const QStringList codes = {"TIM", "FHT", "FIN", "SEM", "QUA", "PRE", "SOP", "SOS", "SOQ", "TIMETRIAL"};
    return codes;
}

// The words stored in the Stroke column. They are compared as written, so a stroke in lower case
// is stored as UNKNOWN, like one that is not in the list.
const QStringList& strokeCodes()
{
    static const QStringList codes = {"APNEA", "BACK",   "BIFINS", "BREAST",  "FLY",
                                      "FREE",  "IMMERSION", "MEDLEY", "SURFACE", "UNKNOWN"};
    return codes;
}

// The message entry of a stroke's word; -1 for a stroke without one.
int strokeWordEntry(const QString& stroke)
{
    // The numbers are positions in Messages and have a gap, SURFACE being 17 and BIFINS 19, so
    // they cannot be worked out from the order of the words.
    static const std::pair<const char*, int> words[] = {
        {"APNEA", 10}, {"BACK", 11}, {"BREAST", 12}, {"FLY", 13},     {"FREE", 14},
        {"IMMERSION", 15}, {"MEDLEY", 16}, {"SURFACE", 17}, {"BIFINS", 19},
    };
    for (const auto& [code, entry] : words)
        if (stroke == QLatin1String(code))
            return entry;
    return -1;
}

// The technique's counterpart of strokeWordEntry: KICK gives 23, while kick gives -1 and adds no
// word to the style name.
int techniqueWordEntry(const QString& technique)
{
    static const std::pair<const char*, int> words[] = {
        {"DIVE", 21}, {"GLIDE", 22}, {"KICK", 23}, {"PULL", 24}, {"START", 25}, {"TURN", 26},
    };
    for (const auto& [code, entry] : words)
        if (technique == QLatin1String(code))
            return entry;
    return -1;
}

} // namespace

// Expects a row already opened with BeginEdit. A time in local format is stored too, after a
// warning in the memo. The value is parsed before setField, so an unreadable one leaves the column
// as it was; the caller reports the false.
bool TLenexImport::WriteDayTime(platform::DataSet& table, const QString& value)
{
    try {
        bool localFormat = false;
        const QTime time = lenex::DayTimeOf(value, localFormat);
        if (localFormat)
            Memo(QStringLiteral("Warning: Local time format is not allowed in Lenex file:") + value);
        table.setField(QStringLiteral("DayTime"), time);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TLenexImport::StageEnd TLenexImport::ImportEvents(const lenex::TLenexElement& session, const Inherited& inherited)
{
    const QList<lenex::TLenexElement> events =
        lenex::ChildElements(session.firstChildElement(QStringLiteral("EVENTS")), QStringLiteral("EVENT"));
    Log(QStringLiteral("Session imported, start now with import of %1 Events for this session").arg(events.size()));
    for (int i = 0; i < events.size(); ++i) {
        if (CancelImport)
            return StageEnd::Cancelled;
        const lenex::TLenexElement& event = events[i];
        Log(QStringLiteral("Import Event: ") + QString::number(i));
        // An unknown round drops the event together with its age groups and heats, while an event
        // without the attribute goes on.
        if (has(event, "round") && !roundCodes().contains(text(event, "round").toUpper())) {
            const QString line = QStringLiteral("Event skipped, unknown round: ") + text(event, "eventid")
                                 + QLatin1Char(' ') + text(event, "round");
            Log(line);
            Memo(line);
            continue;
        }
        if (!ImportEvent(event, inherited))
            continue;
        if (ImportAgeGroups(event) == StageEnd::Cancelled)
            return StageEnd::Cancelled;
        const StageEnd heats = ImportHeats(event);
        // A failed heat returns at once, so the session's remaining events are not imported
        // either.
        if (heats != StageEnd::Done)
            return heats;
        view_.ShowLabel(TLenexLabel::Heat, QStringLiteral("Finished"));
    }
    view_.ShowLabel(TLenexLabel::Event, QStringLiteral("Finished"));
    return StageEnd::Done;
}

// Fills one event row and leaves it current for the age groups and heats. False means they have no
// row to belong to: the lookup failed or a new row could not be posted. A bad single value does
// not stop the event.
bool TLenexImport::ImportEvent(const lenex::TLenexElement& event, const Inherited& inherited)
{
    platform::DataSet& table = tables_.EventADOTable;
    const int identity = has(event, "eventid") ? lenex::WholeNumber(text(event, "eventid"), -1) : 0;
    const QString identityText = QString::number(identity);
    // The session's ID and the event id form the search key together, so the same eventid in two
    // sessions stands for two rows.
    const int sessionId = tables_.SessionADOTable.field(QStringLiteral("ID")).asInteger();

    const RowStep step = FindOrAdd(table, {"SessionID", "Len_EventID"}, {sessionId, identity}, &TLenexImport::AddEvent,
                                   QStringLiteral("AddEvent"),
                                   [&] { return QStringLiteral("Event already exist in database:") + identityText; },
                                   QStringLiteral("Event does not exist in database:") + identityText);
    if (step == RowStep::Failed) {
        ReportSkipped(QStringLiteral("Event"), identityText);
        return false;
    }
    BeginEdit(table);
    table.setField(QStringLiteral("Len_EventID"), identity);

    if (has(event, "number")) {
        // A bad number leaves EventNr untouched: 12 with blanks around it is stored as 12, while
        // 12a goes to the log and the memo and the rest of the event is still filled in.
        bool whole = false;
        const int number = text(event, "number").trimmed().toInt(&whole);
        if (whole) {
            table.setField(QStringLiteral("EventNr"), number);
        } else {
            const QString line = QStringLiteral("Event number is no whole number in Event: ") + identityText
                                 + QLatin1Char(' ') + text(event, "number");
            Log(line);
            Memo(line);
        }
    }
    if (has(event, "daytime") && !WriteDayTime(table, text(event, "daytime")))
        ReportText(QStringLiteral("Wrong daytime attribut in Event: ") + text(event, "daytime"));

    // This word ends up in the composed style name. A missing gender, or one other than F, M or X,
    // takes the fourth word; the column gets the attribute as written.
    QString genderWord = GenderWords[3];
    if (has(event, "gender")) {
        const QString gender = text(event, "gender").toUpper();
        if (gender == QLatin1String("F"))
            genderWord = GenderWords[0];
        else if (gender == QLatin1String("M"))
            genderWord = GenderWords[1];
        else if (gender == QLatin1String("X"))
            genderWord = GenderWords[2];
        table.setField(QStringLiteral("Gender"), text(event, "gender"));
    }
    if (has(event, "maxentries"))
        table.setField(QStringLiteral("MaxEntries"), lenex::WholeNumber(text(event, "maxentries"), -1));
    if (has(event, "order"))
        table.setField(QStringLiteral("Order"), lenex::WholeNumber(text(event, "order"), -1));
    if (has(event, "round")) {
        if (roundCodes().contains(text(event, "round")))
            table.setField(QStringLiteral("Round"), text(event, "round"));
        else
            Log(QStringLiteral("Unknown round in Event: ") + identityText + QLatin1Char(' ') + text(event, "round"));
    }
    if (has(event, "run"))
        table.setField(QStringLiteral("Run"), lenex::WholeNumber(text(event, "run"), -1));
    if (has(event, "timing"))
        table.setField(QStringLiteral("TimimgType"), text(event, "timing"));
    else if (!inherited.timing.isEmpty())
        table.setField(QStringLiteral("TimimgType"), inherited.timing);

    // The three fee parts are inherited one by one, not as a block: a FEE with only a currency
    // still takes the inherited type and value. An inherited value of 0 counts as none, whereas a
    // 0 in the event's own FEE is written.
    const lenex::TLenexElement fee = event.firstChildElement(QStringLiteral("FEE"));
    if (has(fee, "currency"))
        table.setField(QStringLiteral("CurrencyCode"), text(fee, "currency"));
    else if (!inherited.feeCurrency.isEmpty())
        table.setField(QStringLiteral("CurrencyCode"), inherited.feeCurrency);
    if (has(fee, "type"))
        table.setField(QStringLiteral("CurrencyType"), text(fee, "type"));
    else if (!inherited.feeType.isEmpty())
        table.setField(QStringLiteral("CurrencyType"), inherited.feeType);
    if (has(fee, "value"))
        table.setField(QStringLiteral("CurrencyValue"), lenex::WholeNumber(text(fee, "value"), 0));
    else if (inherited.feeValue != 0)
        table.setField(QStringLiteral("CurrencyValue"), inherited.feeValue);

    const lenex::TLenexElement swimStyle = event.firstChildElement(QStringLiteral("SWIMSTYLE"));
    if (has(swimStyle, "distance")) {
        const int distance = lenex::WholeNumber(text(swimStyle, "distance"), -1);
        // Both ends belong to the range: 1 and 25000 are stored, while 0 and 25001 are reported
        // and replaced by 100. Without the attribute the column is not written.
        if (distance >= 1 && distance <= 25000) {
            table.setField(QStringLiteral("Distance"), distance);
        } else {
            const QString line =
                QStringLiteral("Import Distance failed: ") + text(swimStyle, "distance") + QStringLiteral(" Standarddistance used");
            Memo(line);
            Log(line);
            table.setField(QStringLiteral("Distance"), 100);
        }
    }
    QString label;
    const QString styleName = SwimStyleName(swimStyle, genderWord, label);
    table.setField(QStringLiteral("SwimStyleName"), styleName);
    view_.ShowLabel(TLenexLabel::Event, label + QStringLiteral(" Event Number:") + identityText);
    if (has(swimStyle, "relaycount"))
        table.setField(QStringLiteral("RelayCount"), lenex::WholeNumber(text(swimStyle, "relaycount"), -1));
    if (has(swimStyle, "stroke")) {
        const QString stroke = text(swimStyle, "stroke");
        table.setField(QStringLiteral("Stroke"), strokeCodes().contains(stroke) ? stroke : QStringLiteral("UNKNOWN"));
    }
    if (has(swimStyle, "swimstyleid"))
        table.setField(QStringLiteral("LEN_SwimstyleID"), lenex::WholeNumber(text(swimStyle, "swimstyleid"), -1));
    // Unlike a missing stroke or relay count, a missing technique is written, as null, so a value
    // from an earlier import does not stay.
    if (has(swimStyle, "technique"))
        table.setField(QStringLiteral("Technique"), text(swimStyle, "technique"));
    else
        table.setField(QStringLiteral("Technique"), QVariant());

    // The state has to be read before the post, which can change it. When the post fails for an
    // event that already existed, its row is still there to carry the age groups and heats, so the
    // method returns true.
    const bool newEvent = table.state() == platform::DataSetState::Insert;
    if (!PostRow(table, QStringLiteral("EventADOTable")) && newEvent) {
        // Its age groups and heats would otherwise land in another event.
        ReportSkipped(QStringLiteral("Event"), identityText);
        return false;
    }
    return true;
}

// The style's own name wins; otherwise one is composed. Relay count 4, distance 100, stroke FREE
// and the word female give 4x100m, Messages[14] and female; relay count 1 gives the same without
// 4x. In a composed name the technique word goes into the returned text only, so label stays the
// shorter one for the window.
QString TLenexImport::SwimStyleName(const lenex::TLenexElement& swimStyle, const QString& genderWord, QString& label) const
{
    if (has(swimStyle, "name")) {
        label = text(swimStyle, "name");
        return label;
    }
    const int strokeEntry = strokeWordEntry(text(swimStyle, "stroke"));
    const QString strokeWord = strokeEntry < 0 ? QStringLiteral("UNKNOWN") : Messages[strokeEntry];
    const QString distance = text(swimStyle, "distance");
    const QString tail = QStringLiteral("m ") + strokeWord + QLatin1Char(' ') + genderWord;
    if (text(swimStyle, "relaycount") != QLatin1String("1") || !has(swimStyle, "relaycount"))
        label = text(swimStyle, "relaycount") + QLatin1Char('x') + distance + tail;
    else
        label = distance + tail;
    const int techniqueEntry = techniqueWordEntry(text(swimStyle, "technique"));
    return techniqueEntry < 0 ? label : label + QLatin1Char(' ') + Messages[techniqueEntry];
}

// The result is Done or Cancelled, not Failed: ImportAgeGroup deals with its own trouble and
// returns nothing.
TLenexImport::StageEnd TLenexImport::ImportAgeGroups(const lenex::TLenexElement& event)
{
    const QList<lenex::TLenexElement> groups =
        lenex::ChildElements(event.firstChildElement(QStringLiteral("AGEGROUPS")), QStringLiteral("AGEGROUP"));
    for (int j = 0; j < groups.size(); ++j) {
        if (CancelImport)
            return StageEnd::Cancelled;
        Log(QStringLiteral("Import Age Group: ") + QString::number(j));
        ImportAgeGroup(groups[j], j);
    }
    view_.ShowLabel(TLenexLabel::AgeGroup, QStringLiteral("Finished"));
    Log(QStringLiteral("Age Groups imported: %1").arg(groups.size()));
    return StageEnd::Done;
}

void TLenexImport::ImportAgeGroup(const lenex::TLenexElement& group, int)
{
    platform::DataSet& table = tables_.AgeGroupADOTable;
    // An age group without its (required) id counts as 0, like an event without one.
    const int identity = has(group, "agegroupid") ? lenex::WholeNumber(text(group, "agegroupid"), -1) : 0;
    const QString identityText = QString::number(identity);
    // Taken from the row ImportEvent left current and made part of the search key, so the same
    // agegroupid under another event stands for another row.
    const int eventId = tables_.EventADOTable.field(QStringLiteral("ID")).asInteger();

    const RowStep step = FindOrAdd(
        table, {"Lenex_ID", "EventID"}, {identity, eventId}, &TLenexImport::AddAgeGroup, QStringLiteral("AddAgeGroup"),
        [&] { return QStringLiteral("Age Group already exist in database:") + identityText; },
        QStringLiteral("Age Group does not exist in database:") + identityText + QStringLiteral(" Create new one"),
        true);
    if (step == RowStep::Failed) {
        ReportSkipped(QStringLiteral("Age Group"), identityText);
        return;
    }
    BeginEdit(table);
    table.setField(QStringLiteral("EventID"), eventId);
    table.setField(QStringLiteral("Lenex_ID"), identity);
    if (has(group, "agemax"))
        table.setField(QStringLiteral("AgeMax"), lenex::WholeNumber(text(group, "agemax"), -1));
    if (has(group, "agemin"))
        table.setField(QStringLiteral("AgeMin"), lenex::WholeNumber(text(group, "agemin"), -1));
    if (has(group, "gender"))
        table.setField(QStringLiteral("Gender"), text(group, "gender"));
    if (has(group, "calculate"))
        table.setField(QStringLiteral("Calculate"), text(group, "calculate"));
    if (has(group, "name"))
        table.setField(QStringLiteral("AgeGroupName"), text(group, "name"));
    view_.ShowLabel(TLenexLabel::AgeGroup, text(group, "name"));
    // An empty type, MASTERS and FINA are stored as written, in upper or lower case. SINGLE and
    // TOTAL go to Calculate instead, and because this runs after the calculate attribute it wins:
    // calculate SINGLE with type TOTAL leaves TOTAL. Other types are only logged.
    if (has(group, "type")) {
        const QString type = text(group, "type");
        const QString upper = type.toUpper();
        if (type.isEmpty() || upper == QLatin1String("MASTERS") || upper == QLatin1String("FINA")) {
            table.setField(QStringLiteral("Type"), type);
        } else {
            Log(QStringLiteral("Age Group: Wrong Value for Type:") + type);
            if (upper == QLatin1String("SINGLE") || upper == QLatin1String("TOTAL")) {
                Log(QStringLiteral("Age Group: Old Type: Lenex prior 3.0"));
                table.setField(QStringLiteral("Calculate"), type);
            }
        }
    }
    // The result is not used: neither the next age group nor the heats refer to this row, so a
    // failed post does not stop them.
    PostRow(table, QStringLiteral("AgeGroupADOTable"));
}

TLenexImport::StageEnd TLenexImport::ImportHeats(const lenex::TLenexElement& event)
{
    const QList<lenex::TLenexElement> heats =
        lenex::ChildElements(event.firstChildElement(QStringLiteral("HEATS")), QStringLiteral("HEAT"));
    for (const lenex::TLenexElement& heat : heats) {
        if (CancelImport)
            return StageEnd::Cancelled;
        HeatNode = heat;
        if (!ImportHeat())
            return StageEnd::Failed;
    }
    return StageEnd::Done;
}

// Finds the heat within the current event by heatid, or by number when that attribute is absent:
// heatid 57 is looked up as LEN_HeatID 57, a lone number 3 as HeatNumber 3. The return value tells
// ImportHeats whether to go on, not whether this heat was stored.
bool TLenexImport::ImportHeat()
{
    platform::DataSet& table = tables_.HeatADOTable;
    const lenex::TLenexElement heat = HeatNode;
    int heatId = 0;
    int heatNumber = 0;
    if (!has(heat, "heatid")) {
        Log(QStringLiteral("heatid is missing! Search for Heatnumber"));
        if (has(heat, "number"))
            heatNumber = lenex::WholeNumber(text(heat, "number"), -1);
    } else {
        heatId = lenex::WholeNumber(text(heat, "heatid"), -1);
    }
    const int eventId = tables_.EventADOTable.field(QStringLiteral("ID")).asInteger();

    RowStep step;
    if (heatId != 0) {
        const QString id = QString::number(heatId);
        step = FindOrAdd(table, {"EventID", "LEN_HeatID"}, {eventId, heatId}, &TLenexImport::AddHeat,
                         QStringLiteral("AddHeat"),
                         [&] { return QStringLiteral("Heat already exist in database: LEN_HeatID=") + id; },
                         QStringLiteral("Heat does not exist in database: LEN_HeatID=") + id);
    } else {
        const QString number = QString::number(heatNumber);
        step = FindOrAdd(table, {"EventID", "HeatNumber"}, {eventId, heatNumber}, &TLenexImport::AddHeat,
                         QStringLiteral("AddHeat"),
                         [&] { return QStringLiteral("Heat already exist in database:") + number; },
                         QStringLiteral("Heat does not exist in database:") + number);
    }
    // A failed lookup still returns true, so the following heats are tried; false comes only from
    // the post at the end.
    if (step == RowStep::Failed) {
        // Its entries would otherwise land in another heat.
        ReportSkipped(QStringLiteral("Heat"), QStringLiteral("%1 ID:%2").arg(heatNumber).arg(heatId));
        return true;
    }
    BeginEdit(table);
    // Written even when the heat was found by heatid, so a heat that was renumbered keeps its row
    // and gets the new number.
    if (has(heat, "number"))
        table.setField(QStringLiteral("HeatNumber"), lenex::WholeNumber(text(heat, "number"), -1));
    if (has(heat, "order"))
        table.setField(QStringLiteral("Order"), lenex::WholeNumber(text(heat, "order"), 0));
    if (has(heat, "name"))
        table.setField(QStringLiteral("Name"), text(heat, "name"));
    if (has(heat, "heatid"))
        table.setField(QStringLiteral("LEN_HeatID"), lenex::WholeNumber(text(heat, "heatid"), -1));
    view_.ShowLabel(TLenexLabel::Heat, QStringLiteral("Heat Number:%1 ID:%2").arg(heatNumber).arg(heatId));
    // A heat without the attribute is set to midnight, which is a valid time. An unreadable
    // daytime is reported and leaves the column as it was.
    if (has(heat, "daytime")) {
        if (!WriteDayTime(table, text(heat, "daytime")))
            ReportText(QStringLiteral("Wrong daytime attribut in heat: ") + text(heat, "daytime"));
    } else {
        table.setField(QStringLiteral("DayTime"), QTime(0, 0));
    }
    if (has(heat, "final")) {
        // The letter is brought to upper case before the test and stored that way, so b becomes B.
        // A letter beyond D is logged and the column is not written.
        const QString final = text(heat, "final").toUpper();
        if (final == QLatin1String("A") || final == QLatin1String("B") || final == QLatin1String("C")
            || final == QLatin1String("D"))
            table.setField(QStringLiteral("Final"), final);
        else
            Log(QStringLiteral("Wrong Final attribut in Lenex File: ") + final);
    } else {
        table.setField(QStringLiteral("Final"), QString(QLatin1String("")));
    }
    return PostRow(table, QStringLiteral("HeatADOTable"));
}
