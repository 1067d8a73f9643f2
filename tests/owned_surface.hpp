// An SDL surface a test owns, freed with it.
#pragma once

#include <memory>

#include <SDL.h>

namespace korvelin::testing {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace korvelin::testing
