// jackprobe --app CLIENT [--timeout SECONDS] [--record FILE.wav]
// Plays the guitar test signal into a running JACK client's in_1/in_2, records its out_1/out_2
// and checks the default routing: the second input, processed, on both outputs; the first
// input ignored. Exit code 0: passed; 1: the check failed; 2: it could not run.
//
// jackprobe --check-late-client
// Checks the probe itself: it must wait for a client whose ports appear before the client is
// active (as the program's do while it opens its device) instead of failing to connect.
#include "jackprobe/JackLoopback.h"
#include "jackprobe/ProbeSchedule.h"
#include "jackprobe/RoutingCheck.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace
{
// Four channels for a person to listen to: what went in, then what came out.
bool writeRecording (const juce::File& file, const ProbeSchedule& schedule, const JackLoopback& loopback)
{
    const float* channels[] = { schedule.firstInput.data(), schedule.secondInput.data(),
                                loopback.recorded (0).data(), loopback.recorded (1).data() };
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), schedule.sampleRate, 4, 32, {}, 0));
    return writer != nullptr && writer->writeFromFloatArrays (channels, 4, (int) schedule.length());
}

int checkLateClient()
{
    const std::string name = "tarnwick_late_client";
    jack_status_t status {};
    auto* late = jack_client_open (name.c_str(), JackNoStartServer, &status);
    if (late == nullptr)
    {
        std::cerr << "jackprobe: cannot open the late client: is the server running?\n";
        return 2;
    }
    for (const char* port : { "in_1", "in_2" })
        jack_port_register (late, port, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    for (const char* port : { "out_1", "out_2" })
        jack_port_register (late, port, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);

    constexpr auto activationDelay = std::chrono::milliseconds (1500);
    std::thread activator ([late, activationDelay] {
        std::this_thread::sleep_for (activationDelay);
        jack_activate (late);
    });

    std::string error;
    const auto start = std::chrono::steady_clock::now();
    auto loopback = JackLoopback::open ("tarnwick_probe", error);
    const bool connected = loopback != nullptr && loopback->connectTo (name, 10.0, error);
    const auto waited = std::chrono::steady_clock::now() - start;
    activator.join();
    loopback.reset();
    jack_client_close (late);

    if (! connected)
    {
        std::cerr << "jackprobe: FAULT: " << error << "\n";
        return 1;
    }
    std::cout << "jackprobe: connected after "
              << std::chrono::duration_cast<std::chrono::milliseconds> (waited).count()
              << " ms to a client that activated " << activationDelay.count() << " ms after registering its ports\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    std::string appClient;
    double timeoutSeconds = 20.0;
    juce::String recordPath;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--check-late-client" && argc == 2)
            return checkLateClient();
        if (arg == "--app" && i + 1 < argc)
            appClient = argv[++i];
        else if (arg == "--timeout" && i + 1 < argc)
            timeoutSeconds = std::atof (argv[++i]);
        else if (arg == "--record" && i + 1 < argc)
            recordPath = juce::String::fromUTF8 (argv[++i]);
        else
            appClient.clear(), i = argc;
    }

    if (appClient.empty() || timeoutSeconds <= 0.0)
    {
        std::cerr << "usage: jackprobe --app CLIENT [--timeout SECONDS] [--record FILE.wav]\n";
        return 2;
    }

    std::string error;
    auto loopback = JackLoopback::open ("tarnwick_probe", error);
    if (loopback == nullptr || ! loopback->connectTo (appClient, timeoutSeconds, error))
    {
        std::cerr << "jackprobe: " << error << "\n";
        return 2;
    }

    const auto schedule = ProbeSchedule::make (loopback->sampleRate());
    const double playSeconds = (double) schedule.length() / schedule.sampleRate;
    if (! loopback->playAndRecord (schedule.firstInput, schedule.secondInput, playSeconds + timeoutSeconds))
    {
        std::cerr << "jackprobe: the JACK server stopped running the probe before the signal ended\n";
        return 2;
    }

    if (recordPath.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (recordPath);
        if (! writeRecording (file, schedule, *loopback))
            std::cerr << "jackprobe: cannot write " << file.getFullPathName() << "\n";
    }

    const auto check = RoutingCheck::judge (schedule, loopback->recorded (0), loopback->recorded (1));
    std::cout << "jackprobe: " << check.summary() << "; xruns " << loopback->xrunCount() << "\n";
    for (const auto& fault : check.faults)
        std::cout << "jackprobe: FAULT: " << fault << "\n";
    std::cout << (check.passed ? "jackprobe: passed\n" : "jackprobe: failed\n");
    return check.passed ? 0 : 1;
}
