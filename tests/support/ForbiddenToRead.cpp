/*
 * Takes every permission bit off a path and, when the process runs as root, switches the thread's
 * filesystem user id so that the kernel applies those bits to it. The destructor puts the user id
 * back first and then the saved mode. isInForce tests the result by trying to open the path.
 */
#include "support/ForbiddenToRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support
{
namespace
{
constexpr uid_t nobody = 65534;

const char* pathOf (const juce::File& file) { return file.getFullPathName().toRawUTF8(); }
} // namespace

ForbiddenToRead::ForbiddenToRead (const juce::File& fileOrFolder) : target (fileOrFolder)
{
    struct stat info {};
    // If stat fails, originalMode stays 0 and the destructor leaves the path with no permissions.
    if (::stat (pathOf (target), &info) == 0)
        originalMode = info.st_mode & 07777;
    ::chmod (pathOf (target), 0);

    if (::geteuid() == 0)
        originalFilesystemUser = ::setfsuid (nobody);
}

ForbiddenToRead::~ForbiddenToRead()
{
    if (originalFilesystemUser >= 0)
        ::setfsuid ((uid_t) originalFilesystemUser);
    ::chmod (pathOf (target), originalMode);
}

bool ForbiddenToRead::isInForce() const
{
    const int descriptor = ::open (pathOf (target), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Only a refusal (EACCES) counts; any other failure, such as a missing path, gives false.
    if (descriptor < 0)
        return errno == EACCES;
    ::close (descriptor);
    return false;
}
} // namespace testing_support
