#include "glint/texture.h"

#include <utility>


namespace glint {

Texture* Texture::create(int pixelsWide, int pixelsHigh, std::string debugName) {
    return autoreleased(new Texture(pixelsWide, pixelsHigh, std::move(debugName)));
}

Texture::Texture(int pixelsWide, int pixelsHigh, std::string debugName)
    : width_(pixelsWide < 0 ? 0 : pixelsWide),
      height_(pixelsHigh < 0 ? 0 : pixelsHigh),
      name_(std::move(debugName)) {}

Texture::~Texture() = default;

}  // namespace glint
