/*
 * Runs one USB device over asynchronous libusb transfers: a read that is submitted again after
 * each completion, and one write at a time with the others queued. libusb's callbacks run on a
 * separate event thread, which shares atomics and a mutex-guarded count with the link and posts
 * results to the link's thread. Each post carries a session number that changes on every
 * successful claim in Open and on Close, so results of an earlier connection are ignored. The
 * event thread outlives a Close and ends in the destructor.
 */
#include "platform/UsbLink.h"

#include <QMetaObject>

#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QString usbErrorText(int code)
{
    return QString::fromUtf8(libusb_strerror(code));
}

TByteLink::ErrorKind kindOfUsbError(int code)
{
    switch (code) {
    case LIBUSB_ERROR_ACCESS:
    case LIBUSB_ERROR_BUSY:
        // A busy device counts as a permission problem: it is there, but this process cannot have
        // it.
        return TByteLink::ErrorKind::Permission;
    case LIBUSB_ERROR_NO_DEVICE:
    case LIBUSB_ERROR_NOT_FOUND:
        return TByteLink::ErrorKind::NotFound;
    default:
        return TByteLink::ErrorKind::Other;
    }
}

// How long a close waits for libusb to give back the transfers it cancelled.
constexpr auto kCancelWait = std::chrono::seconds(2);
// Reading stops after this many failed reads in a row.
constexpr int kFailedReadsInARow = 5;

} // namespace

// Only a vanished device and a cancelled transfer end the reading here; the limit on repeated
// failures is applied by readDone.
TUsbReadStep UsbReadStepAfter(int transferStatus)
{
    switch (transferStatus) {
    case LIBUSB_TRANSFER_COMPLETED:
        return TUsbReadStep::DeliverAndRestart;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return TUsbReadStep::DeviceGone;
    case LIBUSB_TRANSFER_CANCELLED:
        return TUsbReadStep::Stopped;
    default:
        // A time-out, a stall or a bad transfer: the device is still there.
        return TUsbReadStep::Restart;
    }
}

// libusb's side of the link. The transfer callbacks and the hotplug callback
// run on the event thread; they touch only this and post the rest to the
// link's thread.
struct TUsbLink::Usb {
    explicit Usb(TUsbLink& owner) : link(owner) {}

    TUsbLink& link;
    libusb_context* context = nullptr;
    std::thread events;
    std::atomic<bool> stopping{false};
    bool eventsRunning = false;
    bool watching = false;
    libusb_hotplug_callback_handle hotplug{};

    libusb_device_handle* handle = nullptr;
    // Kept for comparing with the device of an unplug event; atomic because Open and Close write
    // it while the event thread reads it.
    std::atomic<libusb_device*> device{nullptr};
    bool interruptIn = false;
    bool interruptOut = false;
    libusb_transfer* read = nullptr;
    libusb_transfer* write = nullptr;
    // libusb works on these buffers directly, so neither may be resized while its transfer is in
    // flight.
    std::vector<unsigned char> readBuffer;
    std::vector<unsigned char> writeBuffer;

    // Transfers submitted and not yet given back; a close waits for none.
    std::mutex mutex;
    std::condition_variable idle;
    // Guarded by mutex. At most two: the read and one write.
    int inFlight = 0;
    // Tells readDone that a Close is under way and the read must not be submitted again.
    std::atomic<bool> closing{false};
    // The event thread's copy of session_, which itself belongs to the link's thread.
    std::atomic<quint64> session{0};
    // Reads that failed one after the other; only the event thread counts them.
    int failedReads = 0;

    void submitted()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++inFlight;
    }
    void givenBack()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            --inFlight;
        }
        idle.notify_all();
    }
    bool waitIdle()
    {
        // False when transfers are still out after kCancelWait. The wait depends on the event
        // thread delivering the callbacks, so it must not be called from that thread.
        std::unique_lock<std::mutex> lock(mutex);
        return idle.wait_for(lock, kCancelWait, [this] { return inFlight == 0; });
    }

    static void LIBUSB_CALL readDone(libusb_transfer* transfer)
    {
        auto* usb = static_cast<Usb*>(transfer->user_data);
        const quint64 session = usb->session;
        // closing outranks the status: a read that completes normally during a Close ends all the
        // same.
        TUsbReadStep step = usb->closing ? TUsbReadStep::Stopped : UsbReadStepAfter(transfer->status);
        QByteArray bytes;
        if (step == TUsbReadStep::DeliverAndRestart) {
            // Copied before the transfer is submitted again, because libusb then reuses the
            // buffer.
            bytes = QByteArray(reinterpret_cast<const char*>(transfer->buffer), transfer->actual_length);
            usb->failedReads = 0;
        } else if (step == TUsbReadStep::Restart && ++usb->failedReads > kFailedReadsInARow) {
            step = TUsbReadStep::Stopped;
        }
        // Separates a stop that has to be reported from the one Close asked for.
        bool stoppedByFault = step == TUsbReadStep::Stopped && !usb->closing;
        if (step == TUsbReadStep::DeliverAndRestart || step == TUsbReadStep::Restart) {
            // The transfer stays counted as in flight across the restart, so waitIdle cannot see a
            // gap between two reads.
            const int submitted = libusb_submit_transfer(transfer);
            if (submitted == LIBUSB_ERROR_NO_DEVICE) {
                step = TUsbReadStep::DeviceGone;
            } else if (submitted != 0) {
                step = TUsbReadStep::Stopped;
                stoppedByFault = true;
            }
        }
        // From here on a waiting Close may free the transfer, so nothing below touches it.
        if (step == TUsbReadStep::DeviceGone || step == TUsbReadStep::Stopped)
            usb->givenBack();
        // An empty restart and a stop by Close have nothing to tell the link.
        if (bytes.isEmpty() && step != TUsbReadStep::DeviceGone && !stoppedByFault)
            return;
        TUsbLink* link = &usb->link;
        // The link is the context of the queued call, so Qt drops the call if the link is
        // destroyed first. Step and bytes travel together, which keeps the last data ahead of the
        // news that reading ended.
        QMetaObject::invokeMethod(
            link, [link, session, step, bytes] { link->readEnded(session, step, bytes); }, Qt::QueuedConnection);
    }

    static void LIBUSB_CALL writeDone(libusb_transfer* transfer)
    {
        auto* usb = static_cast<Usb*>(transfer->user_data);
        const quint64 session = usb->session;
        // Status and length are read before givenBack, after which Close may free the transfer.
        const int status = transfer->status;
        const int written = transfer->actual_length;
        usb->givenBack();
        TUsbLink* link = &usb->link;
        QMetaObject::invokeMethod(
            link, [link, session, status, written] { link->writeEnded(session, status, written); },
            Qt::QueuedConnection);
    }

    static int LIBUSB_CALL plugged(libusb_context*, libusb_device* device, libusb_hotplug_event event,
                                   void* userData)
    {
        auto* usb = static_cast<Usb*>(userData);
        TUsbLink* link = &usb->link;
        if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED) {
            QMetaObject::invokeMethod(
                link,
                [link] {
                    if (link->OnDeviceArrived)
                        link->OnDeviceArrived();
                },
                Qt::QueuedConnection);
        } else if (device == usb->device) {
            const quint64 session = usb->session;
            QMetaObject::invokeMethod(
                link, [link, session] { link->deviceLost(session, QStringLiteral("The device was unplugged")); },
                Qt::QueuedConnection);
        }
        return 0; // stay registered
    }
};

TUsbLink::TUsbLink(TUsbDeviceAddress address) : address_(std::move(address)), usb_(std::make_unique<Usb>(*this))
{
    const int started = libusb_init(&usb_->context);
    if (started != 0) {
        // A null context marks the link as unusable; Open, CountDevices, WatchDevices and
        // startEventThread test for it.
        usb_->context = nullptr;
        setupError_ = usbErrorText(started);
    }
}

TUsbLink::~TUsbLink()
{
    // The order matters: Close needs the event thread to get its cancelled transfers back, the
    // hotplug callback has to go while the context exists, and the context may be freed only after
    // the thread that uses it has been joined.
    Close();
    if (usb_->watching)
        libusb_hotplug_deregister_callback(usb_->context, usb_->hotplug);
    stopEventThread();
    if (usb_->context)
        libusb_exit(usb_->context);
}

QString TUsbLink::Name() const
{
    // Ids are padded to four hex digits: 0x12 and 0xab with the name Pad give "Pad (USB
    // 0012:00ab)".
    const QString ids = QStringLiteral("USB %1:%2")
                            .arg(address_.vendorId, 4, 16, QLatin1Char('0'))
                            .arg(address_.productId, 4, 16, QLatin1Char('0'));
    return address_.name.isEmpty() ? ids : address_.name + QStringLiteral(" (") + ids + QLatin1Char(')');
}

int TUsbLink::CountDevices()
{
    if (!usb_->context)
        return 0;
    libusb_device** list = nullptr;
    const ssize_t size = libusb_get_device_list(usb_->context, &list);
    int count = 0;
    // A failed listing returns a negative size, so the loop does not run, the count stays 0 and
    // there is no list to free.
    for (ssize_t i = 0; i < size; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && descriptor.idVendor == address_.vendorId
            && descriptor.idProduct == address_.productId)
            ++count;
    }
    if (size >= 0)
        libusb_free_device_list(list, 1);
    return count;
}

bool TUsbLink::WatchDevices()
{
    if (usb_->watching)
        return true;
    if (!usb_->context || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG))
        return false;
    // No flags are passed, so devices already plugged in are not announced; CountDevices finds
    // those.
    const int registered = libusb_hotplug_register_callback(
        usb_->context,
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        static_cast<libusb_hotplug_flag>(0), address_.vendorId, address_.productId, LIBUSB_HOTPLUG_MATCH_ANY,
        &Usb::plugged, usb_.get(), &usb_->hotplug);
    if (registered != 0)
        return false;
    usb_->watching = true;
    // Hotplug callbacks are delivered only while events are handled, so watching needs the thread
    // even with the link closed.
    startEventThread();
    return true;
}

bool TUsbLink::failOpen(ErrorKind kind, const QString& text)
{
    // Returns false in every case, so that Open can record the reason and leave in one statement.
    openFailure_ = kind;
    errorText_ = Name() + QStringLiteral(": ") + text;
    return false;
}

bool TUsbLink::Open()
{
    if (open_)
        return true;
    if (!usb_->context)
        return failOpen(ErrorKind::Other, setupError_);

    libusb_device** list = nullptr;
    const ssize_t size = libusb_get_device_list(usb_->context, &list);
    libusb_device* found = nullptr;
    // Takes the first match; further devices with the same ids are ignored.
    for (ssize_t i = 0; i < size && !found; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && descriptor.idVendor == address_.vendorId
            && descriptor.idProduct == address_.productId)
            found = list[i];
    }
    libusb_device_handle* handle = nullptr;
    // Opened before the list is freed: the handle holds its own reference to the device, while
    // freeing the list gives up the list's references.
    const int opened = found ? libusb_open(found, &handle) : LIBUSB_ERROR_NO_DEVICE;
    if (size >= 0)
        libusb_free_device_list(list, 1);
    if (!found)
        return failOpen(ErrorKind::NotFound, QStringLiteral("no such device on the USB bus"));
    if (opened != 0)
        return failOpen(kindOfUsbError(opened), usbErrorText(opened));

    // The endpoints' transfer types, from the interface's first setting.
    bool haveIn = false;
    bool haveOut = false;
    // A read takes a whole packet of the endpoint, should the device send
    // more than a chunk at once.
    int readSize = address_.packetSize;
    libusb_config_descriptor* config = nullptr;
    // If the descriptor cannot be read, both endpoints count as missing and the open fails below.
    if (libusb_get_active_config_descriptor(libusb_get_device(handle), &config) == 0) {
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface& interface = config->interface[i];
            // Compares the interface's own number, which need not equal its index in the array.
            if (interface.num_altsetting < 1 || interface.altsetting[0].bInterfaceNumber != address_.interfaceNumber)
                continue;
            const libusb_interface_descriptor& setting = interface.altsetting[0];
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                const bool interrupt =
                    (endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_INTERRUPT;
                if (endpoint.bEndpointAddress == address_.inEndpoint) {
                    haveIn = true;
                    usb_->interruptIn = interrupt;
                    // The low eleven bits hold the packet size; the bits above them carry other
                    // information. A packetSize of 64 with an endpoint of 512 gives reads of 512
                    // bytes, since a packet larger than the buffer would end in an overflow error.
                    readSize = std::max(readSize, static_cast<int>(endpoint.wMaxPacketSize & 0x7FF));
                } else if (endpoint.bEndpointAddress == address_.outEndpoint) {
                    haveOut = true;
                    usb_->interruptOut = interrupt;
                }
            }
        }
        libusb_free_config_descriptor(config);
    }
    if (!haveIn || !haveOut) {
        libusb_close(handle);
        return failOpen(ErrorKind::Other, QStringLiteral("the device does not offer endpoints 0x%1 and 0x%2")
                                              .arg(address_.inEndpoint, 2, 16, QLatin1Char('0'))
                                              .arg(address_.outEndpoint, 2, 16, QLatin1Char('0')));
    }

    // The result is ignored because not every platform supports this; the claim that follows
    // decides whether the interface can be had.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    const int claimed = libusb_claim_interface(handle, address_.interfaceNumber);
    if (claimed != 0) {
        libusb_close(handle);
        return failOpen(kindOfUsbError(claimed), usbErrorText(claimed));
    }

    // Everything the callbacks read is set before the first submit, because readDone may run on
    // the event thread before submit returns.
    usb_->handle = handle;
    usb_->device = libusb_get_device(handle);
    usb_->closing = false;
    usb_->session = ++session_;
    usb_->failedReads = 0;
    usb_->readBuffer.assign(static_cast<size_t>(readSize), 0);
    usb_->read = libusb_alloc_transfer(0);
    usb_->write = libusb_alloc_transfer(0);
    // The final 0 means no time-out: the read stays pending until the device sends something or
    // the transfer is cancelled.
    if (usb_->interruptIn)
        libusb_fill_interrupt_transfer(usb_->read, handle, address_.inEndpoint, usb_->readBuffer.data(),
                                       readSize, &Usb::readDone, usb_.get(), 0);
    else
        libusb_fill_bulk_transfer(usb_->read, handle, address_.inEndpoint, usb_->readBuffer.data(),
                                  readSize, &Usb::readDone, usb_.get(), 0);
    startEventThread();
    // Counted before the submit, since the callback could otherwise take the count below zero; a
    // failed submit takes it back.
    usb_->submitted();
    const int reading = libusb_submit_transfer(usb_->read);
    if (reading != 0) {
        usb_->givenBack();
        // Close returns at once unless open_ is set, so it is set here to have Close free the
        // transfers, release the interface and close the handle.
        open_ = true;
        Close();
        return failOpen(kindOfUsbError(reading), usbErrorText(reading));
    }
    open_ = true;
    errorText_.clear();
    return true;
}

void TUsbLink::cancelTransfers()
{
    // Set before the cancel, so that a read callback starting after this point ends instead of
    // submitting again.
    usb_->closing = true;
    if (usb_->read)
        libusb_cancel_transfer(usb_->read);
    if (usb_->write && writeInFlight_)
        libusb_cancel_transfer(usb_->write);
}

void TUsbLink::Close()
{
    if (!open_)
        return;
    cancelTransfers();
    // Cancelling is asynchronous: the transfers belong to libusb until their callbacks have run.
    // The calling thread blocks here for two seconds at most.
    const bool returned = usb_->waitIdle();
    // Transfers libusb did not give back stay allocated: freeing them while
    // libusb holds them would be worse than the leak.
    if (returned) {
        libusb_free_transfer(usb_->read);
        libusb_free_transfer(usb_->write);
    }
    usb_->read = nullptr;
    usb_->write = nullptr;
    usb_->device = nullptr;
    libusb_release_interface(usb_->handle, address_.interfaceNumber);
    libusb_close(usb_->handle);
    usb_->handle = nullptr;
    open_ = false;
    // Results already posted carry the old number and are dropped. If Open made it 1, Close makes
    // it 2 and the next Open 3, so a late report of session 1 matches neither.
    ++session_;
    usb_->session = session_;
    writeInFlight_ = false;
    inFlightSize_ = 0;
    queuedWrites_.clear();
}

qint64 TUsbLink::Write(const QByteArray& bytes)
{
    if (!open_) {
        errorText_ = Name() + QStringLiteral(": not open");
        return -1;
    }
    if (bytes.isEmpty())
        return 0;
    // There is a single write transfer with one buffer, so further writes wait in order. The size
    // returned means accepted, not sent.
    if (writeInFlight_) {
        queuedWrites_.append(bytes);
        return bytes.size();
    }
    return submitWrite(bytes) ? bytes.size() : -1;
}

bool TUsbLink::submitWrite(const QByteArray& bytes)
{
    // A copy, because libusb reads the data after Write has returned. Call this only with no write
    // in flight.
    usb_->writeBuffer.assign(bytes.begin(), bytes.end());
    auto* buffer = usb_->writeBuffer.data();
    const int length = static_cast<int>(usb_->writeBuffer.size());
    if (usb_->interruptOut)
        libusb_fill_interrupt_transfer(usb_->write, usb_->handle, address_.outEndpoint, buffer, length, &Usb::writeDone,
                                       usb_.get(), 0);
    else
        libusb_fill_bulk_transfer(usb_->write, usb_->handle, address_.outEndpoint, buffer, length, &Usb::writeDone,
                                  usb_.get(), 0);
    usb_->submitted();
    const int submitted = libusb_submit_transfer(usb_->write);
    if (submitted != 0) {
        usb_->givenBack();
        errorText_ = Name() + QStringLiteral(": ") + usbErrorText(submitted);
        if (submitted == LIBUSB_ERROR_NO_DEVICE) {
            const quint64 session = session_;
            // Posted instead of called, so that OnError and Close do not run inside the caller's
            // Write.
            QMetaObject::invokeMethod(
                this, [this, session] { deviceLost(session, errorText_); }, Qt::QueuedConnection);
        }
        return false;
    }
    // Set after the submit without a race: writeEnded, which clears it, is queued to the link's
    // thread and cannot run before this function returns.
    writeInFlight_ = true;
    inFlightSize_ = length;
    return true;
}

void TUsbLink::ClearOutput()
{
    queuedWrites_.clear();
    // The cancel finishes later: writeInFlight_ stays set until writeEnded, and a Write made in
    // between is queued.
    if (open_ && writeInFlight_)
        libusb_cancel_transfer(usb_->write);
}

qint64 TUsbLink::BytesToWrite() const
{
    // A write in flight counts in full until it completes: 64 bytes in flight with 10 and 20
    // queued give 94.
    qint64 queued = writeInFlight_ ? inFlightSize_ : 0;
    for (const QByteArray& bytes : queuedWrites_)
        queued += bytes.size();
    return queued;
}

bool TUsbLink::OutputDrained() const
{
    return !writeInFlight_ && queuedWrites_.isEmpty();
}

void TUsbLink::readEnded(quint64 session, TUsbReadStep step, const QByteArray& bytes)
{
    if (session != session_ || !open_)
        return;
    // Data comes before the bad news, so bytes from the last good read are not lost when the
    // restart failed.
    if (!bytes.isEmpty() && OnBytesReceived)
        OnBytesReceived(bytes);
    if (step == TUsbReadStep::DeviceGone)
        deviceLost(session, QStringLiteral("The device went away"));
    else if (step == TUsbReadStep::Stopped && OnError)
        OnError(ErrorKind::Other, Name() + QStringLiteral(": reading stopped after failed reads"));
}

void TUsbLink::writeEnded(quint64 session, int status, int written)
{
    if (session != session_ || !open_)
        return;
    writeInFlight_ = false;
    inFlightSize_ = 0;
    if (status == LIBUSB_TRANSFER_NO_DEVICE) {
        deviceLost(session, QStringLiteral("The device went away"));
        return;
    }
    // The next write starts before OnBytesWritten, so data written from that handler goes behind
    // what was already queued.
    if (!queuedWrites_.isEmpty())
        submitWrite(queuedWrites_.takeFirst());
    if (status == LIBUSB_TRANSFER_COMPLETED) {
        if (OnBytesWritten)
            OnBytesWritten(written);
    } else if (status != LIBUSB_TRANSFER_CANCELLED && OnError) {
        OnError(ErrorKind::Other, Name() + QStringLiteral(": a write failed"));
    }
}

void TUsbLink::deviceLost(quint64 session, const QString& message)
{
    // An unplug can be noticed by the hotplug callback, the read and the write at once. The first
    // report closes the link and changes the session, so the others stop here.
    if (session != session_ || !open_)
        return;
    if (OnError)
        OnError(ErrorKind::Lost, Name() + QStringLiteral(": ") + message);
    Close();
}

void TUsbLink::startEventThread()
{
    // Open and WatchDevices both call this; whichever comes first starts the thread.
    if (usb_->eventsRunning || !usb_->context)
        return;
    usb_->stopping = false;
    usb_->eventsRunning = true;
    Usb* usb = usb_.get();
    usb_->events = std::thread([usb] {
        while (!usb->stopping) {
            // Returns after a second at the latest, so stopping is looked at again even on an idle
            // bus.
            timeval wake{1, 0};
            libusb_handle_events_timeout_completed(usb->context, &wake, nullptr);
        }
    });
}

void TUsbLink::stopEventThread()
{
    if (!usb_->eventsRunning)
        return;
    usb_->stopping = true;
    // Wakes the thread from its wait, so that the join need not sit out the rest of the second;
    // stopping has to be set first.
    libusb_interrupt_event_handler(usb_->context);
    usb_->events.join();
    usb_->eventsRunning = false;
}
