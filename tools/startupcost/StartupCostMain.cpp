// startup_cost: builds the processor and prepares it for a 44.1 kHz device with 512-sample
// blocks, all inside one function, so that callgrind can count start-up alone:
//
//   valgrind --tool=callgrind --toggle-collect='buildAndPrepareProcessor*' build/test/tools/startup_cost
//   callgrind prints start-up's instructions as "Collected"; callgrind_annotate on the
//   callgrind.out.PID it writes shows where they go
//
// JUCE's own set-up and the processor's destruction happen outside that function.
#include "core/QuorvaneAudioProcessor.h"

#include <iostream>
#include <memory>

__attribute__ ((noinline)) std::unique_ptr<QuorvaneAudioProcessor> buildAndPrepareProcessor()
{
    auto processor = std::make_unique<QuorvaneAudioProcessor>();
    processor->setRateAndBufferSizeDetails (44100.0, 512);
    processor->prepareToPlay (44100.0, 512);
    return processor;
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce; // the modules own controls, which need the GUI support

    auto processor = buildAndPrepareProcessor();
    std::cout << "startup_cost: processor built and prepared, " << processor->modules.size() << " modules\n";
    return 0;
}
