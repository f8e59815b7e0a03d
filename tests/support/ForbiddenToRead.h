#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace testing_support
{
// Takes every permission off a file or folder and makes the calling thread respect that, even
// when the tests run as root, which passes over permission bits: the thread then checks file
// access as the unprivileged user "nobody". The filesystem user id it changes belongs to the
// thread alone, so the rest of the process (JUCE's threads included) stays as it was. Both are
// put back when the object goes.
class ForbiddenToRead
{
public:
    explicit ForbiddenToRead (const juce::File& fileOrFolder);
    ~ForbiddenToRead();

    ForbiddenToRead (const ForbiddenToRead&) = delete;
    ForbiddenToRead& operator= (const ForbiddenToRead&) = delete;

    // Whether the calling thread is now refused the file or folder. False only for root without
    // the right to change its filesystem user id; a test then has nothing to test.
    bool isInForce() const;

private:
    juce::File target;
    mode_t originalMode = 0;
    int originalFilesystemUser = -1; // -1: not changed
};
} // namespace testing_support
