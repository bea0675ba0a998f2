#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace fuzz {

// A competition database for one input: a copy of the template beside the
// program with one meet and one session, on a connection of its own. The
// file and the connection go with the object, so that every input starts
// from the same database.
class ScratchDatabase {
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    QSqlDatabase& db() { return db_; }
    int meetId() const { return meetId_; }
    int sessionId() const { return sessionId_; }

    // Every row of the tables a meet is kept in (not the code lists), as one
    // text: equal texts, equal contents.
    QByteArray rows();
    // The database's own check of its file; empty when it finds nothing wrong.
    QString integrityProblem();

private:
    QString path_;
    QString connection_;
    QSqlDatabase db_;
    int meetId_ = 0;
    int sessionId_ = 0;
};

} // namespace fuzz
