#pragma once
// Key events pushed into SDL's queue, as a player's keyboard would send them; Window::PollEvents
// turns them into Input state.
#include <SDL.h>

inline void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}
