// The library loaded in a process where no socket can be created: it must load
// without a window, answer "No Version" so that the program refuses it, and
// survive every export.

#include "skorvid/Skorvid.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>

// Stands in for the system's socket() for the whole process, the library
// included (this program exports it).
extern "C" int socket(int, int, int)
{
    errno = EMFILE;
    return -1;
}

namespace {

template <typename Function>
Function resolve(void* library, const char* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

TEST(SkorvidStartupFailureTest, WithoutASocketTheLibraryLoadsAndAnswersNoVersion)
{
    void* library = dlopen(SKORVID_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    const auto getVersion = resolve<GetSkorvidVersionFunction>(library, "GetSkorvidVersion");
    const auto setIP = resolve<SetIPFunction>(library, "SetIP");
    const auto setMeeting = resolve<SetMeetingFunction>(library, "SetMeeting");
    const auto setNewLayout = resolve<SetNewLayoutFunction>(library, "SetNewLayout");
    const auto competitorTime = resolve<CompetitorTimeFunction>(library, "CompetitorTime");
    ASSERT_TRUE(getVersion && setIP && setMeeting && setNewLayout && competitorTime);

    char16_t buffer[SkorvidVersionBufferUnits];
    getVersion(buffer);
    EXPECT_EQ(std::u16string_view(buffer), u"No Version");

    EXPECT_EQ(setIP(u"127.0.0.1"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(setMeeting(u"Meet", u"City", u"GER", 132711182), -1);
    EXPECT_EQ(setNewLayout(0), -1);
    competitorTime(1, 2, 3, 4, 5, 6.0f);

    dlclose(library);
}
