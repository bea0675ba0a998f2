/*
 * Creates, closes and releases the hand-held timer object in a pointer that belongs to the caller,
 * and tells the caller through a callback when the object appears or goes.
 */
#include "timing/HandTimerDevice.h"

#include "platform/AppException.h"
#include "platform/MessageBoxService.h"
#include "timing/QuibControl.h"

#include <exception>

THandTimerDevice::THandTimerDevice(std::unique_ptr<TQuibControl>& timer, Events events, Attached attached,
                                   QString& errorText, LogSink log)
    : timer_(timer)
    , events_(std::move(events))
    , attached_(std::move(attached))
    , errorText_(errorText)
    , log_(std::move(log))
{
}

void THandTimerDevice::Create()
{
    Release();
    try {
        // Handlers and the attached callback are set before Init, so events raised during Init
        // already find their receivers. If Init throws, the object stays in place until Release.
        timer_ = std::make_unique<TQuibControl>(MakeHandTimerLink());
        timer_->OnTimeEvent = events_.time;
        timer_->OnError = events_.error;
        timer_->OnWarning = events_.warning;
        timer_->OnInfo = events_.info;
        timer_->OnRawLine = events_.rawLine;
        attached_(timer_.get());
        timer_->Init();
    } catch (const std::exception& error) {
        errorText_ = prefixedErrorText(error, QStringLiteral("Exception occured on Quib->Init(): "));
        log_(errorText_);
        platform::showProgramMessage(errorText_);
    } catch (...) {
        log_(QStringLiteral("Exception occured on Quib->Init(): unknown exception"));
    }
}

void THandTimerDevice::Close()
{
    if (timer_)
        timer_->Close();
}

void THandTimerDevice::Release()
{
    // Announced before the reset, so the receiver can drop its pointer while the object still
    // exists.
    attached_(nullptr);
    timer_.reset();
}
