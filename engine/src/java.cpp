/*
 * Keeps one untyped pointer for the whole process, null until set.
 */
#include "engine/java.h"

namespace engine {
namespace {
void* g_javaVm = nullptr;
}

void setJavaVm(void* vm) { g_javaVm = vm; }
void* javaVm() { return g_javaVm; }

} // namespace engine
