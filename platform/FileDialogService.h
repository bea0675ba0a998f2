#pragma once

#include <QString>
#include <QStringList>

// Open and save dialogs as a replaceable service. An empty result means the
// operator cancelled. Filters use Qt's syntax ("Tarvelon database (*.tdb)").
namespace platform {

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString getOpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // Several existing files; a service that offers one file at a time answers one.
    virtual QStringList getOpenFileNames(const QString& caption, const QString& folder, const QString& filter)
    {
        const QString chosen = getOpenFileName(caption, folder, filter);
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    }
    virtual QString getSaveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString getExistingDirectory(const QString& caption, const QString& folder) = 0;
};

// The installed service; without one every dialog is cancelled.
FileDialogService& fileDialogService();
void setFileDialogService(FileDialogService* service);

} // namespace platform
