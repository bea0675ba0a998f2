#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Gathers the Lenex files the operator chose in one working folder: a .lef
// file is copied, the .lef files of a zipped .lxf file are extracted; other
// files are passed over. Extensions count without case. Every chosen file
// gets a folder of its own, so that two files of the same name both stay.
struct TLenexStaging {
    // The staged .lef files in the order of the choice (an archive's in name order).
    QStringList Files;
    // The archives that could not be extracted.
    QStringList Damaged;
};

// folder: the working folder (it exists). onStart is told each chosen path
// before it is staged; onDamaged each archive that could not be extracted.
TLenexStaging StageLenexFiles(const QStringList& chosen, const QString& folder,
                              const std::function<void(const QString& path)>& onStart = {},
                              const std::function<void(const QString& path)>& onDamaged = {});
