/*
 * Calls QuitSignals::noteIgnoredSignals before anything else, then lets the framework create and
 * run KorvadApplication.
 */
#include "app/KorvadApplication.h"
#include "app/QuitSignals.h"

int main (int argc, char* argv[])
{
    QuitSignals::noteIgnoredSignals();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**)argv);
}
