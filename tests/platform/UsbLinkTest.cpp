// The USB link without a device: what it says when there is nothing to open,
// and what it does after each way a read can end.

#include "platform/UsbLink.h"

#include <libusb.h>

#include <gtest/gtest.h>

namespace {

TUsbDeviceAddress absentDevice()
{
    TUsbDeviceAddress address;
    address.vendorId = 0xFFFF; // no device carries these ids
    address.productId = 0xFFFE;
    address.name = QStringLiteral("test device");
    return address;
}

TEST(UsbLink, WithoutTheDeviceNothingOpensAndTheReasonIsClear)
{
    TUsbLink link(absentDevice());
    EXPECT_EQ(link.CountDevices(), 0);
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(link.ErrorText().startsWith(QStringLiteral("test device (USB ffff:fffe): "))) << qPrintable(link.ErrorText());
    if (link.SetupError().isEmpty())
        EXPECT_EQ(link.OpenFailure(), TByteLink::ErrorKind::NotFound);
    else
        EXPECT_TRUE(link.ErrorText().endsWith(link.SetupError()));

    EXPECT_EQ(link.Write("x"), -1);
    EXPECT_TRUE(link.OutputDrained());
    EXPECT_EQ(link.BytesToWrite(), 0);
    link.ClearOutput();
    link.Close();
    // Watching twice is one watch; where the system cannot tell, both say so.
    EXPECT_EQ(link.WatchDevices(), link.WatchDevices());
}

TEST(UsbLink, AReadIsRestartedUnlessTheDeviceIsGoneOrTheLinkCloses)
{
    const struct {
        int status;
        TUsbReadStep step;
    } cases[] = {
        {LIBUSB_TRANSFER_COMPLETED, TUsbReadStep::DeliverAndRestart},
        {LIBUSB_TRANSFER_TIMED_OUT, TUsbReadStep::Restart},
        {LIBUSB_TRANSFER_STALL, TUsbReadStep::Restart},
        {LIBUSB_TRANSFER_ERROR, TUsbReadStep::Restart},
        {LIBUSB_TRANSFER_OVERFLOW, TUsbReadStep::Restart},
        {LIBUSB_TRANSFER_NO_DEVICE, TUsbReadStep::DeviceGone},
        {LIBUSB_TRANSFER_CANCELLED, TUsbReadStep::Stopped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsbReadStepAfter(c.status), c.step) << c.status;
}

} // namespace
