/*
 * Runs whole Lenex documents through the import and checks what they leave behind: database rows,
 * memo, log, labels and the window's state. Apart from the test of the document tree, the tests
 * work on a LenexImportRig: its File writes the bytes, the import reads them, and Text, Count or
 * Dump show the result. Cases that could find each other's rows get a rig of their own. Tests of
 * refused or cancelled documents keep one rig, take a Dump before and compare it after, and clear
 * the memo in between so that old lines do not count.
 */
#include "LenexImportRig.h"

#include "lenex/LenexDocument.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// One SQL question about the imported invitation and its answer.
struct RowCase {
    // Printed when the answer differs, as the SQL alone would not say what was meant.
    const char* what;
    const char* sql;
    // Compared as text, so a NULL column has to be expected as "<null>", which an empty string
    // does not match.
    const char* expected;
};

// Questions the rows of one rich fixture, then imports the same file again. The second run must
// recognise the meet and its heats by what is stored and leave the dump as it was.
TEST(LenexImport, InvitationRowsAndAReimportThatChangesNothing)
{
    LenexImportRig rig;
    const QString file = rig.File("Invitation.lef", LenexImportRig::Fixture("Invitation.lef"));
    ASSERT_TRUE(rig.import.ImportLenex(file)) << rig.view.memo.join('\n').toStdString();
    EXPECT_FALSE(rig.view.visible);

    // In SQL, joining with || gives NULL as soon as one part is NULL. An answer put together from
    // several columns therefore also proves that none of them was left unset.
    const RowCase cases[] = {
        {"one meet, comments make no rows", "SELECT COUNT(*) FROM Meet", "1"},
        {"meet key", "SELECT City || '/' || Name || '/' || Nation FROM Meet", "Linz/Spring Cup/AUT"},
        {"meet number kept as text", "SELECT Number FROM Meet", "SC-2015/1"},
        {"deadline with its time", "SELECT Deadline FROM Meet", "2015-03-01 18:00:00"},
        {"age date", "SELECT AgeDateValue || ' ' || AgeDateType FROM Meet", "2015-12-31 YEAR"},
        {"three-letter country not written", "SELECT ContactCountry FROM Meet", "<null>"},
        {"contact name", "SELECT ContactName FROM Meet", "Anna Müller"},
        {"sessions", "SELECT COUNT(*) FROM Sessions", "2"},
        {"course from the meet", "SELECT Course FROM Sessions WHERE SessionNumber = 1", "SCM"},
        {"own pool name, lanes 0/7 inherited",
         "SELECT PoolName || ' ' || LanesMin || '/' || LanesMax || ' ' || WaterTemp || ' ' || Pooltype "
         "FROM Sessions WHERE SessionNumber = 1",
         "Parkbad Halle 0/7 27.0 INDOOR"},
        {"whole pool inherited", "SELECT PoolName || ' ' || LanesMin || '/' || LanesMax FROM Sessions WHERE SessionNumber = 2",
         "Parkbad 0/7"},
        {"session named by its day time", "SELECT SessionName || ' ' || DayTime FROM Sessions WHERE SessionNumber = 1",
         "09:30:00 09:30:00"},
        {"warm-up", "SELECT WarmUpFrom || '-' || WarmUpUntil FROM Sessions WHERE SessionNumber = 1", "08:00:00-09:15:00"},
        {"events", "SELECT COUNT(*) FROM Event", "3"},
        {"relay name", "SELECT SwimStyleName FROM Event WHERE Len_EventID = 11", "4x100m freestyle mixed"},
        {"technique word", "SELECT SwimStyleName FROM Event WHERE Len_EventID = 12", "200m backstroke female leg movement"},
        {"no swim style", "SELECT SwimStyleName FROM Event WHERE Len_EventID = 21", "xm UNKNOWN all"},
        {"distance of a new event without one", "SELECT Distance FROM Event WHERE Len_EventID = 21", "25000"},
        {"timing of the meet", "SELECT TimimgType FROM Event WHERE Len_EventID = 11", "AUTOMATIC"},
        {"timing of session 2", "SELECT TimimgType FROM Event WHERE Len_EventID = 21", "MANUAL3"},
        {"meet fee", "SELECT CurrencyCode || ' ' || CurrencyType || ' ' || CurrencyValue FROM Event WHERE Len_EventID = 11",
         "EUR ATHLETE 800.0"},
        {"own fee value", "SELECT CurrencyValue FROM Event WHERE Len_EventID = 12", "500"},
        {"event columns", "SELECT EventNr || ' ' || Round || ' ' || Stroke || ' ' || RelayCount || ' ' || LEN_SwimstyleID "
                          "FROM Event WHERE Len_EventID = 11",
         "1 TIM FREE 4 501"},
        {"technique", "SELECT Technique FROM Event WHERE Len_EventID = 12", "KICK"},
        {"no technique", "SELECT Technique FROM Event WHERE Len_EventID = 21", "<null>"},
        {"age group", "SELECT AgeGroupName || ' ' || Lenex_ID || ' ' || AgeMin FROM AgeGroup", "Open 1 -1"},
        {"heats", "SELECT COUNT(*) FROM Heat", "4"},
        {"final b becomes B", "SELECT Final || ' ' || DayTime FROM Heat WHERE LEN_HeatID = 1101", "B 09:30:00"},
        {"no final is empty", "SELECT '[' || Final || ']' FROM Heat WHERE LEN_HeatID = 1102", "[]"},
        {"no day time is the zero time", "SELECT DayTime FROM Heat WHERE LEN_HeatID = 1201", "00:00:00"},
        {"heat in its own event",
         "SELECT e.Len_EventID FROM Heat h JOIN Event e ON e.ID = h.EventID WHERE h.LEN_HeatID = 2101", "21"},
    };
    // EXPECT rather than ASSERT, so that one run names all the wrong rows instead of stopping at
    // the first.
    for (const RowCase& c : cases)
        EXPECT_EQ(rig.Text(c.sql).toStdString(), c.expected) << c.what;

    // On a string list, contains looks for a whole line, not a part of one. The message comes from
    // the import's own table, so a new wording there needs no change here.
    EXPECT_TRUE(rig.view.memo.contains(rig.import.Messages[20]));
    EXPECT_TRUE(rig.view.labels[TLenexLabel::Event].contains("200m backstroke female Event Number:12"));
    EXPECT_TRUE(rig.log.contains("Lenex Version: 3.0  "));
    EXPECT_TRUE(rig.log.contains("Contact Internet: http://localhost/"));

    const QString first = rig.Dump();
    // Emptied so that the "already exist" lines below can only come from the second import.
    rig.log.clear();
    ASSERT_TRUE(rig.import.ImportLenex(file));
    EXPECT_EQ(rig.Dump().toStdString(), first.toStdString());
    EXPECT_TRUE(rig.log.contains("Meeting already exist in database:Spring Cup"));
    EXPECT_TRUE(rig.log.contains("Heat already exist in database: LEN_HeatID=1102"));
}

// The same small meet in every encoding a Lenex file comes in.
TEST(LenexImport, EveryEncodingGivesTheSameRows)
{
    // The umlauts and the en dash are the characters whose bytes differ between the encodings;
    // plain ASCII would pass even if the encoding were ignored. The %1 takes the Lenex version.
    const QString body = QString::fromUtf8(
        "<LENEX version=\"%1\"><MEETS><MEET name=\"Müller Trophy\" city=\"Graz\" nation=\"AUT\">"
        "<SESSIONS><SESSION number=\"1\" name=\"Vorlauf – Süd\"/></SESSIONS></MEET></MEETS></LENEX>");
    // The encoding is filled in before the body is appended, so the first arg cannot reach the %1
    // that belongs to the version.
    const auto declared = [&](const char* encoding, const char* version = "3.0") {
        return QString("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(encoding) + body.arg(version);
    };
    const auto utf16 = [](const QString& text, QStringConverter::Encoding encoding) {
        // The name UTF-16 leaves the byte order open, so the mark at the start has to tell it. The
        // encoder writes that mark only at the beginning of its output, which is why each call
        // makes a new one.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QString plain = body.arg("3.0");
    const Case cases[] = {
        {"UTF-8 without declaration", plain.toUtf8()},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + declared("UTF-8").toUtf8()},
        {"UTF-16 little endian", utf16(declared("UTF-16"), QStringConverter::Utf16LE)},
        {"UTF-16 big endian", utf16(declared("UTF-16"), QStringConverter::Utf16BE)},
        {"windows-1252", platform::toWindows1252(declared("windows-1252"))},
        {"ISO-8859-1", QString(declared("ISO-8859-1")).replace("–", "-").toLatin1()},
    };

    LenexImportRig reference;
    ASSERT_TRUE(reference.import.ImportLenex(reference.File("Reference.lef", cases[0].bytes)));
    // Checked against a literal first: if the reference itself were garbled, the other cases could
    // be garbled the same way and still match it.
    EXPECT_EQ(reference.Text("SELECT Name FROM Meet").toStdString(), "Müller Trophy");
    for (const Case& c : cases) {
        // In a shared database the second case would find the meet already stored, and its dump
        // would show the first case's rows.
        LenexImportRig rig;
        ASSERT_TRUE(rig.import.ImportLenex(rig.File("Meet.lef", c.bytes))) << c.name << rig.view.memo.join('\n').toStdString();
        QString expected = reference.Dump();
        // ISO-8859-1 has no en dash, so that file was written with a hyphen. The expected dump is
        // changed alike: "Vorlauf – Süd" becomes "Vorlauf - Süd".
        if (QByteArray(c.name) == "ISO-8859-1")
            expected.replace("–", "-");
        EXPECT_EQ(rig.Dump().toStdString(), expected.toStdString()) << c.name;
    }

    // Lenex 2.0 is warned about and imported the same way.
    LenexImportRig old;
    ASSERT_TRUE(old.import.ImportLenex(old.File("Old.lef", declared("UTF-8", "2.0").toUtf8())));
    EXPECT_EQ(old.Dump().toStdString(), reference.Dump().toStdString());
    // The count takes only lines equal to the whole message. The log line with two spaces after
    // it, checked next, is a separate one and does not raise the count to 2.
    EXPECT_EQ(old.log.count(old.import.Messages[6]), 1);
    EXPECT_TRUE(old.log.contains(old.import.Messages[6] + "  "));
    // The warning is also the first text this label shows; value(0) gives an empty string, not a
    // crash, if the label was never written.
    EXPECT_EQ(old.view.labels[TLenexLabel::Lenex].value(0), old.import.Messages[6]);
}

// Bytes that are not UTF-8 in a file that declares none (or UTF-8) are the
// Windows code page: read as such, and said so; valid UTF-8 says nothing.
TEST(LenexImport, BytesThatAreNoUtf8AreReadAsWindows1252AndSaidSo)
{
    const QByteArray undeclared = LenexImportRig::Fixture("Undeclared1252.lef");
    struct Case {
        const char* name;
        QByteArray bytes;
        // The middle part of the expected note, or nullptr where no note may appear.
        const char* presented;
    };
    const Case cases[] = {
        {"no declaration", undeclared, "declares no encoding"},
        {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + undeclared, "declares UTF-8"},
        {"a byte-order mark", "\xEF\xBB\xBF" + undeclared, "begins with the UTF-8 byte-order mark"},
        {"valid UTF-8", platform::fromWindows1252(undeclared).toUtf8(), nullptr},
    };
    for (const Case& c : cases) {
        LenexImportRig rig;
        ASSERT_TRUE(rig.import.ImportLenex(rig.File("Meet.lef", c.bytes))) << c.name;
        // Both names hold umlauts that are single bytes in Windows-1252, so a wrong reading shows
        // up in the meet and in the session.
        EXPECT_EQ(rig.Text("SELECT City || ' ' || (SELECT SessionName FROM Sessions) FROM Meet").toStdString(),
                  "Zürich Fünfkampf")
            << c.name;
        // U+FFFD is what a UTF-8 decoder puts in place of bytes it cannot read. Finding it would
        // mean the text was decoded as UTF-8 after all and the original letters were lost.
        EXPECT_FALSE(rig.Dump().contains(QChar(0xFFFD))) << c.name;
        const QString note = QString("Meet.lef: the file %1, but its bytes are not valid UTF-8; it was read as Windows-1252.")
                                 .arg(c.presented);
        // Memo and log must agree: both hold the note, or neither does.
        EXPECT_EQ(rig.view.memo.contains(note), c.presented != nullptr) << c.name;
        EXPECT_EQ(rig.log.contains(note), c.presented != nullptr) << c.name;
    }
}

// A file that stores nothing, or a meet without a start list, says so in the
// memo and the log; where the file held what did not land, the window stays
// up to show it.
TEST(LenexImport, WhatAFileLeftOutIsSaid)
{
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* note;
        // Separate from the note, because a file can have something to say and still let the
        // window close, as Invitation.lef does.
        bool staysShown;
        // SQL run before the import, or nullptr; used to make the database refuse rows.
        const char* setup;
    };
    // The entry names event 1 but neither heat nor lane, and the event has no heats. The meet can
    // be stored, yet there is no lane the entry could go to.
    const QByteArray unseeded =
        "<LENEX version=\"3.0\"><MEETS><MEET name=\"Open\"><SESSIONS><SESSION number=\"1\"><EVENTS><EVENT eventid=\"1\"/>"
        "</EVENTS></SESSION></SESSIONS><CLUBS><CLUB name=\"A\"><ATHLETES><ATHLETE athleteid=\"1\" lastname=\"Ek\"><ENTRIES>"
        "<ENTRY eventid=\"1\" entrytime=\"00:01:00.00\"/></ENTRIES></ATHLETE></ATHLETES></CLUB></CLUBS></MEET></MEETS></LENEX>";
    const Case cases[] = {
        {"NotLenex.lef", LenexImportRig::Fixture("NotLenex.lef"),
         "Nothing was imported from NotLenex.lef: it is no Lenex file (its root element is meetlist, not LENEX).", true,
         nullptr},
        {"Empty.lef", "<LENEX version=\"3.0\"><MEETS/></LENEX>",
         "Nothing was imported from Empty.lef: it holds no meet and no record list.", true, nullptr},
        {"Refused.lef", LenexImportRig::Fixture("MeetA.lef"),
         "Nothing was imported from Refused.lef: none of its meets and record lists could be stored.", true,
         "CREATE TRIGGER RefuseMeet BEFORE INSERT ON Meet BEGIN SELECT RAISE(ABORT, 'meet refused'); END"},
        {"Results.lef", LenexImportRig::Fixture("Results.lef"),
         "No start list was imported from Results.lef: it holds results, and lanes are taken only from the entries of "
         "a start list.",
         true, nullptr},
        {"Unseeded.lef", unseeded,
         "No start list was imported from Unseeded.lef: none of its entries could be placed in a heat's lane.", true,
         nullptr},
        {"Invitation.lef", LenexImportRig::Fixture("Invitation.lef"),
         "No start list was imported from Invitation.lef: it holds the meet's program without entries.", false, nullptr},
        {"MeetA.lef", LenexImportRig::Fixture("MeetA.lef"), nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        LenexImportRig rig;
        if (c.setup)
            rig.Exec(c.setup);
        // True even for a file of which nothing was stored, such as NotLenex.lef. A caller learns
        // what was left out from StoredNote, not from the result.
        EXPECT_TRUE(rig.import.ImportLenex(rig.File(c.file, c.bytes))) << c.file;
        // StoredNote stays empty when the start list was taken over, as for MeetA.lef.
        EXPECT_EQ(rig.import.StoredNote.toStdString(), c.note ? c.note : "") << c.file;
        if (c.note) {
            EXPECT_TRUE(rig.view.memo.contains(c.note)) << c.file;
            EXPECT_TRUE(rig.log.contains(c.note)) << c.file;
        }
        EXPECT_EQ(rig.view.visible, c.staysShown) << c.file;
    }

    // A Splash download says it too, and closes the window as always.
    LenexImportRig rig;
    QByteArray download = LenexImportRig::Fixture("Results.lef");
    // In a download the MEET stands directly below LENEX, so the fixture loses its MEETS level to
    // take that shape.
    download.replace("<MEETS>", "").replace("</MEETS>", "");
    EXPECT_TRUE(rig.import.ImportLenexMeeting(QString::fromUtf8(download)));
    EXPECT_TRUE(rig.view.memo.contains("No start list was imported from the Splash download: it holds results, and "
                                       "lanes are taken only from the entries of a start list."));
    EXPECT_FALSE(rig.view.visible);
}

// The document as the import walks it: children by name in order, attributes
// with their references resolved and prefixes kept, descendants only below
// their element, and elements that outlive a cleared document.
TEST(LenexImport, DocumentTreeWalksLikeTheFile)
{
    lenex::TLenexTree document;
    // OTHER stands between the two meets and RESULT outside both, so steps by name and searches
    // limited to one element give different answers from careless ones.
    lenex::LoadLenexDocument(document, "<LENEX version=\"3.0\"><!-- c --><MEETS><MEET name=\"A &amp; B\" x:id=\"7\">"
                                       "<CLUBS/><SESSIONS><SESSION number=\"1\"><ENTRY/></SESSION></SESSIONS></MEET>"
                                       "<OTHER/><MEET name=\"C\"/></MEETS><RECORDLISTS><RESULT/></RECORDLISTS></LENEX>");
    const lenex::TLenexElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "LENEX");
    const lenex::TLenexElement first = root.firstChildElement(u"MEETS").firstChildElement(u"MEET");
    EXPECT_EQ(first.attribute(u"name"), "A & B");
    EXPECT_EQ(first.attribute(u"x:id"), "7");
    // The prefix is part of the name: x:id must not answer to a question for id.
    EXPECT_FALSE(first.hasAttribute(u"id"));
    EXPECT_EQ(first.attribute(u"city", "none"), "none");
    EXPECT_EQ(first.firstChildElement().tagName(), "CLUBS");
    // Without a name the step stops at the next element of whatever kind; with the name MEET,
    // below, it passes over OTHER.
    EXPECT_EQ(first.nextSiblingElement().tagName(), "OTHER");
    const lenex::TLenexElement second = first.nextSiblingElement(u"MEET");
    EXPECT_EQ(second.attribute(u"name"), "C");
    EXPECT_TRUE(second.nextSiblingElement(u"MEET").isNull());
    // A missing child gives a null element that can itself be asked for children. Lookups may
    // therefore be chained without a check after each step.
    EXPECT_TRUE(first.firstChildElement(u"MISSING").firstChildElement(u"ANY").isNull());

    EXPECT_TRUE(root.hasDescendant(u"ENTRY"));
    EXPECT_TRUE(first.hasDescendant(u"ENTRY"));
    EXPECT_FALSE(first.hasDescendant(u"RESULT"));
    // The element itself does not count, nor does the other MEET beside it.
    EXPECT_FALSE(first.hasDescendant(u"MEET"));
    EXPECT_FALSE(second.hasDescendant(u"ENTRY"));

    document.clear();
    EXPECT_TRUE(document.documentElement().isNull());
    // An element taken from the tree keeps its own data usable; clearing the document only takes
    // away the document's root.
    EXPECT_EQ(second.attribute(u"name"), "C");
}

// No Lenex file nests deeper than a dozen levels or comes near 50 MB: such
// documents are refused with their reason before a document tree is built.
TEST(LenexImport, TooDeepOrTooLargeDocumentsAreRefused)
{
    // LENEX is the first level, so depth - 1 elements go inside it: nested(32) writes 31 A
    // elements.
    const auto nested = [](int depth) {
        QByteArray bytes = "<LENEX version=\"3.0\">";
        bytes += QByteArray("<A>").repeated(depth - 1);
        bytes += QByteArray("</A>").repeated(depth - 1);
        return bytes + "</LENEX>";
    };
    LenexImportRig rig;
    EXPECT_TRUE(rig.import.ImportLenex(rig.File("Deep32.lef", nested(lenex::kMaxDocumentDepth))));
    // The deepest document allowed is read, but it holds no meet, so the memo may well have a line
    // about that. Only a complaint about nesting would be wrong.
    EXPECT_FALSE(rig.view.memo.join('\n').contains("nested")) << rig.view.memo.join('\n').toStdString();

    rig.view.memo.clear();
    EXPECT_FALSE(rig.import.ImportLenex(rig.File("Deep33.lef", nested(lenex::kMaxDocumentDepth + 1))));
    EXPECT_FALSE(rig.import.ImportLenex(rig.File("Deep.lef", nested(100000))));
    EXPECT_FALSE(rig.import.ImportLenexMeeting(QString::fromLatin1(nested(100000))));
    // One line for each of the three refusals, from ImportLenex as well as from
    // ImportLenexMeeting.
    ASSERT_EQ(rig.view.memo.size(), 3);
    for (const QString& line : rig.view.memo)
        EXPECT_TRUE(line.contains("nested deeper than 32 levels")) << line.toStdString();

    rig.view.memo.clear();
    const QString huge = rig.File("Huge.lef", "<LENEX version=\"3.0\"/>");
    // Grows the small file to 62,914,560 bytes. The message calls this 60.0 MB, so a megabyte here
    // is 1024 * 1024 bytes.
    ASSERT_TRUE(QFile(huge).resize(60 * 1024 * 1024));
    EXPECT_FALSE(rig.import.ImportLenex(huge));
    // A single line giving the size shows that the file was turned away for its length, not for
    // the filler bytes a parser would have stumbled over.
    ASSERT_EQ(rig.view.memo.size(), 1);
    EXPECT_TRUE(rig.view.memo[0].contains("The Lenex document is 60.0 MB, larger than the 50 MB a Lenex document may have"))
        << rig.view.memo[0].toStdString();
    EXPECT_EQ(rig.Count("Meet"), 0);
}

// No Lenex element has hundreds of attributes or a start tag of 64 KB: such
// a tag is refused before the parser, whose time grows with the square of an
// element's attributes, sees it. What only looks like attributes (in a
// comment, a CDATA section, a quoted value) counts for nothing.
TEST(LenexImport, StartTagsWithTooManyAttributesOrTooLongAreRefused)
{
    // The meet after the tested tag can be stored, so the number of meets, 1 or 0, tells whether
    // the document got through.
    const auto meet = [](const QByteArray& inside) {
        return "<LENEX version=\"3.0\">" + inside + "<MEETS><MEET name=\"Open\"/></MEETS></LENEX>";
    };
    const auto attributes = [](int count) {
        QByteArray tag = "<CONSTRUCTOR";
        // Names are numbered because XML forbids the same attribute twice in a tag. With a limit
        // of 256, the last name still accepted is a255.
        for (int i = 0; i < count; ++i)
            tag += " a" + QByteArray::number(i) + "=\"1\"";
        return tag + "/>";
    };
    const struct {
        const char* name;
        QByteArray inside;
        const char* refusal;  // nullptr: imported
    } cases[] = {
        { "as many attributes as an element may have", attributes(lenex::kMaxElementAttributes), nullptr },
        { "one more", attributes(lenex::kMaxElementAttributes + 1),
          "An element of the Lenex document has more than 256 attributes (line 1), which no Lenex element has" },
        { "200,000 attributes", attributes(200000), "has more than 256 attributes (line 1)" },
        { "a value of 70,000 characters", "<CONSTRUCTOR name=\"" + QByteArray(70000, 'x') + "\"/>",
          "A start tag of the Lenex document is longer than 65536 characters (line 1)" },
        { "equal signs in a comment, a CDATA section and quoted values",
          "<!-- " + QByteArray("a=1 ").repeated(1000) + "--><CONSTRUCTOR name=\"" + QByteArray("=>").repeated(400)
              + "\" version='" + QByteArray("=\"").repeated(400) + "'><CONTACT><![CDATA["
              + QByteArray("=").repeated(1000) + "]]></CONTACT></CONSTRUCTOR>",
          nullptr },
    };
    // The last case repeats its equal signs 400 or 1000 times in each place, so counting even one
    // of those places would pass 256 and refuse the file. The ">" within the quoted name must not
    // end the tag either.
    for (const auto& c : cases) {
        LenexImportRig rig;
        const bool imported = rig.import.ImportLenex(rig.File("Tag.lef", meet(c.inside)));
        EXPECT_EQ(imported, c.refusal == nullptr) << c.name << rig.view.memo.join('\n').toStdString();
        EXPECT_EQ(rig.Count("Meet"), c.refusal ? 0 : 1) << c.name;
        if (c.refusal) {
            // The refusal is the only line; no note about a missing start list may follow it.
            ASSERT_EQ(rig.view.memo.size(), 1) << c.name;
            EXPECT_TRUE(rig.view.memo[0].contains(c.refusal)) << c.name << ": " << rig.view.memo[0].toStdString();
        }
    }

    // A Splash download and a Splash start list during a heat go through the same reader.
    LenexImportRig rig;
    // ImportSendNames works on a meet, session and event already stored, so their rows have to
    // exist before their IDs can be looked up.
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Invitation.lef", LenexImportRig::Fixture("Invitation.lef"))));
    const QString before = rig.Dump();
    rig.view.memo.clear();
    EXPECT_FALSE(rig.import.ImportLenexMeeting(QString::fromLatin1(meet(attributes(200000)))));
    const int meetId = rig.Text("SELECT ID FROM Meet").toInt();
    const int sessionId = rig.Text("SELECT MIN(ID) FROM Sessions").toInt();
    const int eventId = rig.Text("SELECT ID FROM Event WHERE Len_EventID = 12").toInt();
    // The attribute is even repeated under one name, which a parser would reject as malformed.
    // Expecting the message about the count proves the check comes first. At 6 characters each,
    // the 257th is reached after some 1,500 characters, long before the tag is too long.
    QByteArray heat = "<HEAT heatid=\"1201\"><ENTRIES><ENTRY lane=\"1\"" + QByteArray(" a=\"1\"").repeated(200000)
                      + "/></ENTRIES></HEAT>";
    try {
        // Unlike the other two ways in, this one passes the refusal on as an exception, which its
        // caller has to catch.
        rig.import.ImportSendNames(QString::fromLatin1(heat), meetId, sessionId, eventId);
        ADD_FAILURE() << "the start list was read";
    } catch (const ELenexDocumentError& error) {
        EXPECT_TRUE(error.message().contains("has more than 256 attributes")) << error.message().toStdString();
    }
    EXPECT_EQ(rig.Dump().toStdString(), before.toStdString());
    // The one line belongs to the download; ImportSendNames leaves the telling to whoever catches
    // its exception.
    ASSERT_EQ(rig.view.memo.size(), 1);
    EXPECT_TRUE(rig.view.memo[0].contains("has more than 256 attributes")) << rig.view.memo[0].toStdString();
}

// Whatever ends a document early keeps nothing of it.
TEST(LenexImport, FailureOrCancelKeepsNothingOfTheDocument)
{
    LenexImportRig rig;
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Invitation.lef", LenexImportRig::Fixture("Invitation.lef"))));
    const QString before = rig.Dump();
    // The same program under another meet name. The import takes it for a new meet, so rows left
    // over from a broken run would change the dump instead of hiding behind Spring Cup.
    const QByteArray autumn = QByteArray(LenexImportRig::Fixture("Invitation.lef")).replace("Spring Cup", "Autumn Cup");

    // Not well-formed: the parser's message in the memo.
    rig.view.memo.clear();
    // Half of the file ends in the middle of the document, with elements still open.
    EXPECT_FALSE(rig.import.ImportLenex(rig.File("Broken.lef", autumn.left(autumn.size() / 2))));
    EXPECT_EQ(rig.Dump().toStdString(), before.toStdString());
    ASSERT_EQ(rig.view.memo.size(), 1);
    EXPECT_TRUE(rig.view.memo[0].contains("line")) << rig.view.memo[0].toStdString();
    EXPECT_TRUE(rig.view.visible);

    // Entities, internal or external, are refused with their declaration.
    const QByteArray bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE LENEX [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<LENEX version=\"3.0\"><MEETS><MEET name=\"&c;\"/></MEETS></LENEX>";
    EXPECT_FALSE(rig.import.ImportLenex(rig.File("Bomb.lef", bomb)));
    // If it were resolved, this entity would bring the contents of a local file into the meet's
    // name.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE LENEX [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
                                "<LENEX><MEETS><MEET name=\"&e;\"/></MEETS></LENEX>";
    EXPECT_FALSE(rig.import.ImportLenex(rig.File("External.lef", external)));
    EXPECT_EQ(rig.Dump().toStdString(), before.toStdString());

    // Cancel once the second session shows: a true result, and nothing kept.
    rig.view.onLabel = [&](TLenexLabel label, const QString& text) {
        if (label == TLenexLabel::Session && text == "Finals")
            rig.import.CancelImport = true;
    };
    // A cancel is no error: the result is true and the window closes, so a caller cannot tell it
    // from a finished import by the result.
    EXPECT_TRUE(rig.import.ImportLenex(rig.File("Autumn.lef", autumn)));
    EXPECT_TRUE(rig.log.contains("Import Session :1"));
    EXPECT_FALSE(rig.view.visible);
    EXPECT_EQ(rig.Dump().toStdString(), before.toStdString());

    // The next import starts afresh.
    rig.view.onLabel = nullptr;
    // CancelImport is still true from the callback. The import has to reset it when it starts, or
    // this run would keep nothing.
    EXPECT_TRUE(rig.import.ImportLenex(rig.File("Autumn.lef", autumn)));
    EXPECT_EQ(rig.Count("Meet"), 2);

    // A missing file: false, nothing shown.
    rig.view.visible = false;
    EXPECT_FALSE(rig.import.ImportLenex("/nonexistent/missing.lef"));
    EXPECT_FALSE(rig.view.visible);
}

// A meet whose heat cannot be stored is undone on its own; the next meet follows.
TEST(LenexImport, FailedMeetIsUndoneAndTheNextFollows)
{
    LenexImportRig rig;
    // Fires at the second heat of the first meet, when the meet, session, event and heat 1 are
    // already written. All of these have to go again.
    rig.Exec("CREATE TRIGGER RefuseHeat BEFORE INSERT ON Heat WHEN NEW.Name = 'refused' "
             "BEGIN SELECT RAISE(ABORT, 'heat refused'); END");
    // Refuses only event 99. A failed event costs itself and its heats but not its meet, whereas a
    // failed heat undoes the whole meet.
    rig.Exec("CREATE TRIGGER RefuseEvent BEFORE INSERT ON Event WHEN NEW.Len_EventID = 99 "
             "BEGIN SELECT RAISE(ABORT, 'event refused'); END");
    const QByteArray lenex =
        "<LENEX version=\"3.0\"><MEETS>"
        "<MEET name=\"First\"><SESSIONS><SESSION number=\"1\"><EVENTS><EVENT eventid=\"1\"><HEATS>"
        "<HEAT heatid=\"1\" number=\"1\"/><HEAT heatid=\"2\" number=\"2\" name=\"refused\"/>"
        "</HEATS></EVENT></EVENTS></SESSION></SESSIONS></MEET>"
        "<MEET name=\"Second\"><SESSIONS><SESSION number=\"1\"><EVENTS>"
        "<EVENT eventid=\"99\"><HEATS><HEAT heatid=\"9\" number=\"1\"/></HEATS></EVENT>"
        "<EVENT eventid=\"2\"><HEATS><HEAT heatid=\"3\" number=\"1\"/></HEATS></EVENT>"
        "</EVENTS></SESSION></SESSIONS></MEET>"
        "</MEETS></LENEX>";
    // True although the first meet failed; that failure is found in the log.
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Two.lef", lenex)));
    // Names are joined with commas, so a first meet that survived would show as "First,Second".
    EXPECT_EQ(rig.Text("SELECT group_concat(Name) FROM Meet").toStdString(), "Second");
    EXPECT_TRUE(rig.log.contains("Lenex Import of meetings failed"));
    EXPECT_TRUE(rig.log.contains("Import Lenex Database Error: TADOTable heat refused"));
    // The refused event's heat went nowhere; the next event has its own.
    EXPECT_EQ(rig.Text("SELECT group_concat(e.Len_EventID || ':' || h.LEN_HeatID) FROM Heat h JOIN Event e ON e.ID = h.EventID")
                  .toStdString(),
              "2:3");
    EXPECT_TRUE(rig.view.memo.contains("Event not imported, its row could not be found or added: 99"));
}

// Feeds in values the import cannot use and checks what takes their place. Event 5 is dropped with
// its heat for its round, while event 6 stays, with NULL for its round and number and 100 for its
// distance of 25001.
TEST(LenexImport, DeparturesAreReported)
{
    LenexImportRig rig;
    const QByteArray lenex =
        "<LENEX><MEETS><MEET name=\"M\"><SESSIONS><SESSION number=\"1\"><EVENTS>"
        "<EVENT eventid=\"5\" round=\"XYZ\"><HEATS><HEAT heatid=\"50\"/></HEATS></EVENT>"
        "<EVENT eventid=\"6\" round=\"fin\" number=\"2a\"><SWIMSTYLE distance=\"25001\"/></EVENT>"
        "</EVENTS></SESSION></SESSIONS></MEET></MEETS></LENEX>";
    ASSERT_TRUE(rig.import.ImportLenex(rig.File("Odd.lef", lenex)));
    EXPECT_EQ(rig.Count("Event"), 1);
    EXPECT_EQ(rig.Count("Heat"), 0);
    // Each IS NULL gives 1 when it holds, so "11" means that both columns are NULL, not that the
    // event has number 11.
    EXPECT_EQ(rig.Text("SELECT (EventNr IS NULL) || (Round IS NULL) FROM Event").toStdString(), "11");
    EXPECT_EQ(rig.Text("SELECT Distance FROM Event").toStdString(), "100");
    for (const char* line : {"Event skipped, unknown round: 5 XYZ", "Event number is no whole number in Event: 6 2a",
                             "Import Distance failed: 25001 Standarddistance used"}) {
        EXPECT_TRUE(rig.log.contains(line)) << line;
        EXPECT_TRUE(rig.view.memo.contains(line)) << line;
    }
    EXPECT_TRUE(rig.log.contains("Unknown round in Event: 6 fin"));
}

// A Splash document without a MEET is an error and gives false, whereas ImportLenex returns true
// for a file with no meet.
TEST(LenexImport, SplashMeetingNeedsItsMeet)
{
    LenexImportRig rig;
    // If ImportLenexMeeting did not reset the flag, the Live meet below would be cancelled and its
    // row missing.
    rig.import.CancelImport = true;  // left over from an earlier import
    EXPECT_FALSE(rig.import.ImportLenexMeeting("<?xml version=\"1.0\"?>\n<LENEX version=\"3.0\">\n</LENEX>\n"));
    EXPECT_EQ(rig.Count("Meet"), 0);
    EXPECT_TRUE(rig.import.ImportLenexMeeting(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LENEX version=\"3.0\">\n"
        "<MEET name=\"Live\"><SESSIONS><SESSION number=\"1\"/></SESSIONS></MEET>\n</LENEX>\n"));
    // Meet name and number of sessions in one answer, so it also fails if the meet arrived without
    // its session.
    EXPECT_EQ(rig.Text("SELECT Name || ' ' || (SELECT COUNT(*) FROM Sessions) FROM Meet").toStdString(), "Live 1");
}

} // namespace
