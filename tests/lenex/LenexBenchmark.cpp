// How long a full meet takes to import, against the bare parse of its XML.
//
// A fixed-seed generator writes a meet as real Lenex files carry it: per 40
// clubs 800 athletes, 3,000 entries and 60 events (every tenth of a session
// a relay), so a bigger meet has more events of the same size as a real one
// does; relays with their members, four sessions of events and heats, a
// record list, and a result with splits for every entry. The argument is the number of clubs: 40 make a file of 2 MB,
// 360 one of 20 MB. One benchmark parses the bytes with QDomDocument; the
// other imports the file into a fresh copy of the template database, logging
// to a file as the program does. The import reports its time per parse of
// the same file as "ratio". Two more time the refusal of a file nested far
// deeper than Lenex nests and of one whose element has 200,000 attributes.

#include "foundations/KeLog.h"
#include "lenex/LenexImport.h"
#include "lenex/LenexTables.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Twenty athletes and 75 entries per club average 3.75 entries per athlete. The relay members
// written further down are the first eight athletes of a club, so this must not fall below 8.
constexpr int kAthletesPerClub = 20;
constexpr int kEntriesPerClub = 75;
constexpr int kSessions = 4;
constexpr int kEventsPerClub = 3;  // per 2 clubs: 60 events for 40 clubs, 540 for 360
constexpr int kRelayEvery = 10;    // the tenth event of a session a relay, the 20th ...
constexpr int kLanes = 8;

// Draws a time between base seconds and base + 29.99 seconds, counted in hundredths and split by
// integer division. With base 45 and a draw of 2999 it is 7499 hundredths: 7499 / 6000 = 1 minute,
// 74 % 60 = 14 seconds, 99 hundredths, so "00:01:14.99". The hours are fixed at 00, which holds
// while base stays under about an hour. A call takes one number from the shared generator, so
// adding or moving a call changes the times written after it.
QString swimTime(QRandomGenerator& random, int base)
{
    const int hundredths = base * 100 + static_cast<int>(random.bounded(3000));
    return QStringLiteral("00:%1:%2.%3")
        .arg(hundredths / 6000, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// Works in two passes: first the events and entries are laid out in memory, then the XML is
// written from them. The split is needed because an event's heats are written before the clubs,
// and their number depends on how many athletes entered.
QByteArray GenerateMeet(int clubs)
{
    const int entryCount = clubs * kEntriesPerClub;
    // The fixed seed makes the same number of clubs give the same bytes in each run, so times from
    // different runs can be compared.
    QRandomGenerator random(20150314);
    const char* strokes[] = {"FREE", "BACK", "BREAST", "FLY", "MEDLEY"};
    const int distances[] = {50, 100, 200, 400};

    // One event of the layout. Entries are drawn from the individual events alone, so placed stays
    // empty for a relay event, whose heats and lanes are computed from the running relay count
    // instead.
    struct Event {
        int id;
        bool relay;
        int distance;
        QString stroke;
        QList<std::pair<int, int>> placed;  // athlete (or relay) index, entry order
    };
    // For 40 clubs this is 40 * 3 / 2 / 4 = 15 events a session, for 360 clubs 135. Below 27 clubs
    // the floor of ten applies, which keeps one relay in a session. Without a relay event the
    // divisions by the size of relayEvents below would divide by zero.
    const int eventsPerSession = std::max(kRelayEvery, clubs * kEventsPerClub / 2 / kSessions);
    QList<Event> events;
    for (int s = 0; s < kSessions; ++s)
        for (int e = 0; e < eventsPerSession; ++e) {
            // With 15 events a session only e = 9 is a relay; with 135 they are e = 9, 19 and so
            // on up to 129.
            const bool relay = e % kRelayEvery == kRelayEvery - 1;
            // The third event of session 2 gets id 2002. Ids stay distinct while a session has at
            // most 1000 events. A relay draws no distance, just a stroke.
            events.append({1000 * (s + 1) + e, relay, relay ? 100 : distances[random.bounded(4)],
                           QString::fromLatin1(strokes[random.bounded(5)]), {}});
        }
    // Both lists hold positions in events, not event ids; entriesOf below holds the same kind of
    // position.
    QList<int> individual;
    QList<int> relayEvents;
    for (int i = 0; i < events.size(); ++i)
        (events[i].relay ? relayEvents : individual).append(i);

    // Entries: each athlete three or four distinct events, 3,000 in all.
    const int athletes = clubs * kAthletesPerClub;
    QList<QList<int>> entriesOf(athletes);
    // Entries are dealt round the athletes in turn. With 800 athletes and 3,000 entries, three
    // rounds use 2,400 and the last 600 go to athletes 0 to 599, who have four entries while the
    // others have three.
    for (int n = 0; n < entryCount; ++n) {
        const int athlete = n % athletes;
        int event = individual[random.bounded(individual.size())];
        // Draws again until the event is new to this athlete. It ends because an athlete has at
        // most four entries and there are at least 36 individual events, nine in each of four
        // sessions. The writing loop relies on an athlete standing just once in an event.
        while (entriesOf[athlete].contains(event))
            event = individual[random.bounded(individual.size())];
        entriesOf[athlete].append(event);
        // The size is read before the append, so the orders within an event run 0, 1, 2 without
        // gaps.
        events[event].placed.append({athlete, static_cast<int>(events[event].placed.size())});
    }
    // Fills heats in entry order, eight lanes at a time. Order 17 of event 1003 gives heat id
    // 100300 + 2 + 1 = 100303, and laneOf gives lane 2. The HEAT elements below build their heatid
    // by the same formula; change one and the entries point to heats that do not exist.
    const auto heatOf = [](int eventId, int order) { return eventId * 100 + order / kLanes + 1; };
    const auto laneOf = [](int order) { return order % kLanes + 1; };

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("LENEX");
    xml.writeAttribute("version", "3.0");
    xml.writeStartElement("CONSTRUCTOR");
    xml.writeAttribute("name", "Benchmark generator");
    xml.writeAttribute("version", "1");
    xml.writeEndElement();
    xml.writeStartElement("MEETS");
    xml.writeStartElement("MEET");
    xml.writeAttribute("name", "Benchmark Open");
    xml.writeAttribute("city", "Wels");
    xml.writeAttribute("nation", "AUT");
    xml.writeAttribute("course", "LCM");
    xml.writeAttribute("deadline", "2015-03-01");
    // An element begun with writeEmptyElement takes the attributes that follow and closes by
    // itself at the next element. It has no writeEndElement; adding one would close its parent.
    xml.writeEmptyElement("POOL");
    xml.writeAttribute("lanemin", "1");
    xml.writeAttribute("lanemax", QString::number(kLanes));
    xml.writeStartElement("SESSIONS");
    for (int s = 0; s < kSessions; ++s) {
        xml.writeStartElement("SESSION");
        xml.writeAttribute("number", QString::number(s + 1));
        // Integer division puts two sessions on a day: the first two on the 14th, the last two on
        // the 15th, each day with one at 09:00 and one at 15:00.
        xml.writeAttribute("date", QStringLiteral("2015-03-%1").arg(14 + s / 2));
        xml.writeAttribute("daytime", s % 2 ? "15:00" : "09:00");
        xml.writeStartElement("EVENTS");
        for (int e = 0; e < eventsPerSession; ++e) {
            const Event& event = events[s * eventsPerSession + e];
            xml.writeStartElement("EVENT");
            xml.writeAttribute("eventid", QString::number(event.id));
            xml.writeAttribute("number", QString::number(s * eventsPerSession + e + 1));
            xml.writeAttribute("gender", e % 2 ? "F" : "M");
            xml.writeAttribute("round", "TIM");
            xml.writeEmptyElement("SWIMSTYLE");
            xml.writeAttribute("distance", QString::number(event.distance));
            xml.writeAttribute("relaycount", event.relay ? "4" : "1");
            xml.writeAttribute("stroke", event.stroke);
            xml.writeStartElement("AGEGROUPS");
            xml.writeEmptyElement("AGEGROUP");
            xml.writeAttribute("agegroupid", "1");
            xml.writeAttribute("agemin", "-1");
            xml.writeAttribute("agemax", "-1");
            xml.writeEndElement();
            xml.writeStartElement("HEATS");
            const int relayCount = static_cast<int>(relayEvents.size());
            // The clubs bring two relays each, dealt over the relay events in turn, and rounding
            // up covers the fullest event. For 40 clubs and 4 relay events this is (80 + 3) / 4 =
            // 20 entries.
            const int entries = event.relay ? (clubs * 2 + relayCount - 1) / relayCount : event.placed.size();
            // Runs once per started group of eight: 20 entries give heats 1, 2 and 3. An event
            // without entries gets an empty HEATS.
            for (int h = 0; h * kLanes < entries; ++h) {
                xml.writeEmptyElement("HEAT");
                xml.writeAttribute("heatid", QString::number(event.id * 100 + h + 1));
                xml.writeAttribute("number", QString::number(h + 1));
                // Heats are five minutes apart, ten to the hour counted: h = 13 gives 10:15.
                xml.writeAttribute("daytime", QStringLiteral("%1:%2").arg(9 + h / 10).arg(h % 10 * 5, 2, 10, QLatin1Char('0')));
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();  // SESSIONS

    xml.writeStartElement("CLUBS");
    // Counts relays across the clubs and is not reset per club, so that the dealing goes on where
    // the last club stopped.
    int relayOrder = 0;
    for (int c = 0; c < clubs; ++c) {
        xml.writeStartElement("CLUB");
        xml.writeAttribute("name", QStringLiteral("Swim Club %1").arg(c + 1));
        xml.writeAttribute("code", QStringLiteral("SC%1").arg(c + 1));
        xml.writeAttribute("nation", "AUT");
        xml.writeStartElement("ATHLETES");
        for (int a = 0; a < kAthletesPerClub; ++a) {
            const int athlete = c * kAthletesPerClub + a;
            xml.writeStartElement("ATHLETE");
            xml.writeAttribute("athleteid", QString::number(1000 + athlete));
            xml.writeAttribute("firstname", QStringLiteral("First%1").arg(athlete));
            xml.writeAttribute("lastname", QStringLiteral("Last%1").arg(athlete));
            xml.writeAttribute("gender", athlete % 2 ? "F" : "M");
            // Month and day need no padding: the month is a 0 and a digit from 1 to 9, the day a 1
            // and a digit from 0 to 9. Athlete 27 is born on 2002-01-17.
            xml.writeAttribute("birthdate", QStringLiteral("%1-0%2-1%3").arg(1990 + athlete % 15).arg(1 + athlete % 9).arg(athlete % 10));
            xml.writeAttribute("nation", "AUT");
            xml.writeAttribute("license", QString::number(50000 + athlete));
            xml.writeStartElement("ENTRIES");
            for (int event : entriesOf[athlete]) {
                // Looks up the athlete's place in the event, from which heat and lane follow. The
                // scan is slow for big events, but it runs while the file is generated, outside
                // the timed loops.
                int order = 0;
                for (const auto& [who, at] : events[event].placed)
                    if (who == athlete)
                        order = at;
                xml.writeStartElement("ENTRY");
                xml.writeAttribute("eventid", QString::number(events[event].id));
                xml.writeAttribute("heatid", QString::number(heatOf(events[event].id, order)));
                xml.writeAttribute("lane", QString::number(laneOf(order)));
                xml.writeAttribute("entrytime", swimTime(random, events[event].distance / 2 + 20));
                xml.writeEmptyElement("MEETINFO");
                xml.writeAttribute("date", "2014-11-20");
                xml.writeAttribute("city", "Linz");
                xml.writeEndElement();
            }
            xml.writeEndElement();
            xml.writeStartElement("RESULTS");
            for (int event : entriesOf[athlete]) {
                xml.writeStartElement("RESULT");
                xml.writeAttribute("eventid", QString::number(events[event].id));
                xml.writeAttribute("resultid", QString::number(athlete * 10 + event));
                xml.writeAttribute("swimtime", swimTime(random, events[event].distance / 2 + 20));
                xml.writeAttribute("points", QString::number(400 + random.bounded(400)));
                xml.writeStartElement("SPLITS");
                // Splits stand at each 50 m before the finish: a 200 has them at 50, 100 and 150,
                // a 50 has an empty SPLITS.
                for (int d = 50; d < events[event].distance; d += 50) {
                    xml.writeEmptyElement("SPLIT");
                    xml.writeAttribute("distance", QString::number(d));
                    xml.writeAttribute("swimtime", swimTime(random, d / 2 + 10));
                }
                xml.writeEndElement();
                xml.writeEndElement();
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();  // ATHLETES
        xml.writeStartElement("RELAYS");
        for (int r = 0; r < 2; ++r, ++relayOrder) {
            // The remainder picks the relay event and the quotient the place in it. With 4 relay
            // events, relay 9 goes to the second of them with order 2, which is heat 1, lane 3.
            const Event& event = events[relayEvents[relayOrder % relayEvents.size()]];
            const int order = relayOrder / relayEvents.size();
            xml.writeStartElement("RELAY");
            xml.writeAttribute("number", QString::number(r + 1));
            xml.writeAttribute("gender", "M");
            xml.writeStartElement("ENTRIES");
            xml.writeStartElement("ENTRY");
            xml.writeAttribute("eventid", QString::number(event.id));
            xml.writeAttribute("heatid", QString::number(heatOf(event.id, order)));
            xml.writeAttribute("lane", QString::number(laneOf(order)));
            xml.writeAttribute("entrytime", swimTime(random, 240));
            xml.writeStartElement("RELAYPOSITIONS");
            for (int p = 0; p < 4; ++p) {
                xml.writeEmptyElement("RELAYPOSITION");
                // The first relay takes the club's athletes 0 to 3, the second 4 to 7. The offset
                // of 1000 must match the athleteid written with the ATHLETE elements above.
                xml.writeAttribute("athleteid", QString::number(1000 + c * kAthletesPerClub + r * 4 + p));
                xml.writeAttribute("number", QString::number(p + 1));
            }
            xml.writeEndElement();
            xml.writeEndElement();
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();  // RELAYS
        xml.writeEndElement();  // CLUB
    }
    xml.writeEndElement();  // CLUBS
    xml.writeEndElement();  // MEET
    xml.writeEndElement();  // MEETS

    xml.writeStartElement("RECORDLISTS");
    xml.writeStartElement("RECORDLIST");
    xml.writeAttribute("name", "Club records");
    xml.writeAttribute("course", "LCM");
    xml.writeAttribute("gender", "M");
    xml.writeStartElement("RECORDS");
    // Four distances by five strokes give 20 records.
    for (int d : distances)
        for (const char* stroke : strokes) {
            xml.writeStartElement("RECORD");
            xml.writeAttribute("swimtime", swimTime(random, d / 2 + 15));
            xml.writeEmptyElement("SWIMSTYLE");
            xml.writeAttribute("distance", QString::number(d));
            xml.writeAttribute("relaycount", "1");
            xml.writeAttribute("stroke", stroke);
            xml.writeEmptyElement("MEETINFO");
            xml.writeAttribute("date", "2012-07-01");
            xml.writeAttribute("city", "Graz");
            xml.writeStartElement("ATHLETE");
            xml.writeAttribute("firstname", "Record");
            xml.writeAttribute("lastname", QString::fromLatin1(stroke));
            xml.writeAttribute("birthdate", "1988-05-05");
            xml.writeEmptyElement("CLUB");
            xml.writeAttribute("name", "Swim Club 1");
            xml.writeAttribute("nation", "AUT");
            xml.writeEndElement();
            xml.writeEndElement();
        }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();  // RECORDLISTS
    xml.writeEndElement();  // LENEX
    xml.writeEndDocument();
    return bytes;
}

// Generates a meet on the first request for its size and keeps it, so the parse and the import
// work on the same bytes. A std::map does not move its elements on insertion, so a returned
// reference stays valid when another size is added.
const QByteArray& Meet(int clubs)
{
    static std::map<int, QByteArray> files;
    auto found = files.find(clubs);
    if (found == files.end())
        found = files.emplace(clubs, GenerateMeet(clubs)).first;
    return found->second;
}

// Answers the import's calls to its window with nothing, so that no user interface is part of the
// time measured.
class NoView final : public TLenexImportView {
public:
    void ShowLabel(TLenexLabel, const QString&) override {}
    void AddMemoLine(const QString&) override {}
    void ShowWindow() override {}
    void HideWindow() override {}
};

// A fresh copy of the template database with the import's tables open on it.
struct ImportTarget {
    // The tables must be attached to the database copy before they are opened, and are open before
    // the import is built on them. The log is captured by reference and has to outlive this
    // object.
    explicit ImportTarget(KeLog& log)
    {
        tables.Attach(file.db());
        tables.Open();
        import = std::make_unique<TLenexImport>(tables, view, [&log](const QString& line) { log.Write(line); });
    }
    ~ImportTarget()
    {
        import.reset();
        tables.Close();
    }

    // Declared first and so destroyed last: the destructor drops the import and closes the tables
    // while the database copy still exists.
    testsupport::TemporaryCompetitionDb file;
    TLenexTables tables;
    NoView view;
    std::unique_ptr<TLenexImport> import;
};

// Mean seconds per parse by number of clubs, written by BM_ParseLenex and read by BM_ImportLenex.
// The parse is registered first so that its figure is there when the import needs it.
std::map<int, double> parseSeconds;

void BM_ParseLenex(benchmark::State& state)
{
    const QByteArray& bytes = Meet(static_cast<int>(state.range(0)));
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        timer.start();
        QDomDocument document;
        benchmark::DoNotOptimize(document.setContent(bytes));
        // Read before document goes out of scope, so this total leaves out the freeing of the
        // tree, which the benchmark's own time includes.
        total += timer.nsecsElapsed();
    }
    // The library may call the function several times while it looks for a suitable number of
    // iterations; the last call's mean is the one that stays.
    parseSeconds[static_cast<int>(state.range(0))] = total / 1e9 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
    state.counters["megabytes"] = bytes.size() / 1e6;
}
BENCHMARK(BM_ParseLenex)->Arg(40)->Arg(360)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ImportLenex(benchmark::State& state)
{
    // Declared before the log and the target, so the folder is removed after both are gone.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Benchmark.lef"));
    {
        // The inner block closes the file, which flushes it to disk before the import reads it.
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(Meet(static_cast<int>(state.range(0))));
    }
    KeLog log;
    log.Open(folder.filePath(QStringLiteral("Benchmark.log")));
    {
        // Warm-up: caches, the SQL driver, the file.
        ImportTarget warmUp(log);
        warmUp.import->ImportLenex(file);
    }
    QElapsedTimer timer;
    qint64 total = 0;
    bool imported = true;
    for (auto _ : state) {
        // Copying the template database and tearing it down are kept out of both clocks. A fresh
        // target per round matters because a second import into the same database would meet rows
        // that are already there.
        state.PauseTiming();
        auto target = std::make_unique<ImportTarget>(log);
        state.ResumeTiming();
        timer.start();
        // The import stands left of the && so that it runs even after an earlier failure; the
        // other way round, later rounds would be skipped and timed as nearly nothing.
        imported = target->import->ImportLenex(file) && imported;
        total += timer.nsecsElapsed();
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    const double seconds = total / 1e9 / static_cast<double>(state.iterations());
    if (!imported)
        state.SkipWithError("the import failed");
    // When the parse benchmark was filtered out, the map yields 0 and the ratio is left out
    // instead of dividing by zero. The import's share includes reading the file from disk, the
    // parse starts from bytes in memory.
    if (const double parse = parseSeconds[static_cast<int>(state.range(0))]; parse > 0)
        state.counters["ratio"] = seconds / parse;
    state.counters["megabytes"] = Meet(static_cast<int>(state.range(0))).size() / 1e6;
}
BENCHMARK(BM_ImportLenex)->Arg(40)->Arg(360)->Unit(benchmark::kMillisecond)->Iterations(3);

// A hostile file of 100,000 nested elements (1.3 MB): how long the import
// takes to refuse it.
void BM_RefuseDeepLenex(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Deep.lef"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        // LENEX and 99,999 nested A elements make the 100,000 levels. Opening and closing tags
        // match, so the depth is what sets this file apart from well-formed ordinary XML.
        out.write("<LENEX version=\"3.0\">" + QByteArray("<A>").repeated(99999) + QByteArray("</A>").repeated(99999)
                  + "</LENEX>");
    }
    KeLog log;
    log.Open(folder.filePath(QStringLiteral("Deep.log")));
    // One target serves the five rounds, and it is built before the loop, outside the measured
    // time.
    ImportTarget target(log);
    // Stays true only if ImportLenex returned false in each round. The call stands first in the &&
    // so that it is made in any case.
    bool refused = true;
    for (auto _ : state)
        refused = !target.import->ImportLenex(file) && refused;
    if (!refused)
        state.SkipWithError("the deep file was not refused");
}
BENCHMARK(BM_RefuseDeepLenex)->Unit(benchmark::kMillisecond)->Iterations(5);

// A hostile file whose one element has 200,000 attributes (2.3 MB): how long
// the import takes to refuse it.
void BM_RefuseManyAttributes(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Attributes.lef"));
    {
        // The attribute names a0 to a199999 are all different, because a repeated name would make
        // the XML malformed and give the parser another reason to refuse it.
        QByteArray tag = "<LENEX version=\"3.0\"><CONSTRUCTOR";
        for (int i = 0; i < 200000; ++i)
            tag += " a" + QByteArray::number(i) + "=\"1\"";
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(tag + "/></LENEX>");
    }
    KeLog log;
    log.Open(folder.filePath(QStringLiteral("Attributes.log")));
    ImportTarget target(log);
    bool refused = true;
    for (auto _ : state)
        refused = !target.import->ImportLenex(file) && refused;
    if (!refused)
        state.SkipWithError("the file was not refused");
}
BENCHMARK(BM_RefuseManyAttributes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
