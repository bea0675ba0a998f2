#pragma once

#include <QString>
#include <QStringList>

#include <dlfcn.h>

// The test's handle on a recording display library: the same loaded library
// the window binds, so the version it reports and the calls it recorded are
// the ones the window sees. It holds a reference of its own (through the
// system loader, which counts them), so the library stays loaded while the
// window loads and unloads it.
class RecordingLibrary {
public:
    explicit RecordingLibrary(const QString& path)
        : handle_(dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_)
            return;
        setVersion_ = reinterpret_cast<void (*)(const char16_t*)>(dlsym(handle_, "RecordingSkorvidSetVersion"));
        calls_ = reinterpret_cast<const char* (*)()>(dlsym(handle_, "RecordingSkorvidCalls"));
        clear_ = reinterpret_cast<void (*)()>(dlsym(handle_, "RecordingSkorvidClear"));
        clear();
    }
    ~RecordingLibrary()
    {
        setVersion(u"1, 0, 0, 6");
        clear();
        if (handle_)
            dlclose(handle_);
    }
    RecordingLibrary(const RecordingLibrary&) = delete;
    RecordingLibrary& operator=(const RecordingLibrary&) = delete;

    bool isLoaded() const { return setVersion_ && calls_ && clear_; }
    void setVersion(const char16_t* text) { if (setVersion_) setVersion_(text); }
    void clear() { if (clear_) clear_(); }
    // The calls since the last clear, one per entry: the name, then '|' and each argument.
    QStringList calls() const
    {
        return calls_ ? QString::fromUtf8(calls_()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    }

private:
    void* handle_ = nullptr;
    void (*setVersion_)(const char16_t*) = nullptr;
    const char* (*calls_)() = nullptr;
    void (*clear_)() = nullptr;
};
