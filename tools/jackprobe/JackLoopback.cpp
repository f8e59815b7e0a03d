/*
 * Runs a JACK client that plays two prepared signals into another client and records that client's
 * outputs frame by frame. open registers the ports and callbacks, connectTo retries the wiring
 * until the other client is ready, and playAndRecord arms the run and waits. Control then passes
 * to the server thread's process callback, which advances a shared position through the signals.
 * The playing and finished flags, with release/acquire ordering, are the only handshake between
 * the two threads.
 */
#include "jackprobe/JackLoopback.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter (double seconds)
{
    // The time is truncated to whole milliseconds, so 0.0505 s becomes 50 ms.
    return Clock::now() + std::chrono::milliseconds ((long long) (seconds * 1000.0));
}
} // namespace

std::unique_ptr<JackLoopback> JackLoopback::open (const std::string& clientName, std::string& error)
{
    jack_status_t status {};
    auto* client = jack_client_open (clientName.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
    {
        error = "cannot open a JACK client (status 0x" + std::to_string ((unsigned) status) + "): is the server running?";
        return nullptr;
    }

    // The object owns the client from here on. Every early return below destroys it, which
    // deactivates and closes the client.
    std::unique_ptr<JackLoopback> loopback (new JackLoopback (client));
    const char* playNames[] = { "play_1", "play_2" };
    const char* recordNames[] = { "record_1", "record_2" };
    for (int ch = 0; ch < 2; ++ch)
    {
        loopback->playPorts[ch] = jack_port_register (client, playNames[ch], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        loopback->recordPorts[ch] = jack_port_register (client, recordNames[ch], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (loopback->playPorts[ch] == nullptr || loopback->recordPorts[ch] == nullptr)
        {
            error = "cannot register the probe's ports";
            return nullptr;
        }
    }

    // Both callbacks receive this raw pointer, so they are installed before activation and the
    // object must outlive the active client.
    jack_set_process_callback (client, processCallback, loopback.get());
    jack_set_xrun_callback (client, xrunCallback, loopback.get());
    if (jack_activate (client) != 0)
    {
        error = "cannot activate the probe's JACK client";
        return nullptr;
    }

    return loopback;
}

JackLoopback::JackLoopback (jack_client_t* c) : client (c) {}

JackLoopback::~JackLoopback()
{
    jack_deactivate (client);
    jack_client_close (client);
}

double JackLoopback::sampleRate() const
{
    return (double) jack_get_sample_rate (client);
}

bool JackLoopback::connectTo (const std::string& otherClient, double timeoutSeconds, std::string& error)
{
    const std::string inputs[] = { otherClient + ":in_1", otherClient + ":in_2" };
    const std::string outputs[] = { otherClient + ":out_1", otherClient + ":out_2" };

    // The program registers its ports when it opens its audio device, some time after it starts,
    // and activates its client later still: until then the server refuses connections to its
    // ports ("Cannot connect ports owned by inactive clients"). So every step is retried until
    // it succeeds or the deadline passes; a connection made by an earlier try reports EEXIST.
    auto connected = [this] (const char* source, const char* destination) {
        const int result = jack_connect (client, source, destination);
        return result == 0 || result == EEXIST;
    };

    const auto deadline = deadlineAfter (timeoutSeconds);
    for (;;)
    {
        bool allThere = true;
        for (int ch = 0; ch < 2; ++ch)
            allThere = allThere && jack_port_by_name (client, inputs[ch].c_str()) != nullptr
                       && jack_port_by_name (client, outputs[ch].c_str()) != nullptr;

        int failedChannel = -1;
        // The loop stops at the first channel whose play or record connection fails, so the error
        // can name that channel.
        for (int ch = 0; allThere && ch < 2 && failedChannel < 0; ++ch)
            if (! connected (jack_port_name (playPorts[ch]), inputs[ch].c_str())
                || ! connected (outputs[ch].c_str(), jack_port_name (recordPorts[ch])))
                failedChannel = ch;

        if (allThere && failedChannel < 0)
            return true;

        if (Clock::now() > deadline)
        {
            // The timeout is truncated in the message, so 2.5 s is reported as "2 s".
            const auto seconds = std::to_string ((int) timeoutSeconds) + " s";
            error = ! allThere ? "the ports of '" + otherClient + "' did not appear within " + seconds
                               : "cannot connect the probe to '" + otherClient + "' channel "
                                     + std::to_string (failedChannel + 1) + " within " + seconds;
            return false;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
}

bool JackLoopback::playAndRecord (const std::vector<float>& first, const std::vector<float>& second, double timeoutSeconds)
{
    signals[0] = &first;
    signals[1] = &second;
    // Both recordings take the length of the first signal. The callback reads the second signal at
    // the same positions, so it must be at least as long as the first.
    for (auto& r : recordings)
        r.assign (first.size(), 0.0f);
    position = 0;
    finished.store (false, std::memory_order_relaxed);
    // This store is the last step, so the callback sees signals, recordings and position already
    // set once it observes playing.
    playing.store (true, std::memory_order_release);

    const auto deadline = deadlineAfter (timeoutSeconds);
    while (! finished.load (std::memory_order_acquire))
    {
        if (Clock::now() > deadline)
        {
            // On timeout the recordings stay partly filled, and lowering playing stops the
            // callback from touching them.
            playing.store (false, std::memory_order_release);
            return false;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    playing.store (false, std::memory_order_release);
    return true;
}

int JackLoopback::processCallback (jack_nframes_t numFrames, void* self)
{
    static_cast<JackLoopback*> (self)->process (numFrames);
    return 0;
}

int JackLoopback::xrunCallback (void* self)
{
    static_cast<JackLoopback*> (self)->xruns.fetch_add (1, std::memory_order_relaxed);
    return 0;
}

void JackLoopback::process (jack_nframes_t numFrames)
{
    float* play[2];
    const float* record[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        play[ch] = static_cast<float*> (jack_port_get_buffer (playPorts[ch], numFrames));
        record[ch] = static_cast<const float*> (jack_port_get_buffer (recordPorts[ch], numFrames));
        // Each output is zeroed every cycle, so silence is sent while idle and after the signal
        // ends partway through a block.
        std::memset (play[ch], 0, sizeof (float) * numFrames);
    }

    if (! playing.load (std::memory_order_acquire) || finished.load (std::memory_order_relaxed))
        return;

    const auto total = signals[0]->size();
    // position carries over between cycles. With 256-frame blocks and 1000 frames in total, three
    // full cycles copy 768 frames and the fourth copies the last 232.
    for (jack_nframes_t i = 0; i < numFrames && position < total; ++i, ++position)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            play[ch][i] = (*signals[ch])[position];
            recordings[ch][position] = record[ch][i];
        }
    }

    // The release store publishes the recordings to the waiting main thread, and the finished
    // check above keeps later cycles from playing anything more.
    if (position >= total)
        finished.store (true, std::memory_order_release);
}
