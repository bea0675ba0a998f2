#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// The check for a newer program: an optional updater program beside the
// program file is started with the product, the version and the product
// list's address, and its exit code is judged when it ends. The updater runs
// on its own; nothing waits for it, so the window, its timers and the console
// lines go on meanwhile.
class TUpdateCheck : public QObject {
    Q_OBJECT
public:
    // The updater's file name in the program folder (none is shipped).
    static constexpr const char* kUpdaterFileName = "tarvelon-updater";
    // Where the maker lists its products and versions.
    static constexpr const char* kProductsStorageUrl = "https://www.orsk-timing.example/products/products.xml";
    // Exit codes below this one mean the check could not reach the product list.
    static constexpr int kLowestAcceptedExitCode = -98;

    explicit TUpdateCheck(QObject* parent = nullptr);
    ~TUpdateCheck() override;

    // The updater's arguments: "/ProductId:Tarvelon", "/Version:<version>",
    // "/ProductsStorageUrl:<address>" and, for the check at start-up,
    // "/AutomaticallyCheckOnly".
    static QStringList Arguments(const QString& version, const QString& productsUrl, bool checkOnly);
    // The exit code as the updater meant it: the status byte read as signed
    // (so exit(-99) gives -99), -1 for a crash.
    static int ExitCode(int exitStatusByte, bool crashed);
    // True for an exit code that calls for the failure message.
    static bool Failed(int exitCode) { return exitCode < kLowestAcceptedExitCode; }

    // The updater's absolute path; the program folder's updater unless set.
    QString UpdaterPath;

    bool UpdaterPresent() const;
    bool Running() const;
    // Starts the updater in its own folder without waiting. False (and nothing
    // started) when it is absent, cannot be started or a check still runs.
    bool Start(const QString& version, bool checkOnly);

    // The end of a started check with its exit code (-1 when it could not
    // start after all or crashed).
    std::function<void(int exitCode)> OnFinished;

private:
    void finish(int exitCode);

    std::unique_ptr<QProcess> process_;
};
