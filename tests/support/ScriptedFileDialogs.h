#pragma once

#include "platform/FileDialogService.h"

#include <QString>
#include <QStringList>

#include <deque>

// File dialogs for tests: each dialog takes the next scripted answer (an empty
// answer is a cancel) and is recorded with the folder or file it started at. A
// dialog that nobody scripted fails the running test and is cancelled.
// Installed on construction, removed on destruction.
namespace testsupport {

class ScriptedFileDialogs final : public platform::FileDialogService {
public:
    enum class Kind { Open, Save, Directory };
    struct Shown {
        Kind kind;
        QString caption;
        QString start; // the folder, or the preset file, the dialog opened at
        QString filter;
    };

    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    // Queues the answer of the next dialog; an empty text cancels it.
    void expect(const QString& answer);
    // Queues the files a multi-select open dialog answers; an empty list cancels it.
    void expectFiles(const QStringList& files);

    QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QStringList getOpenFileNames(const QString& caption, const QString& folder, const QString& filter) override;
    QString getSaveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString getExistingDirectory(const QString& caption, const QString& folder) override;

    const std::deque<Shown>& shown() const { return shown_; }
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }

private:
    QString answer(Kind kind, const QString& caption, const QString& start, const QString& filter);

    std::deque<QString> answers_;
    std::deque<Shown> shown_;
};

} // namespace testsupport
