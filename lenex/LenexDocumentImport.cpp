/*
 * Imports a whole Lenex document inside one database transaction, either from a file path or from
 * the text of a single meeting. Both entry points reset notes and counters, begin the transaction,
 * load LenexDoc, import its meets and record lists, then commit, or roll back on a cancel or an
 * error. Savepoints within the transaction let a meet of a file, or a record list, fail without
 * taking the rest along. The counts in stored_ and the list unshown_ gather on the way and become
 * the operator's notes after the commit, while LenexDoc is still loaded.
 */
#include "lenex/LenexImport.h"

#include "lenex/LenexDocument.h"
#include "lenex/LenexValues.h"
#include "platform/DatabaseError.h"
#include "platform/SqlText.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

// --- the document's transaction ---------------------------------------------------

void TLenexImport::BeginDocument()
{
    // The flag goes up only once the transaction has begun, so when this throws, the caller's
    // RollBackDocument finds nothing to undo.
    QSqlDatabase connection = tables_.Connection();
    if (!connection.transaction())
        throw EDatabaseError(QStringLiteral("Could not begin the import: ") + platform::sqlErrorText(connection.lastError()));
    inTransaction_ = true;
}

// A failed commit leaves the flag up, so the entry point's catch really rolls back; an error after
// a successful commit leaves the stored rows alone.
void TLenexImport::CommitDocument()
{
    QSqlDatabase connection = tables_.Connection();
    if (!connection.commit())
        throw EDatabaseError(QStringLiteral("Could not store the import: ") + platform::sqlErrorText(connection.lastError()));
    inTransaction_ = false;
}

void TLenexImport::RollBackDocument()
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    tables_.Connection().rollback();
    try {
        // The tables may still hold rows of the work just undone. A failure to read them is only
        // logged, because the callers' catch blocks run this and still have to return their
        // result.
        tables_.Reread();
    } catch (const std::exception& error) {
        Log(QStringLiteral("Import tables could not be read again: ") + QString::fromLocal8Bit(error.what()));
    }
}

// The two savepoint wrappers call this outside their try blocks, so a failed savepoint command
// ends the whole document and not just one meet or list.
void TLenexImport::Savepoint(const char* command)
{
    QSqlQuery query(tables_.Connection());
    if (!query.exec(QString::fromLatin1(command)))
        throw EDatabaseError(platform::sqlErrorText(query.lastError()));
}

// Runs one meet in its own savepoint: a meet that fails leaves nothing behind
// and the next one follows.
bool TLenexImport::ImportMeetSafely()
{
    Savepoint("SAVEPOINT LenexMeet");
    // The savepoint covers the database only; these two live in memory and are put back by hand.
    // If 40 lanes were counted before a meet that places 8 and then fails, stored_.lanes returns
    // from 48 to 40.
    const int lanesBefore = stored_.lanes;
    const qsizetype unshownBefore = unshown_.size();
    bool imported = false;
    try {
        imported = ImportMeet();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured at ImportMeet: "));
    }
    if (imported) {
        Savepoint("RELEASE LenexMeet");
        return true;
    }
    stored_.lanes = lanesBefore;
    unshown_.resize(unshownBefore);
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE has to follow.
    // A plain false from ImportMeet ends here just as an exception does.
    Savepoint("ROLLBACK TO LenexMeet");
    Savepoint("RELEASE LenexMeet");
    tables_.Reread();
    return false;
}

// Unlike a meet, a list is undone only by an exception. When ImportRecordList returns false, the
// savepoint is released, what was written stays in the transaction, and the caller logs the
// failure without counting the list.
bool TLenexImport::ImportRecordListSafely()
{
    Savepoint("SAVEPOINT LenexRecords");
    bool imported = false;
    bool escaped = false;
    try {
        imported = ImportRecordList();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured at ImportRecordList: "));
        escaped = true;
    }
    if (escaped) {
        Savepoint("ROLLBACK TO LenexRecords");
        Savepoint("RELEASE LenexRecords");
        tables_.Reread();
        return false;
    }
    Savepoint("RELEASE LenexRecords");
    return imported;
}

void TLenexImport::LoadDocumentFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELenexDocumentError(QStringLiteral("Cannot open file ") + path + QStringLiteral(": ") + file.errorString());
    lenex::CheckDocumentSize(file.size());
    const lenex::TDecodedText decoded = lenex::DecodeLenexText(file.readAll());
    if (!decoded.note.isEmpty())
        Tell(QFileInfo(path).fileName() + QStringLiteral(": ") + decoded.note);
    lenex::LoadLenexDocument(LenexDoc, decoded.text);
}

// --- entry points ------------------------------------------------------------------

bool TLenexImport::ImportLenex(const QString& path)
{
    CancelImport = false;
    StoredNote.clear();
    UnshownNote.clear();
    unshown_.clear();
    stored_ = {};
    // A missing file ends the import before the window is shown or a transaction begun, but after
    // the previous import's notes and counters were cleared.
    if (!QFileInfo(path).isFile())
        return false;
    view_.ShowWindow();
    try {
        BeginDocument();
        LoadDocumentFile(path);
        WalkDocument();
        bool surprising = false;
        if (CancelImport) {
            Log(QStringLiteral("Lenex import cancelled, nothing of the file was kept: ") + path);
            RollBackDocument();
        } else {
            CommitDocument();
            // Made after the commit, so a failed commit leaves no note, and before LenexDoc is
            // cleared, because the note reads its elements.
            StoredNote = NoteOnWhatWasStored(QFileInfo(path).fileName(), surprising);
            // The call stands left of the || so that it runs even when surprising is already true;
            // the other way round the unshown entries would go untold.
            surprising = TellUnshownEntries(QFileInfo(path).fileName()) || surprising;
        }
        LenexDoc.clear();
        // A file that left nothing where the operator expects it keeps the
        // window up with its note, as an error does.
        if (!surprising)
            view_.HideWindow();
        // True means the file was walked without an exception reaching this level. A cancel or a
        // file whose meets all failed gives true as well, so what was stored has to be learned
        // from StoredNote.
        return true;
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Exception occured at ImportLenex: "));
        RollBackDocument();
        return false;
    }
}

void TLenexImport::WalkDocument()
{
    const lenex::TLenexElement root = LenexDoc.documentElement();
    const QList<lenex::TLenexElement> meets = lenex::ChildElements(root.firstChildElement(QStringLiteral("MEETS")), QStringLiteral("MEET"));
    const QList<lenex::TLenexElement> lists =
        lenex::ChildElements(root.firstChildElement(QStringLiteral("RECORDLISTS")), QStringLiteral("RECORDLIST"));

    // Only these heading lines depend on the version attribute; without it the meets and record
    // lists are imported all the same. Version 3.0 gives the label Messages[7] followed by 3.0.
    if (root.hasAttribute(QStringLiteral("version"))) {
        const QString version = root.attribute(QStringLiteral("version"));
        QString label;
        if (version == QLatin1String("2.0")) {
            label = Messages[6];
            Log(label);
        } else {
            label = Messages[7] + version;
        }
        view_.ShowLabel(TLenexLabel::Lenex, label);
        Log(label + QLatin1Char(' ') + root.attribute(QStringLiteral("name")) + QLatin1Char(' ')
            + root.attribute(QStringLiteral("registration")));
        const lenex::TLenexElement constructor = root.firstChildElement(QStringLiteral("CONSTRUCTOR"));
        const auto logAttribute = [this](const lenex::TLenexElement& element, const char* name, const char* text) {
            if (element.hasAttribute(QLatin1String(name)))
                Log(QString::fromLatin1(text) + element.attribute(QLatin1String(name)));
        };
        logAttribute(constructor, "name", "Constructor Name: ");
        logAttribute(constructor, "registration", "Constructor registration: ");
        logAttribute(constructor, "version", "Constructor version: ");
        const lenex::TLenexElement contact = constructor.firstChildElement(QStringLiteral("CONTACT"));
        logAttribute(contact, "name", "Contact Name: ");
        logAttribute(contact, "internet", "Contact Internet: ");
    }

    Log(QStringLiteral("Start import of %1 meetings").arg(meets.size()));
    for (int i = 0; i < meets.size(); ++i) {
        // Leaving early needs no clean-up here: ImportLenex tests the flag again and rolls back
        // instead of committing.
        if (CancelImport)
            return;
        MeetNode = meets[i];
        Log(QStringLiteral("Import Meeting") + QString::number(i));
        if (ImportMeetSafely())
            ++stored_.meets;
        else if (!CancelImport)
            Log(QStringLiteral("Lenex Import of meetings failed"));
    }
    view_.ShowLabel(TLenexLabel::Meeting, QStringLiteral("Meet import finished"));

    if (lists.isEmpty())
        return;
    Log(QStringLiteral("Start import of %1 recordlists").arg(lists.size()));
    for (int j = 0; j < lists.size(); ++j) {
        if (CancelImport)
            return;
        RecordListNode = lists[j];
        Log(QStringLiteral("Import records") + QString::number(j));
        if (ImportRecordListSafely())
            ++stored_.recordLists;
        else
            Log(QStringLiteral("Lenex Import of records failed"));
    }
    view_.ShowLabel(TLenexLabel::Meeting, QStringLiteral("Import of records finished"));
}

// Expects the MEET directly under the root, not inside MEETS. The meet gets no savepoint of its
// own: if it fails, the whole transaction is rolled back and the record lists are not tried.
bool TLenexImport::ImportLenexMeeting(const QString& text)
{
    // A cancel left over from an earlier import must not stop this one.
    CancelImport = false;
    StoredNote.clear();
    UnshownNote.clear();
    unshown_.clear();
    stored_ = {};
    view_.ShowWindow();
    try {
        BeginDocument();
        lenex::LoadLenexDocument(LenexDoc, text);
        const lenex::TLenexElement root = LenexDoc.documentElement();
        MeetNode = root.firstChildElement(QStringLiteral("MEET"));
        const QList<lenex::TLenexElement> lists =
            lenex::ChildElements(root.firstChildElement(QStringLiteral("RECORDLISTS")), QStringLiteral("RECORDLIST"));

        bool result = false;
        if (MeetNode.isNull()) {
            Log(QStringLiteral("No MEET in the meeting to import (ImportLenexMeeting)"));
        } else {
            Log(QStringLiteral("Start import of current meeting (ImportLenexMeeting)"));
            try {
                result = ImportMeet();
                if (result)
                    stored_.meets = 1;
            } catch (const std::exception& error) {
                ReportError(error, QStringLiteral("Error when importing Lenex meeting "));
            }
            Log(QStringLiteral("End import of current meeting (ImportLenexMeeting)"));
        }
        if (result) {
            ResultListsNode = root;
            Log(QStringLiteral("Start import of current result lists"));
            result = ImportResultLists();
        }
        view_.ShowLabel(TLenexLabel::Meeting, QStringLiteral("Finished"));

        // A record list that fails is logged but does not change result, so the meeting is still
        // committed.
        if (result && !CancelImport && !lists.isEmpty()) {
            Log(QStringLiteral("Start import of %1 recordlists").arg(lists.size()));
            for (int j = 0; j < lists.size() && !CancelImport; ++j) {
                RecordListNode = lists[j];
                Log(QStringLiteral("Import records") + QString::number(j));
                if (ImportRecordListSafely())
                    ++stored_.recordLists;
                else
                    Log(QStringLiteral("Lenex Import of records failed"));
            }
            if (!CancelImport)
                view_.ShowLabel(TLenexLabel::Meeting, QStringLiteral("Import of records finished"));
        }

        // Tested before result, so a cancel discards even a meeting that was imported completely.
        // The true returned then means no error, not that something was stored.
        if (CancelImport) {
            RollBackDocument();
            result = true;
        } else if (result) {
            CommitDocument();
            // Splash imports run unattended: the note goes to the log and
            // the memo, and the window closes as always.
            bool surprising = false;
            StoredNote = NoteOnWhatWasStored(QStringLiteral("the Splash download"), surprising);
            TellUnshownEntries(QStringLiteral("the Splash download"));
        } else {
            RollBackDocument();
        }
        LenexDoc.clear();
        view_.HideWindow();
        return result;
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Error when importing Lenex meeting "));
        RollBackDocument();
        return false;
    }
}

bool TLenexImport::ImportResultLists()
{
    return true;
}

// --- what a document left -----------------------------------------------------------

QString TLenexImport::NoteOnWhatWasStored(const QString& source, bool& surprising)
{
    // The first check that fits decides the note. When none does, the note is empty and surprising
    // keeps the value the caller gave it.
    const lenex::TLenexElement root = LenexDoc.documentElement();
    const auto tell = [&](const QString& note, bool unexpected) {
        surprising = unexpected;
        Tell(note);
        return note;
    };
    if (root.tagName() != QLatin1String("LENEX"))
        return tell(QStringLiteral("Nothing was imported from %1: it is no Lenex file (its root element is %2, not LENEX).")
                        .arg(source, root.tagName()),
                    true);
    if (stored_.meets == 0 && stored_.recordLists == 0) {
        // Looks for a meet in both places the entry points read: inside MEETS and directly under
        // the root. The answer only chooses the wording, between a document without content and
        // content that failed.
        const bool empty = root.firstChildElement(QStringLiteral("MEETS")).firstChildElement(QStringLiteral("MEET")).isNull()
                           && root.firstChildElement(QStringLiteral("MEET")).isNull()
                           && root.firstChildElement(QStringLiteral("RECORDLISTS"))
                                  .firstChildElement(QStringLiteral("RECORDLIST"))
                                  .isNull();
        return tell(empty ? QStringLiteral("Nothing was imported from %1: it holds no meet and no record list.").arg(source)
                          : QStringLiteral("Nothing was imported from %1: none of its meets and record lists could be "
                                           "stored.")
                                .arg(source),
                    true);
    }
    // Zero meets at this point means that a record list was stored, which needs no note. Two meets
    // with 0 lanes go on to the checks below.
    if (stored_.meets == 0 || stored_.lanes > 0)
        return {};
    // Meets without a single placed lane: say why, as far as the file tells.
    if (root.hasDescendant(u"ENTRY"))
        return tell(QStringLiteral("No start list was imported from %1: none of its entries could be placed in a heat's "
                                   "lane.")
                        .arg(source),
                    true);
    if (root.hasDescendant(u"RESULT"))
        return tell(QStringLiteral("No start list was imported from %1: it holds results, and lanes are taken only from "
                                   "the entries of a start list.")
                        .arg(source),
                    true);
    // A programme without entries is told but not counted as unexpected, so the window may close.
    return tell(QStringLiteral("No start list was imported from %1: it holds the meet's program without entries.").arg(source),
                false);
}

bool TLenexImport::TellUnshownEntries(const QString& source)
{
    // ShownLanes is dereferenced below, so it has to be tested first; until it is set, no entry is
    // named.
    if (!ShownLanes || unshown_.isEmpty())
        return false;
    UnshownNote = source + QStringLiteral(": ") + UnshownEntriesNote(unshown_, *ShownLanes);
    Tell(UnshownNote);
    return true;
}
