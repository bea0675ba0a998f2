#pragma once

#include "platform/LogSink.h"

class QSqlDatabase;
class QSqlQuery;

// Runs a prepared command. On a nearly full disk the write-ahead log may hold
// the space the command needs: pages already copied into the database stay in
// the log file until a checkpoint empties it. A command the engine refuses
// for a full disk is therefore run once more after one checkpoint that copies
// the log into the database and truncates the log file to nothing. Only a
// command that ran on its own is run again: inside a caller's transaction the
// engine may have rolled back the whole transaction, and the command alone
// must not be stored. True when the command ran; otherwise the command's
// error says why. The log hears of the space won.
bool execOnNearlyFullDisk(QSqlQuery& command, const QSqlDatabase& db, const LogSink& log);
