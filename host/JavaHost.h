#pragma once
// The host's Java VM with the desktop Java side. Starting it initialises com/tolvanic/util/C, whose
// static initialiser loads the core library, which then receives the VM through JNI_OnLoad, as on a
// device. The VM stays until the process ends: the core keeps its pointer.
#include <string>
#include <vector>

// True once the VM runs and the core is loaded; false (with the reason on standard error) otherwise.
// `properties` are Java system properties ("name=value").
bool startJavaHost(const std::string& classPath, const std::string& coreLibrary,
                   const std::vector<std::string>& properties);

// Once a frame, on the main thread: what the desktop Java side has due there (the sandbox store's
// answers, which a device's store also delivers on the engine's thread).
void runJavaDue();
