#pragma once

#include <jack/jack.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A JACK client with two outputs and two inputs: it plays two prepared signals into another
// client's inputs and records that client's outputs over the same frames.
class JackLoopback
{
public:
    // Opens the client on the server named by JACK_DEFAULT_SERVER (never starts one).
    static std::unique_ptr<JackLoopback> open (const std::string& clientName, std::string& error);
    ~JackLoopback();

    double sampleRate() const;

    // Waits for the other client's ports in_1, in_2, out_1 and out_2, then wires
    // our play_k to its in_k and its out_k to our record_k.
    bool connectTo (const std::string& otherClient, double timeoutSeconds, std::string& error);

    // Plays the two signals from their first frame and records until their end; blocks.
    bool playAndRecord (const std::vector<float>& first, const std::vector<float>& second, double timeoutSeconds);

    const std::vector<float>& recorded (int channel) const { return recordings[channel]; }

    // Cycles the server reports as late since the client opened: they explain a damaged block.
    int xrunCount() const { return xruns.load (std::memory_order_relaxed); }

    JackLoopback (const JackLoopback&) = delete;
    JackLoopback& operator= (const JackLoopback&) = delete;

private:
    explicit JackLoopback (jack_client_t* client);
    static int processCallback (jack_nframes_t numFrames, void* self);
    static int xrunCallback (void* self);
    void process (jack_nframes_t numFrames);

    jack_client_t* client;
    jack_port_t* playPorts[2] {};
    jack_port_t* recordPorts[2] {};

    // Filled before `playing` is raised and read by the callback only after it sees it
    // (release/acquire); read back by the main thread only after `finished` (release/acquire).
    const std::vector<float>* signals[2] {};
    std::vector<float> recordings[2];
    std::size_t position = 0; // callback only while playing

    std::atomic<bool> playing { false };
    std::atomic<bool> finished { false };
    std::atomic<int> xruns { 0 }; // a plain count: written by the server's thread, read after the run
};
