// Glint platform pumps: the platform work that has to reach the main thread once per frame.
//
// Depends on: director.h, http_client.h.
//
// Today that is the HTTP client's answers: HttpClient::shared().dispatchCompleted() runs first
// thing in every frame, so callbacks see the state the previous frame left and run before the
// scheduler ticks. Every backend that drives the director (headless runner, SDL window) installs
// the pumps; installing them twice is harmless.
#pragma once

namespace glint {

class Director;

// Registers the platform's frame pumps with `director` once.
void installPlatformPumps(Director& director);

// Shuts the platform services down in the order they depend on each other (store, audio,
// HTTP), so no callback or worker outlives what it uses. Backends call it before they tear
// down their window and SDL.
void shutdownPlatformServices();

}  // namespace glint
