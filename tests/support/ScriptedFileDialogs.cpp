/*
 * Stands in for the program's file dialogs by registering itself as the service and answering from
 * one queue. Each dialog function passes through answer(), which records the dialog before it
 * takes the front entry. The queue is shared by all kinds of dialog, so answers must be queued in
 * the order the dialogs will open.
 */
#include "tests/support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedFileDialogs::ScriptedFileDialogs()
{
    platform::setFileDialogService(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    platform::setFileDialogService(nullptr);
}

void ScriptedFileDialogs::expect(const QString& answer)
{
    answers_.push_back(answer);
}

QString ScriptedFileDialogs::getOpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return answer(Kind::Open, caption, folder, filter);
}

void ScriptedFileDialogs::expectFiles(const QStringList& files)
{
    // Packs the list into one queue entry, which getOpenFileNames() splits again: "a" and "b"
    // travel as "a\nb". An empty list becomes an empty text and comes back as an empty list.
    answers_.push_back(files.join(QLatin1Char('\n')));
}

QStringList ScriptedFileDialogs::getOpenFileNames(const QString& caption, const QString& folder, const QString& filter)
{
    return answer(Kind::Open, caption, folder, filter).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ScriptedFileDialogs::getSaveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return answer(Kind::Save, caption, folder, filter);
}

QString ScriptedFileDialogs::getExistingDirectory(const QString& caption, const QString& folder)
{
    return answer(Kind::Directory, caption, folder, QString());
}

QString ScriptedFileDialogs::answer(Kind kind, const QString& caption, const QString& start, const QString& filter)
{
    shown_.push_back({kind, caption, start, filter});
    // The dialog is already in shown_, so even an unexpected one can be inspected.
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: [" << caption.toStdString() << "] at " << start.toStdString();
        return {};
    }
    QString next = answers_.front();
    answers_.pop_front();
    return next;
}

} // namespace testsupport
