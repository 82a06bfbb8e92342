/*
 * Reads and sets frame timing on the current World and stores no values itself, so a World must
 * exist before the first call.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() { return World::Current()->deltaTime(); }
float Time::unscaledDeltaTime() { return World::Current()->unscaledDeltaTime(); }
double Time::time() { return World::Current()->time(); }
double Time::unscaledTime() { return World::Current()->unscaledTime(); }
// Gives the same value as unscaledTime().
double Time::realtimeSinceStartup() { return World::Current()->unscaledTime(); }
uint64_t Time::frameCount() { return World::Current()->frameCount(); }
float Time::timeScale() { return World::Current()->timeScale(); }
void Time::SetTimeScale(float scale) { World::Current()->SetTimeScale(scale); }
int Time::targetFrameRate() { return World::Current()->targetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { World::Current()->SetTargetFrameRate(fps); }

}  // namespace engine
