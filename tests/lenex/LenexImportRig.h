#pragma once

#include "lenex/LenexImport.h"
#include "lenex/LenexTables.h"
#include "tests/support/TemporaryCompetitionDb.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <map>

// The import window's part the walk writes to, recorded.
class RecordingView : public TLenexImportView {
public:
    void ShowLabel(TLenexLabel label, const QString& text) override;
    void AddMemoLine(const QString& line) override { memo << line; }
    void ShowWindow() override { visible = true; }
    void HideWindow() override { visible = false; }

    std::map<TLenexLabel, QStringList> labels;
    QStringList memo;
    bool visible = false;
    // Called with every label text, after it was recorded.
    std::function<void(TLenexLabel, const QString&)> onLabel;
};

// A copy of the template database with the import's tables open on it.
class LenexImportRig {
public:
    LenexImportRig();
    ~LenexImportRig();

    // Writes a file into the rig's folder and returns its path.
    QString File(const QString& name, const QByteArray& bytes);
    static QByteArray Fixture(const QString& name);

    // Runs a statement on the rig's connection; fails the test on error.
    void Exec(const QString& statement) { file.Exec(statement); }
    // The first field of the first row, NULL as "<null>", "<no row>" without one.
    QString Text(const QString& statement) { return file.Column(statement).value(0, "<no row>"); }
    int Count(const QString& table) { return Text("SELECT COUNT(*) FROM " + table).toInt(); }
    // Every row of the tables the import writes, as text.
    QString Dump();

    testsupport::TemporaryCompetitionDb file;
    TLenexTables tables;
    RecordingView view;
    QStringList log;
    TLenexImport import{tables, view, [this](const QString& line) { log << line; }};
};
