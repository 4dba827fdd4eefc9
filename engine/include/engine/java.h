// Access to the process's Java VM. A host that embeds the game in a Java activity sets the
// pointer before launch; on every other host it stays null. The engine never dereferences it:
// it is a JavaVM* that only the bridge code (which includes jni.h) interprets.
#pragma once

namespace engine {

void setJavaVm(void* vm);
void* javaVm();

} // namespace engine
